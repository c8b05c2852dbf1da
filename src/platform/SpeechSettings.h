// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The voices and the rate the user chose in the Voices window, kept between runs with QSettings under
// the program's name (~/.config/Palabrix/Palabrix.conf on Linux).
class SpeechSettings {
public:
    struct Choice {
        QString spanishVoice;  // empty: the first that fits
        QString englishVoice;
        double rate = 0.0;
        friend bool operator==(const Choice&, const Choice&) = default;
    };

    // The user's settings.
    SpeechSettings();
    // An INI file of a test's own.
    explicit SpeechSettings(QString file);

    // What was kept; what is missing or unreadable reads as the default, a rate outside -1 to 1 as the
    // nearest end.
    Choice load() const;
    // Writes it through; false when the file cannot be written.
    bool save(const Choice& choice) const;
    // The file it is kept in.
    QString fileName() const;

private:
    QString file_;
};
