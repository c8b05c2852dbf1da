// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// The session score and the small counters of practice, free of widgets.
namespace Score {

// SessionRight / (SessionRight + SessionWrong); 0 before any answer.
double sessionScore(std::int16_t right, std::int16_t wrong);
// score x 100 in the pattern "000": rounded to a whole number, halves away from zero, at least three digits.
QString scoreText(double score);
// Adds one, stopping at 32767 instead of wrapping to a negative count.
void increment(std::int16_t& counter);
// Subtracts one, stopping at -32768.
void decrement(std::int16_t& counter);

}  // namespace Score
