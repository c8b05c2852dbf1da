// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CodePage.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>

// The fill rules of the writers: a value cut to the field's width, then NUL or blank fill.
namespace FieldText {

// Removes leading and trailing blanks (only the blank, not tabs or NULs).
QString trimBlanks(const QString& text);

template <std::size_t N>
std::array<char, N> filled(const QByteArray& value, char fill) {
    std::array<char, N> field;
    field.fill(fill);
    std::copy_n(value.constData(), std::min<std::size_t>(N, static_cast<std::size_t>(value.size())), field.data());
    return field;
}

template <std::size_t N>
std::array<char, N> nulFilled(const QString& text) {
    return filled<N>(CodePage::encode(text), '\0');
}

template <std::size_t N>
std::array<char, N> blankFilled(const QString& text) {
    return filled<N>(CodePage::encode(text), ' ');
}

}  // namespace FieldText
