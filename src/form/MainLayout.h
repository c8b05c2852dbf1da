// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/ControlTable.h"

#include <array>
#include <span>

class QWidget;

// The main window's own controls: the menu, the status area, the frames of the other screens and the
// entry boxes. Each feature adds the inside of its own frames.
namespace MainLayout {

std::span<const ControlTable::Row> controls();

// Where the main window starts.
void place(QWidget* window);

// The six boxes that show and feed a record, by name (the program reaches them through
// EntryControls::boxes(), in the same order).
inline constexpr std::array<const char*, 6> kEntryBoxes = {"txtL1",        "txtL21",       "txtL22",
                                                           "txtL1Example", "txtL2Example", "txtPartOfSpeech"};

}  // namespace MainLayout
