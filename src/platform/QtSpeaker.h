// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Speaker.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>

class SpeechWorker;

// The speaker on Qt TextToSpeech. Its engine lives on a thread of its own: making it connects to the
// speech service and lists every voice, a second and more with speech-dispatcher and espeak-ng, and
// the window goes on meanwhile; a request made then is said once the engine is there.
class QtSpeaker final : public QObject, public Speaker {
public:
    // `engine`: the Qt TextToSpeech engine's name; empty, the one Qt chooses.
    explicit QtSpeaker(const QString& engine = {}, QObject* parent = nullptr);
    ~QtSpeaker() override;

    void prepare() override;
    void say(const QList<Text>& texts, Pace pace) override;
    void stop() override;
    void setVoice(Language language, const QString& name) override;
    void setRate(double rate) override;
    void findVoices(std::function<void(const Voices&)> found) override;

private:
    template <class Work>
    void post(Work work);

    QThread thread_;
    SpeechWorker* worker_;
    // The number of the latest request: one that a later one overtook before the thread reached it is
    // left out, so keys pressed while the engine is being made say only the last.
    std::atomic<quint64> latest_{0};
    double rate_ = 0.0;
};
