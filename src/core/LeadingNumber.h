// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// How the program reads a number typed into an input box or an entry box.
namespace LeadingNumber {

// The decimal number at the start of `text`: blanks are skipped, and reading stops at the first
// character that cannot continue a number (optional sign, digits, decimal point, exponent).
// No number at all gives 0; a number too large for a double gives an infinity.
double read(const QString& text);

// read(), rounded to the nearest whole number, an exact half to the even neighbour.
double readRounded(const QString& text);

// The record Go To moves to for an answer of the input box (nullopt: Cancel), or nullopt when the
// browser stays where it is (no number of 1 or more). A number beyond the file gives recordCount.
std::optional<std::int32_t> goToTarget(const std::optional<QString>& answer, std::int32_t recordCount);

// The part-of-speech code of the box's text (empty: 0), or nullopt when it does not fit 16 bits.
std::optional<std::int16_t> partOfSpeech(const QString& text);

}  // namespace LeadingNumber
