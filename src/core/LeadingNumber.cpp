// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LeadingNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace LeadingNumber {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

double read(const QString& text) {
    // The characters that may form a number, blanks dropped; anything else ends the reading.
    std::string s;
    s.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text) {
        if (ch == QLatin1Char(' '))
            continue;
        const char16_t u = ch.unicode();
        if (u >= 0x80)
            break;
        s.push_back(static_cast<char>(u));
    }

    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const std::size_t mantissaBegin = i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0)
        return 0.0;
    std::size_t end = i;
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            negativeExponent = s[j++] == '-';
        const std::size_t expDigits = j;
        while (j < s.size() && isDigit(s[j])) ++j;
        if (j > expDigits)
            end = j;  // an "e" without digits is not part of the number
    }

    // from_chars takes no '+' in the exponent.
    std::string number = s.substr(mantissaBegin, end - mantissaBegin);
    if (const std::size_t plus = number.find("e+"); plus != std::string::npos)
        number.erase(plus + 1, 1);
    else if (const std::size_t plusE = number.find("E+"); plusE != std::string::npos)
        number.erase(plusE + 1, 1);

    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range)
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -value : value;
}

double readRounded(const QString& text) {
    // nearbyint rounds in the default mode, to nearest with halves to even.
    return std::nearbyint(read(text));
}

std::optional<std::int32_t> goToTarget(const std::optional<QString>& answer, std::int32_t recordCount) {
    const double n = answer ? readRounded(*answer) : 0.0;
    if (!(n >= 1.0))
        return std::nullopt;
    if (n > static_cast<double>(recordCount))
        return recordCount;
    return static_cast<std::int32_t>(n);
}

std::optional<std::int16_t> partOfSpeech(const QString& text) {
    const double n = readRounded(text);
    if (n < std::numeric_limits<std::int16_t>::min() || n > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(n);
}

}  // namespace LeadingNumber
