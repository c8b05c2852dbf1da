// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ClockRandomSource.h"

#include <chrono>

ClockRandomSource::ClockRandomSource() {
    seedFromClock();
}

void ClockRandomSource::seedFromClock() {
    engine_.seed(static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

double ClockRandomSource::next() {
    return uniform_(engine_);
}
