// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/Csv.h"

#include <algorithm>

namespace Csv {

QString field(const QString& value, QChar separator) {
    const bool quote = value.contains(separator) || value.contains(QLatin1Char('"')) ||
                       value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')) ||
                       value.startsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char(' '));
    if (!quote)
        return value;
    QString out = value;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString row(const QStringList& fields, QChar separator) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& f : fields) quoted.append(field(f, separator));
    return quoted.join(separator) + QStringLiteral("\r\n");
}

ParseResult parse(const QString& text, QChar separator, int firstLine) {
    ParseResult result;
    int line = firstLine;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // LF, CR LF, or CR alone as older Macintosh spreadsheets end their lines.
    const auto lineEndAt = [&](qsizetype at) {
        return text.at(at) == QLatin1Char('\n') || text.at(at) == QLatin1Char('\r');
    };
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
                    if (c == QLatin1Char('\n') ||
                        (c == QLatin1Char('\r') && !(i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))))
                        ++line;
                    current.append(c);
                    ++i;
                }
                if (!closed) {
                    result.errorLine = openedOn;
                    result.error = QStringLiteral("a quoted field is not closed");
                    return result;
                }
                if (i < n && text.at(i) != separator && !lineEndAt(i)) {
                    result.errorLine = line;
                    result.error = QStringLiteral("text follows a closing quote");
                    return result;
                }
            } else {
                while (i < n && text.at(i) != separator && !lineEndAt(i)) {
                    current.append(text.at(i));
                    ++i;
                }
            }
            row.fields.append(current);
            current.clear();
            if (i >= n) {
                rowEnded = true;
            } else if (text.at(i) == separator) {
                ++i;
            } else {
                i += text.at(i) == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n') ? 2 : 1;
                ++line;
                rowEnded = true;
            }
        }
        if (!(row.fields.size() == 1 && row.fields.first().isEmpty()))
            result.rows.push_back(std::move(row));
    }
    return result;
}

QChar guessSeparator(const QString& text) {
    QChar best = QLatin1Char(',');
    qsizetype bestFields = 1;
    for (const QChar candidate : {QChar(u'\t'), QChar(u';'), QChar(u',')}) {
        const ParseResult parsed = parse(text, candidate);
        if (parsed.errorLine || parsed.rows.empty())
            continue;
        const qsizetype fields = parsed.rows.front().fields.size();
        bool same = true;
        for (std::size_t r = 0; r < std::min<std::size_t>(parsed.rows.size(), 20); ++r)
            same = same && parsed.rows[r].fields.size() == fields;
        if (same && fields > bestFields) {
            best = candidate;
            bestFields = fields;
        }
    }
    return best;
}

std::optional<QChar> separatorOfName(const QString& name) {
    const QString lower = name.trimmed().toLower();
    static const std::pair<const char*, char16_t> names[] = {
        {"comma", u','}, {"semicolon", u';'}, {"tab", u'\t'},  {"\\t", u'\t'},
        {"space", u' '}, {"pipe", u'|'},      {"colon", u':'},
    };
    for (const auto& [n, c] : names)
        if (lower == QLatin1String(n))
            return QChar(c);
    if (name.size() == 1 && name != QLatin1String("\"") && name != QLatin1String("\n") && name != QLatin1String("\r"))
        return name.front();
    return std::nullopt;
}

}  // namespace Csv
