// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Delimited text as RFC 4180 writes it, with any one-character separator; the reader also takes bare
// LF line ends.
namespace Csv {

// One field, quoted when it holds the separator, a quote, a line break or a blank at either end.
QString field(const QString& value, QChar separator = QLatin1Char(','));
// Fields joined by the separator, ended by CR LF.
QString row(const QStringList& fields, QChar separator = QLatin1Char(','));

struct Row {
    int line = 0;  // the line the row begins on, from 1
    QStringList fields;
};

struct ParseResult {
    std::vector<Row> rows;
    int errorLine = 0;  // 0 when the text was read whole
    QString error;
};

// Empty lines are skipped; a quoted field may span lines. `firstLine` numbers the text's first line.
ParseResult parse(const QString& text, QChar separator = QLatin1Char(','), int firstLine = 1);

// The separator of the text: tab, semicolon or comma, whichever splits its first twenty rows into the
// same number of fields, the most fields winning; comma when none does.
QChar guessSeparator(const QString& text);

// A separator by its name as Anki and the options write it: comma, semicolon, tab, space, pipe, colon,
// or the one character itself ("\t" for tab). None for anything else.
std::optional<QChar> separatorOfName(const QString& name);

}  // namespace Csv
