#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Comma-separated values as RFC 4180 writes them; the reader also takes bare LF line ends.
namespace Csv {

// One field, quoted when it holds a comma, a quote, a line break or a blank at either end.
QString field(const QString& value);
// Fields joined by commas, ended by CR LF.
QString row(const QStringList& fields);

struct Row {
    int line = 0;  // the line the row begins on, from 1
    QStringList fields;
};

struct ParseResult {
    std::vector<Row> rows;
    int errorLine = 0;  // 0 when the text was read whole
    QString error;
};

// Empty lines are skipped; a quoted field may span lines.
ParseResult parse(const QString& text);

}  // namespace Csv
