// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

// Windows-1252, the code page of every text field. Text becomes a QString only at the screen.
namespace CodePage {

QChar toUnicode(unsigned char byte);
// The byte for a character, or -1 when the code page cannot hold it.
int fromUnicode(QChar ch);
bool canEncode(const QString& text);
// Characters the code page cannot hold become '?'; the entry boxes refuse them before this.
QByteArray encode(const QString& text);
// The whole field, fill included.
QString decode(const char* data, std::size_t length);
// The field's value: its characters before the first NUL.
QString decodeField(const char* data, std::size_t length);

template <class Field>
QString decodeField(const Field& field) {
    return decodeField(field.data(), field.size());
}

}  // namespace CodePage
