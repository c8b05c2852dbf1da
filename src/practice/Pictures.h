// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>

// The 32 x 32 pictures of the in-window panels, drawn by the program itself at the device pixel ratio
// of the screen they are shown on.
namespace Pictures {

QPixmap sun(qreal devicePixelRatio = 1);
QPixmap cloud(qreal devicePixelRatio = 1);
// The input panel's decoration: a pencil over a sheet.
QPixmap pencil(qreal devicePixelRatio = 1);

}  // namespace Pictures
