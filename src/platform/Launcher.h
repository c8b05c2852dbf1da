// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Starts a program by path without waiting for it.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool start(const QString& program) = 0;
};
