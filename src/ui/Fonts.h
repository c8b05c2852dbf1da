// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The fonts the windows name, and the installed fonts that stand for them.
namespace Fonts {

struct Font {
    const char* family = nullptr;  // nullptr: inherit from the parent
    double points = 0;
    bool bold = false;
    bool italic = false;
};

// Applies a font row to a widget (family, size, bold, italic); an empty family leaves it inherited.
void apply(QWidget* widget, const Font& font);

// Font families of the other platform mapped onto the fonts installed here.
void installSubstitutions();
// The installed family that stands for `family`, named directly so that Qt matches it at once rather
// than through fontconfig's fallbacks; `family` itself when none does.
QString installedFamily(const QString& family);

}  // namespace Fonts
