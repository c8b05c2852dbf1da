// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SpeechSettings.h"

#include <QFile>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Keeps the chosen voices and speaking rate between runs through QSettings. Loading, saving and
// asking for the file name each open the store afresh, so the only state held is the path. Values
// are saved as given; the rate is checked on loading.
const QString kSpanishVoice = QStringLiteral("Speech/SpanishVoice");
const QString kEnglishVoice = QStringLiteral("Speech/EnglishVoice");
const QString kRate = QStringLiteral("Speech/Rate");

// An empty path means the user's own store in the platform's native format.
std::unique_ptr<QSettings> open(const QString& file) {
    if (file.isEmpty())
        return std::make_unique<QSettings>(QStringLiteral("Palabrix"), QStringLiteral("Palabrix"));
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

}  // namespace

SpeechSettings::SpeechSettings() = default;

SpeechSettings::SpeechSettings(QString file) : file_(std::move(file)) {}

QString SpeechSettings::fileName() const {
    return open(file_)->fileName();
}

SpeechSettings::Choice SpeechSettings::load() const {
    const std::unique_ptr<QSettings> settings = open(file_);
    Choice choice;
    choice.spanishVoice = settings->value(kSpanishVoice).toString();
    choice.englishVoice = settings->value(kEnglishVoice).toString();
    bool ok = false;
    const double rate = settings->value(kRate).toDouble(&ok);
    // The text "nan" converts with ok true and would pass through clamp unchanged; a rejected rate
    // leaves Choice's default, while 1.7 becomes 1.0.
    if (ok && std::isfinite(rate))
        choice.rate = std::clamp(rate, -1.0, 1.0);
    return choice;
}

bool SpeechSettings::save(const Choice& choice) const {
    // A second pass comes only after a malformed file was removed; an access error returns false
    // at once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::unique_ptr<QSettings> settings = open(file_);
        settings->setValue(kSpanishVoice, choice.spanishVoice);
        settings->setValue(kEnglishVoice, choice.englishVoice);
        settings->setValue(kRate, choice.rate);
        // Writes the values out now, so that status() reflects the write.
        settings->sync();
        if (settings->status() != QSettings::FormatError)
            return settings->status() == QSettings::NoError;
        // Not a settings file any more, and QSettings does not write over one: what is chosen now replaces it.
        if (!QFile::remove(settings->fileName()))
            return false;
    }
    return false;
}
