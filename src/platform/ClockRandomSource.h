// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/RandomSource.h"

#include <random>

class ClockRandomSource final : public RandomSource {
public:
    ClockRandomSource();
    void seedFromClock() override;
    double next() override;

private:
    std::mt19937_64 engine_;
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
};
