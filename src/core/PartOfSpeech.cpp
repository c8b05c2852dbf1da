// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PartOfSpeech.h"

QString PartOfSpeechName(std::int16_t code) {
    switch (code) {
        case 1:
            return QStringLiteral("Adjective");
        case 11:
            return QStringLiteral("Adjective (Ser)");
        case 12:
            return QStringLiteral("Adjective (Estar)");
        case 2:
            return QStringLiteral("Adverb");
        case 3:
            return QStringLiteral("Noun");
        case 31:
            return QStringLiteral("Feminine Noun");
        case 32:
            return QStringLiteral("Masculine Noun");
        case 4:
            return QStringLiteral("Verb");
        case 41:
            return QStringLiteral("Transitive Verb");
        case 42:
            return QStringLiteral("Intransitive Verb");
        case 5:
            return QStringLiteral("Miscellaneous");
        case 51:
            return QStringLiteral("Interjection");
        case 52:
            return QStringLiteral("Conjunction");
        case 6:
            return QStringLiteral("Preposition");
        default:
            return QString();
    }
}
