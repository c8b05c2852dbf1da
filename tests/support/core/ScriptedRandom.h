// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/RandomSource.h"

#include <deque>

// Fixed draws; when they run out, 0.
class ScriptedRandom final : public RandomSource {
public:
    // Seeding is only counted; the queued draws stay as they are.
    void seedFromClock() override { ++seeds; }
    // With 0.5 and 0.25 queued, three calls give 0.5, 0.25 and 0.
    double next() override {
        if (draws.empty())
            return 0.0;
        const double d = draws.front();
        draws.pop_front();
        return d;
    }
    std::deque<double> draws;
    int seeds = 0;
};
