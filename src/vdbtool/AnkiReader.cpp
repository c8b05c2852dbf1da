// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/AnkiReader.h"

#include "vdbtool/Csv.h"
#include "vdbtool/HtmlEntities.h"

#include <QRegularExpression>
#include <QSet>

namespace AnkiReader {

namespace {

bool isHeaderLine(const QString& line) {
    static const QRegularExpression header(QStringLiteral("^#[a-z ]+:"));
    return header.match(line).hasMatch();
}

}  // namespace

bool looksLikeAnki(const QString& text) {
    static const QRegularExpression first(
        QStringLiteral("^\\x{FEFF}?#(separator|html|columns|notetype|deck|tags|guid|notetype column|deck column|"
                       "tags column|guid column):"));
    return first.match(text).hasMatch();
}

QString plainText(const QString& html) {
    static const QRegularExpression sound(QStringLiteral("\\[sound:[^\\]]*\\]"));
    static const QRegularExpression breaks(QStringLiteral("<\\s*(br|/?div|/?p)\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression entities(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);"));
    QString s = html;
    s.remove(sound);
    s.replace(breaks, QStringLiteral("\n"));
    s.remove(tags);
    QString out;
    qsizetype from = 0;
    for (auto it = entities.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        out += s.mid(from, m.capturedStart() - from);
        const QString e = HtmlEntities::text(m.captured(1));
        out += e.isNull() ? m.captured(0) : e;
        from = m.capturedEnd();
    }
    out += s.mid(from);
    return out;
}

std::variant<Vocabulary, Refusal> read(const QString& text) {
    std::optional<QChar> separator;
    bool html = true;
    QSet<int> skipped;  // 0-based columns that hold no field of the note
    qsizetype at = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    int line = 1;
    while (at < text.size()) {
        // A line ends at LF, CR LF or a CR alone, as for the notes below.
        qsizetype end = at;
        while (end < text.size() && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r')) ++end;
        const QString header = text.mid(at, end - at);
        if (!isHeaderLine(header))
            break;
        const qsizetype colon = header.indexOf(QLatin1Char(':'));
        const QString key = header.mid(1, colon - 1).trimmed();
        const QString value = header.mid(colon + 1);
        if (key == QLatin1String("separator")) {
            separator = Csv::separatorOfName(value);
            if (!separator)
                return Refusal{line, QStringLiteral("separator \"%1\" is not one Anki writes").arg(value)};
        } else if (key == QLatin1String("html")) {
            html = value.trimmed().toLower() == QLatin1String("true");
        } else if (key.endsWith(QLatin1String(" column"))) {
            bool ok = false;
            const int column = value.trimmed().toInt(&ok);
            if (!ok || column < 1)
                return Refusal{line, QStringLiteral("%1 \"%2\" is not a column number").arg(key, value)};
            skipped.insert(column - 1);
        }
        at = end + (text.mid(end, 2) == QLatin1String("\r\n") ? 2 : 1);
        ++line;
    }
    const QString body = text.mid(at);
    const Csv::ParseResult parsed = Csv::parse(body, separator.value_or(Csv::guessSeparator(body)), line);
    if (parsed.errorLine)
        return Refusal{parsed.errorLine, parsed.error};

    Vocabulary v;
    if (parsed.rows.empty() && line > 1)
        v.whyNoEntry = QStringLiteral("its lines are Anki's header lines and no note follows them");
    for (const Csv::Row& row : parsed.rows) {
        QStringList fields;
        for (qsizetype i = 0; i < row.fields.size(); ++i)
            if (!skipped.contains(static_cast<int>(i)))
                fields.append(html ? plainText(row.fields.at(i)) : row.fields.at(i));
        if (fields.size() < 2)
            return Refusal{row.line, QStringLiteral("the note has no back field")};
        Entry e;
        e.line = row.line;
        e.key = fields.at(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QLatin1Char(' ')).trimmed();
        QStringList meanings;
        for (const QString& part : fields.at(1).split(QLatin1Char('\n')))
            if (!part.trimmed().isEmpty())
                meanings.append(part.trimmed());
        e.meaning1 = meanings.value(0);
        e.meaning2 = meanings.value(1);
        v.entries.push_back(e);
    }
    return v;
}

}  // namespace AnkiReader
