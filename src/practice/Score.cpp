#include "practice/Score.h"

#include <cmath>
#include <limits>

namespace Score {

double sessionScore(std::int16_t right, std::int16_t wrong) {
    const int answers = int{right} + int{wrong};
    return answers == 0 ? 0.0 : static_cast<double>(right) / answers;
}

QString scoreText(double score) {
    // std::round takes halves away from zero, as the pattern does.
    const long long percent = std::llround(score * 100.0);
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
