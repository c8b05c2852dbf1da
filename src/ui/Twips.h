// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

// Positions and sizes are given in twips (1/1440 inch): pixels = twips x logical DPI / 1440.
namespace Twips {

int toPixels(int twips);
QRect rect(int x, int y, int width, int height);

}  // namespace Twips
