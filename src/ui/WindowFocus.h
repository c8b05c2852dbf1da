// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keeps the keyboard with the program when one of its windows closes. A window manager gives the focus
// back to the window below, or to none; a keyboard user then types into nothing. When a secondary
// window or message box is hidden and no window of the program is active, its owner is activated, or
// where that is hidden itself, the program's window in front.
namespace WindowFocus {

// Once for the application; more calls do nothing.
void install();

}  // namespace WindowFocus
