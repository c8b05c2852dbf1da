// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Score.h"

#include <cmath>
#include <limits>

namespace Score {

double sessionScore(std::int16_t right, std::int16_t wrong) {
    const int answers = int{right} + int{wrong};
    return answers == 0 ? 0.0 : static_cast<double>(right) / answers;
}

QString scoreText(double score) {
    // A share such as 23 of 40 is 57.5, but 0.575 x 100 comes out as 57.4999... in binary: settle the
    // product to six decimals first (no share of 16-bit counts lies that close to a half without being
    // one), then std::llround takes halves away from zero, as the pattern does.
    const long long percent = std::llround(std::round(score * 100.0 * 1e6) / 1e6);
    const QString digits = QString::number(percent < 0 ? -percent : percent).rightJustified(3, QLatin1Char('0'));
    return percent < 0 ? QLatin1Char('-') + digits : digits;
}

void increment(std::int16_t& counter) {
    if (counter < std::numeric_limits<std::int16_t>::max())
        ++counter;
}

void decrement(std::int16_t& counter) {
    if (counter > std::numeric_limits<std::int16_t>::min())
        --counter;
}

}  // namespace Score
