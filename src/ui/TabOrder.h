// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

class QWidget;

namespace TabOrder {

// Sets the tab order of `window`'s controls as the eye reads them: top to bottom, left to right,
// a frame's controls together where the frame stands. The controls in `together` follow one another in
// that order, where the first of them stands: the boxes of one entry are typed in the entry's order,
// whatever sits between them on the screen.
void byLayout(QWidget* window, std::span<QWidget* const> together = {});

}  // namespace TabOrder
