// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;

namespace FitText {

// Keeps the text of a locked one-line box whole: a text wider than the box is set in its font
// narrowed just enough (family, size and weight kept), so its last letters are not cut off.
void keepWhole(QLineEdit* box);

}  // namespace FitText
