// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/PlatformModule.h"
#include "platform/Speaker.h"
#include "platform/SpeechSettings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The speaker of the speech module (QtSpeaker on Qt TextToSpeech), loaded on first use (a request,
// prepare() or a look at the voices), so that start-up maps neither Qt TextToSpeech nor what it pulls in. The
// voices and the rate come from the settings then, and every change is kept there.
//
// Where the module, the speech service or a Spanish voice is missing, the first request that meets it
// passes one sentence saying what to install to the notice, once; the program goes on silent.
class ModuleSpeaker final : public Speaker {
public:
    // `settings`: where the choices are kept (nullptr: nowhere); `moduleFolders`, when given, are where
    // the module is looked for; `argument` goes to the module (the engine's name, see SpeechModule).
    explicit ModuleSpeaker(SpeechSettings* settings = nullptr, QStringList moduleFolders = {}, QString argument = {});
    ~ModuleSpeaker() override;

    void prepare() override;
    void say(const QList<Text>& texts, Pace pace = Pace::Normal) override;
    void stop() override;
    void setVoice(Language language, const QString& name) override;
    void setRate(double rate) override;
    void findVoices(std::function<void(const Voices&)> found) override;

    // Where the sentences go: a message box or a status line, as the window chooses.
    void setNotice(std::function<void(const QString&)> notice) override { notice_ = std::move(notice); }

    // The sentence for a problem: what to install, and why in a few words.
    static QString noticeFor(Problem problem, const QString& detail = {});

    // Loads the module and makes its speaker, handing it the kept choices; the speech service is not
    // reached before a request. Returns the speaker, nullptr when the module could not be loaded.
    Speaker* load();
    // The module's speaker; nullptr before first use or when the module could not be loaded.
    Speaker* speaker() const { return speaker_.get(); }
    const QString& error() const { return module_.error(); }

private:
    Problem moduleProblem() const;
    void keep();
    void notify(const QString& sentence, bool& given);

    SpeechSettings* settings_;
    QString argument_;
    PlatformModule module_;
    std::unique_ptr<Speaker> speaker_;
    bool loaded_ = false;
    SpeechSettings::Choice choice_;
    std::function<void(const QString&)> notice_;
    bool checked_ = false;
    bool problemNoticed_ = false;
    bool keepNoticed_ = false;
};
