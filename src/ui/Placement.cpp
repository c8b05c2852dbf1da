// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Placement.h"

#include "ui/Twips.h"

#include <QWidget>
#include <QWindow>

#include <algorithm>

void placeWindow(QWidget* window, int x, int y, int width, int height) {
    const QRect outer = Twips::rect(x, y, width, height);
    // The frame's size is known once the window exists on the window system; a window manager that
    // decorates a window only when it is mapped leaves it 0 here, and the client area takes the size.
    window->winId();
    QMargins frame;
    if (const QWindow* handle = window->windowHandle())
        frame = handle->frameMargins();
    window->move(outer.topLeft());
    window->resize(std::max(1, outer.width() - frame.left() - frame.right()),
                   std::max(1, outer.height() - frame.top() - frame.bottom()));
}
