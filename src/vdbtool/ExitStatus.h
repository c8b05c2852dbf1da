// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ExitStatus {
constexpr int Ok = 0;
constexpr int Problems = 1;  // problems found, input refused, or a write failed
constexpr int Usage = 2;
}  // namespace ExitStatus
