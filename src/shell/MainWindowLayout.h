// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/ControlTable.h"

#include <span>

// The controls of the main window that its shell lays out: the menu, the status area, the frames of
// the other screens and the entry boxes. Each subsystem adds the inside of its own frames.
std::span<const ControlTable::Row> mainWindowControls();

// Moves and sizes a top-level window by twips, the size counting its frame where it has one.
void placeWindow(QWidget* window, int x, int y, int width, int height);
// Where the main window starts.
void placeMainWindow(QWidget* window);
