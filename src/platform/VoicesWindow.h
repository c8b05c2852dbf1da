// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Speaker.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QSlider;

// The small "Voices" window: the voice for each language and the rate. Each change is heard at once
// (a Spanish or an English greeting in the voice just chosen, the Spanish one at the rate just set),
// and the speaker keeps it.
class VoicesWindow final : public QDialog {
    Q_OBJECT

public:
    explicit VoicesWindow(Speaker& speaker, QWidget* parent = nullptr);

    // What each change says.
    static QString spanishSample() { return QStringLiteral("Hola, ¿qué tal?"); }
    static QString englishSample() { return QStringLiteral("Hello, how are you?"); }
    // The slider's steps a side: -10 is the slowest rate, 10 the fastest.
    static constexpr int kRateSteps = 10;

    QComboBox* spanishVoices() const { return spanish_; }
    QComboBox* englishVoices() const { return english_; }
    QSlider* rate() const { return rate_; }
    QLabel* status() const { return status_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ask();
    void fill(const Speaker::Voices& voices);
    void voiceChosen(Speaker::Language language, int index);
    void rateChosen(int value);

    Speaker& speaker_;
    QComboBox* spanish_;
    QComboBox* english_;
    QSlider* rate_;
    QLabel* status_;
    bool filling_ = false;
};
