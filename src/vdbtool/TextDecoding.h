// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The text of a file whose encoding nobody named: UTF-8 with or without a byte order mark, UTF-16
// with one, and Windows-1252 where the bytes are not UTF-8.
struct DecodedText {
    QString text;
    QString encoding;   // "UTF-8", "UTF-16" or "Windows-1252"
    int errorLine = 0;  // a file that says UTF-8 or UTF-16 but breaks it: the line, from 1
    QString error;
};

DecodedText decodeText(const QByteArray& bytes);

// The line, from 1, of the first byte that is not UTF-8; 0 when every byte is.
int badUtf8Line(const QByteArray& bytes);
