// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Launcher.h"

class QtLauncher final : public Launcher {
public:
    bool start(const QString& program) override;
};
