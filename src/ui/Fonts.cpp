// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Fonts.h"

#include <QFont>
#include <QWidget>

#include <cstring>
#include <utility>
#include <vector>

namespace Fonts {

namespace {

// The other platform's families and the installed ones that stand for them.
constexpr std::pair<QLatin1StringView, QLatin1StringView> kInstalled[] = {
    {QLatin1StringView("Times New Roman"), QLatin1StringView("Liberation Serif")},
    {QLatin1StringView("MS Sans Serif"), QLatin1StringView("Liberation Sans")},
    {QLatin1StringView("Arial"), QLatin1StringView("Liberation Sans")},
    {QLatin1StringView("Courier New"), QLatin1StringView("Liberation Mono")},
};

}  // namespace

void installSubstitutions() {
    for (const auto& [named, here] : kInstalled) QFont::insertSubstitution(named, here);
    // Where Liberation is missing, the sans serif faces most systems have.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    // Only substituted, never named directly: fonts-liberation2 has no narrow face to name.
    QFont::insertSubstitution(QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"));
}

QString installedFamily(const QString& family) {
    for (const auto& [named, here] : kInstalled)
        if (family == named)
            return here;
    return family;
}

namespace {

// The windows use a handful of fonts over and over: each is made once and shared, so that Qt resolves
// it once rather than once a control.
QFont sharedFont(const Font& font) {
    struct Entry {
        QString family;
        double points;
        bool bold;
        bool italic;
        QFont font;
    };
    // Kept for the whole process, never destroyed: no QFont outlives the application's font cache.
    static auto& fonts = *new std::vector<Entry>;
    const QString family = QString::fromLatin1(font.family);
    for (const Entry& e : fonts) {
        if (e.points == font.points && e.bold == font.bold && e.italic == font.italic && e.family == family)
            return e.font;
    }
    QFont f(installedFamily(family));
    f.setPointSizeF(font.points);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    fonts.push_back(Entry{family, font.points, font.bold, font.italic, f});
    return f;
}

}  // namespace

void apply(QWidget* widget, const Font& font) {
    if (!font.family)
        return;
    widget->setFont(sharedFont(font));
}

}  // namespace Fonts
