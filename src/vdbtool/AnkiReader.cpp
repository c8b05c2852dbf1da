// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/AnkiReader.h"

#include "vdbtool/Csv.h"
#include "vdbtool/HtmlEntities.h"
#include "vdbtool/Meanings.h"

#include <QRegularExpression>
#include <QSet>

namespace AnkiReader {

using SheetReader::Column;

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

std::variant<Vocabulary, Refusal> read(const QString& text, const std::optional<std::vector<Column>>& columnsGiven) {
    std::optional<QChar> separator;
    bool html = true;
    QSet<int> skipped;  // 0-based columns that hold no field of the note
    int tagsColumn = -1;
    int notetypeColumn = -1;
    QString columnNames;  // as "#columns:" gives them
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
            if (key == QLatin1String("tags column"))
                tagsColumn = column - 1;
            else if (key == QLatin1String("notetype column"))
                notetypeColumn = column - 1;
        } else if (key == QLatin1String("columns")) {
            columnNames = value;
        }
        at = end + (text.mid(end, 2) == QLatin1String("\r\n") ? 2 : 1);
        ++line;
    }
    const QString body = text.mid(at);
    const QChar sep = separator.value_or(Csv::guessSeparator(body));
    const Csv::ParseResult parsed = Csv::parse(body, sep, line);
    if (parsed.errorLine)
        return Refusal{parsed.errorLine, parsed.error};

    // The note's fields: by the options, by the names "#columns:" gives them where it names this tool's
    // columns, else key word, meaning and the meaning's example.
    std::vector<Column> columns{Column::Key, Column::Meaning1, Column::Example1};
    if (columnsGiven) {
        columns = *columnsGiven;
    } else if (!columnNames.isEmpty()) {
        std::vector<Column> named;
        int known = 0;
        const QStringList names = columnNames.split(sep);
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (skipped.contains(static_cast<int>(i)))
                continue;
            const auto c = SheetReader::columnOfName(names.at(i), named);
            known += c ? 1 : 0;
            named.push_back(c.value_or(Column::Skipped));
        }
        if (known >= 2 && std::find(named.begin(), named.end(), Column::Key) != named.end())
            columns = named;
    }

    Vocabulary v;
    if (parsed.rows.empty() && line > 1)
        v.whyNoEntry = QStringLiteral("its lines are Anki's header lines and no note follows them");
    static const QRegularExpression cloze(QStringLiteral("\\{\\{c\\d+::"));
    static const QRegularExpression sound(QStringLiteral("\\[sound:([^\\]]*)\\]"));
    static const QRegularExpression picture(QStringLiteral("<img\\b[^>]*\\bsrc=\"?([^\" >]*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const Csv::Row& row : parsed.rows) {
        const QString type = notetypeColumn >= 0 ? row.fields.value(notetypeColumn) : QString();
        // A cloze deletion hides part of a sentence: it is no pair of a word and its meaning.
        if (type.contains(QLatin1String("cloze"), Qt::CaseInsensitive) || cloze.match(row.fields.join(sep)).hasMatch())
            return Refusal{row.line, QStringLiteral("a cloze note (\"%1\") is no pair of a word and its meaning; "
                                                    "export the deck's Basic notes alone, or leave this note out")
                                         .arg(row.fields.value(skipped.contains(0) ? 1 : 0).left(40))};
        std::vector<Loss> losses;
        QStringList fields;
        for (qsizetype i = 0; i < row.fields.size(); ++i) {
            const QString& raw = row.fields.at(i);
            if (static_cast<int>(i) == tagsColumn && !raw.trimmed().isEmpty())
                losses.push_back({Loss::Kind::Tags, row.line, raw.trimmed()});
            if (skipped.contains(static_cast<int>(i)))
                continue;
            if (html) {
                for (auto m = sound.globalMatch(raw); m.hasNext();)
                    losses.push_back({Loss::Kind::Sound, row.line, m.next().captured(1)});
                for (auto m = picture.globalMatch(raw); m.hasNext();)
                    losses.push_back({Loss::Kind::Picture, row.line, m.next().captured(1)});
            }
            fields.append(html ? plainText(raw) : raw);
        }
        if (fields.size() < 2)
            return Refusal{row.line, QStringLiteral("the note has no back field")};
        Entry e;
        e.line = row.line;
        bool isHeader = false;
        if (auto r = SheetReader::entryOf(fields, columns, row.line, e, isHeader))
            return *r;
        // Fields past the columns, and those "#columns:" names with a name no column of this tool has;
        // a column --columns leaves out is left out as asked.
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const bool further = i >= static_cast<qsizetype>(columns.size()) ||
                                 (!columnsGiven && columns[static_cast<std::size_t>(i)] == Column::Skipped);
            if (further && !fields.at(i).trimmed().isEmpty())
                losses.push_back({Loss::Kind::FurtherField, row.line, fields.at(i).trimmed()});
        }
        e.key = e.key.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QLatin1Char(' ')).trimmed();
        // The back lists the meanings one a line.
        const QString back = e.meaning1;
        e.meaning1.clear();
        Meanings::fill(e, Meanings::split(back, QLatin1Char('\n')), losses);
        if (e.key.isEmpty() && e.meaning1.isEmpty() && e.meaning2.isEmpty()) {
            // No vocabulary: what else the note held is said, the note is not kept.
            QStringList lost;
            for (const Loss& l : losses) lost.append(l.text);
            Meanings::skipWordless(v, e, lost);
            continue;
        }
        v.losses.insert(v.losses.end(), losses.begin(), losses.end());
        v.entries.push_back(e);
    }
    if (v.entries.empty() && v.skippedEmpty > 0)
        v.whyNoEntry = QStringLiteral("its notes hold no word on either side");
    return v;
}

}  // namespace AnkiReader
