// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

// Hands every character typed into a widget to a handler by its Windows-1252 code (-1 for a
// character the code page cannot hold); the handler says whether the key reaches the widget.
// Keys that type no character (arrows, Delete, Home, Tab) always pass. Characters committed by an
// input method or a dead key go through the handler one by one.
class KeyCodeFilter final : public QObject {
public:
    using Handler = std::function<bool(int code)>;

    KeyCodeFilter(QObject* watched, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler handler_;
};
