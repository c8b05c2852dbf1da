// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QWidget;

namespace Fixtures {

// What every screen of a window holds to, whatever its table says: what each control shown paints lies
// inside the control it sits in (of a label without a border, its text), two controls shown side by side do not overlap
// by more than the one pixel of an edge they share (unless the one on top covers the other whole, as a panel raised
// over another; lines and ovals are drawn across what they frame), a frame's caption is not hidden behind the controls
// in the frame, and every caption shown is shown whole. Twips round to pixels, so a pixel over an edge is no fault. The
// faults found, one line each: none on a sound screen.
QStringList layoutFaults(const QWidget& window);

// The same checks for one control, shown or not, against its parent and the controls beside it.
QStringList captionFaults(const QWidget& control);

}  // namespace Fixtures
