// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Moves and sizes a top-level window by twips, the size counting its frame where it has one.
void placeWindow(QWidget* window, int x, int y, int width, int height);
