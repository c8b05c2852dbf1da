// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Uniform draws on [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seedFromClock() = 0;
    virtual double next() = 0;
};
