// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A ring in the text colour around the control the keyboard took the focus to (a button, an option,
// a list), plain to see in any colour scheme where the style's own mark is a faint line.
namespace FocusRing {

// Once for the application; more calls do nothing.
void install();

}  // namespace FocusRing
