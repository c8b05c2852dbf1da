// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/VoiceChoice.h"

#include <QStringList>

#include <algorithm>

namespace VoiceChoice {

namespace {

// The part before the first underscore, in lower case: "es_MX" gives "es". A locale without an
// underscore is taken whole, so a bare "es" still counts as Spanish.
QString languageOf(const QString& locale) {
    return locale.section(QLatin1Char('_'), 0, 0).toLower();
}

// Must stay above the indexes of the preferred lists, which now reach 1.
constexpr int kOtherLocale = 100;

// Lower is better; the language's other locales all come after the preferred ones.
int rank(const QString& locale, Speaker::Language language) {
    const QStringList preferred = language == Speaker::Language::Spanish
                                      ? QStringList{QStringLiteral("es_ES")}
                                      : QStringList{QStringLiteral("en_GB"), QStringLiteral("en_US")};
    // The match is on the exact name: for English "en_US" ranks 1, while "en_AU" ranks 100.
    const qsizetype at = preferred.indexOf(locale);
    return at < 0 ? kOtherLocale : int(at);
}

}  // namespace

QList<Speaker::Voice> forLanguage(const QList<Speaker::Voice>& all, Speaker::Language language) {
    const QString wanted = language == Speaker::Language::Spanish ? QStringLiteral("es") : QStringLiteral("en");
    QList<Speaker::Voice> voices;
    for (const Speaker::Voice& voice : all)
        if (languageOf(voice.locale) == wanted)
            voices.append(voice);
    // The sort has to be stable, since voices that compare equal must keep the order they came in.
    std::stable_sort(voices.begin(), voices.end(), [language](const Speaker::Voice& a, const Speaker::Voice& b) {
        const int ra = rank(a.locale, language);
        const int rb = rank(b.locale, language);
        if (ra != rb)
            return ra < rb;
        // Two voices of one preferred locale compare equal here; other locales go by name, "es_AR"
        // before "es_MX".
        return ra == kOtherLocale && a.locale < b.locale;
    });
    return voices;
}

// A wanted name that is no longer listed falls back to the front voice, which is the best ranked
// when the list comes from forLanguage.
QString choose(const QList<Speaker::Voice>& voices, const QString& wanted) {
    if (voices.isEmpty())
        return {};
    if (!wanted.isEmpty())
        for (const Speaker::Voice& voice : voices)
            if (voice.name == wanted)
                return voice.name;
    return voices.front().name;
}

}  // namespace VoiceChoice
