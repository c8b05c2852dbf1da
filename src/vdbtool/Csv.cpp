#include "vdbtool/Csv.h"

namespace Csv {

QString field(const QString& value) {
    const bool quote = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) ||
                       value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')) ||
                       value.startsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char(' '));
    if (!quote)
        return value;
    QString out = value;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString row(const QStringList& fields) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& f : fields)
        quoted.append(field(f));
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

ParseResult parse(const QString& text) {
    ParseResult result;
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        Row row;
        row.line = line;
        QString current;
        bool rowEnded = false;
        while (!rowEnded) {
            if (i < n && text.at(i) == QLatin1Char('"')) {
                const int openedOn = line;
                ++i;
                bool closed = false;
                while (i < n) {
                    const QChar c = text.at(i);
                    if (c == QLatin1Char('"')) {
                        if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                            current.append(c);
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    if (c == QLatin1Char('\n'))
                        ++line;
                    current.append(c);
                    ++i;
                }
                if (!closed) {
                    result.errorLine = openedOn;
                    result.error = QStringLiteral("a quoted field is not closed");
                    return result;
                }
                const bool atEnd = i >= n || text.at(i) == QLatin1Char(',') || text.at(i) == QLatin1Char('\n') ||
                                   (text.at(i) == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'));
                if (!atEnd) {
                    result.errorLine = line;
                    result.error = QStringLiteral("text follows a closing quote");
                    return result;
                }
            } else {
                while (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\n') &&
                       !(text.at(i) == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))) {
                    current.append(text.at(i));
                    ++i;
                }
            }
            row.fields.append(current);
            current.clear();
            if (i >= n) {
                rowEnded = true;
            } else if (text.at(i) == QLatin1Char(',')) {
                ++i;
            } else {
                i += text.at(i) == QLatin1Char('\r') ? 2 : 1;
                ++line;
                rowEnded = true;
            }
        }
        if (!(row.fields.size() == 1 && row.fields.first().isEmpty()))
            result.rows.push_back(std::move(row));
    }
    return result;
}

}  // namespace Csv
