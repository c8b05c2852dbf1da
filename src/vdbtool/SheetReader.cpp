// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/SheetReader.h"

#include "core/FieldText.h"
#include "vdbtool/Csv.h"
#include "vdbtool/Meanings.h"
#include "vdbtool/WordTypes.h"

#include <QHash>

#include <algorithm>

namespace SheetReader {

namespace {

QString folded(const QString& name) {
    QString s = name.trimmed().toLower();
    s.replace(QLatin1Char('_'), QLatin1Char(' '));
    s.replace(QLatin1Char('-'), QLatin1Char(' '));
    return s.simplified();
}

const QHash<QString, Column>& names() {
    static const QHash<QString, Column> table{
        {QStringLiteral("record"), Column::Record},
        {QStringLiteral("record number"), Column::Record},
        {QStringLiteral("#"), Column::Record},
        {QStringLiteral("no"), Column::Record},
        {QStringLiteral("key word"), Column::Key},
        {QStringLiteral("keyword"), Column::Key},
        {QStringLiteral("key"), Column::Key},
        {QStringLiteral("english"), Column::Key},
        {QStringLiteral("word"), Column::Key},
        {QStringLiteral("front"), Column::Key},
        {QStringLiteral("term"), Column::Key},
        {QStringLiteral("question"), Column::Key},
        {QStringLiteral("meaning"), Column::Meaning1},
        {QStringLiteral("meaning 1"), Column::Meaning1},
        {QStringLiteral("spanish"), Column::Meaning1},
        {QStringLiteral("español"), Column::Meaning1},
        {QStringLiteral("espanol"), Column::Meaning1},
        {QStringLiteral("translation"), Column::Meaning1},
        {QStringLiteral("back"), Column::Meaning1},
        {QStringLiteral("answer"), Column::Meaning1},
        {QStringLiteral("meaning 2"), Column::Meaning2},
        {QStringLiteral("second meaning"), Column::Meaning2},
        {QStringLiteral("translation 2"), Column::Meaning2},
        {QStringLiteral("example"), Column::Example1},
        {QStringLiteral("example 1"), Column::Example1},
        {QStringLiteral("spanish example"), Column::Example1},
        {QStringLiteral("example 2"), Column::Example2},
        {QStringLiteral("english example"), Column::Example2},
        {QStringLiteral("part of speech"), Column::PartOfSpeech},
        {QStringLiteral("pos"), Column::PartOfSpeech},
        {QStringLiteral("word type"), Column::PartOfSpeech},
        {QStringLiteral("type"), Column::PartOfSpeech},
        {QStringLiteral("skip"), Column::Skipped},
    };
    return table;
}

// A first row is a header when at least two of its cells name columns and none is a number: a line of
// this tool's own CSV begins with its record number, whatever words follow.
std::optional<std::vector<Column>> headerColumns(const QStringList& cells) {
    std::vector<Column> columns;
    int named = 0;
    for (const QString& cell : cells) {
        bool number = false;
        (void)cell.trimmed().toLongLong(&number);
        if (number)
            return std::nullopt;
        const auto c = cell.trimmed() == QLatin1String("-") ? std::nullopt : columnOfName(cell, columns);
        named += c ? 1 : 0;
        columns.push_back(c.value_or(Column::Skipped));
    }
    if (named < 2)
        return std::nullopt;
    return columns;
}

std::optional<Refusal> readPartOfSpeech(const QString& raw, int line, std::int16_t& code) {
    const QString text = raw.trimmed();
    code = 0;
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok && value >= -32768 && value <= 32767) {
        code = static_cast<std::int16_t>(value);
        return std::nullopt;
    }
    if (!ok)
        if (const auto named = WordTypes::codeOfName(text)) {
            code = *named;
            return std::nullopt;
        }
    return Refusal{line, QStringLiteral("part of speech \"%1\" is neither a whole number from -32768 to 32767 nor "
                                        "the name of one")
                             .arg(raw)};
}

// The columns of a file without a header row, by their place.
constexpr Column kByPlace[] = {Column::Key,      Column::Meaning1, Column::Meaning2,
                               Column::Example1, Column::Example2, Column::PartOfSpeech};

}  // namespace

std::optional<Column> columnOfName(const QString& name, const std::vector<Column>& before) {
    if (name.trimmed() == QLatin1String("-"))
        return Column::Skipped;
    const auto it = names().constFind(folded(name));
    if (it == names().constEnd())
        return std::nullopt;
    const auto seen = [&](Column c) { return std::find(before.begin(), before.end(), c) != before.end(); };
    if (*it == Column::Meaning1 && seen(Column::Meaning1))
        return Column::Meaning2;
    if (*it == Column::Example1 && seen(Column::Example1))
        return Column::Example2;
    return *it;
}

std::variant<std::vector<Column>, QString> parseColumns(const QString& list) {
    std::vector<Column> columns;
    for (const QString& name : list.split(QLatin1Char(','))) {
        const auto c = columnOfName(name.isEmpty() ? QStringLiteral("-") : name, columns);
        if (!c)
            return QStringLiteral(
                       "unknown column name '%1' in --columns (known: key word, meaning 1, meaning 2, "
                       "example 1, example 2, part of speech, record, and - for a column to skip)")
                .arg(name);
        columns.push_back(*c);
    }
    return columns;
}

std::variant<Vocabulary, Refusal> read(const QString& text, const Options& options) {
    // Excel names the separator on a first line of its own: "sep=;".
    QString body = text;
    int firstLine = 1;
    std::optional<QChar> separator = options.separator;
    if (text.startsWith(QLatin1String("sep=")) && text.size() >= 5 &&
        (text.size() == 5 || text.at(5) == QLatin1Char('\n') || text.at(5) == QLatin1Char('\r'))) {
        if (!separator)
            separator = text.at(4);
        // Its line ends as any other: LF, CR LF or a CR alone.
        body = text.mid(text.mid(5, 2) == QLatin1String("\r\n") ? 7 : 6);
        firstLine = 2;
    }
    // The vocabulary library's CSV, as KWordQuiz and Parley export it: "Title:" and "Author:" lines,
    // then a column for each language and no row naming them. Its separator follows "Title:".
    const QString titleTag = QStringLiteral("Title:");
    if (!separator && body.startsWith(titleTag) && body.size() > titleTag.size() &&
        body.at(titleTag.size()) != QLatin1Char('\n') && body.at(titleTag.size()) != QLatin1Char('\r'))
        separator = body.at(titleTag.size());
    const Csv::ParseResult parsed = Csv::parse(body, separator.value_or(Csv::guessSeparator(body)), firstLine);
    if (parsed.errorLine)
        return Refusal{parsed.errorLine, parsed.error};
    Vocabulary v;
    if (parsed.rows.empty()) {
        if (firstLine == 2)
            v.whyNoEntry = QStringLiteral("its one line names the separator");
        return v;
    }

    std::size_t first = 0;
    const bool library = parsed.rows.size() >= 2 && parsed.rows[0].fields.value(0) == titleTag &&
                         parsed.rows[1].fields.value(0) == QLatin1String("Author:");
    if (library) {
        Entry title;
        title.line = parsed.rows[0].line;
        title.key = parsed.rows[0].fields.value(1);
        title.meaning1 = parsed.rows[1].fields.value(1);
        v.header = title;
        first = 2;
        if (parsed.rows.size() == 2) {
            v.whyNoEntry = QStringLiteral("its lines are the title and the author, and no entry follows them");
            return v;
        }
    }
    const Csv::Row& top = parsed.rows[first];
    std::vector<Column> columns;
    const auto header = library ? std::nullopt : headerColumns(top.fields);
    if (header)
        ++first;
    if (options.columns) {
        columns = *options.columns;
    } else if (header) {
        columns = *header;
    } else if (library) {
        // The first two languages; a column a language no field takes.
        columns.assign(static_cast<std::size_t>(std::max<qsizetype>(top.fields.size(), 2)), Column::Skipped);
        columns[0] = Column::Key;
        columns[1] = Column::Meaning1;
    } else {
        const qsizetype n = top.fields.size();
        if (n < 2 || n > 7)
            return Refusal{top.line,
                           QStringLiteral("%1 %2; a line holds 2 to 7 (key word, meaning 1, meaning 2, example 1, "
                                          "example 2, part of speech, or record number first and all six); "
                                          "--columns names them")
                               .arg(n)
                               .arg(n == 1 ? QStringLiteral("field") : QStringLiteral("fields"))};
        if (n == 7)
            columns = {Column::Record,   Column::Key,      Column::Meaning1,    Column::Meaning2,
                       Column::Example1, Column::Example2, Column::PartOfSpeech};
        else
            columns.assign(kByPlace, kByPlace + n);
    }
    if (std::find(columns.begin(), columns.end(), Column::Key) == columns.end())
        return Refusal{top.line, QStringLiteral("no column is the key word; --columns names them")};

    const std::size_t width = columns.size();
    const bool ownLayout = !columns.empty() && columns.front() == Column::Record;
    // A column the file has and no field takes is said, unless the options chose to skip it.
    std::vector<int> filledSkipped(width, 0);
    v.ownCsv = ownLayout;
    for (std::size_t i = first; i < parsed.rows.size(); ++i) {
        const Csv::Row& row = parsed.rows[i];
        if (static_cast<std::size_t>(row.fields.size()) != width) {
            if (ownLayout && width == 7)
                return Refusal{row.line,
                               QStringLiteral("%1 fields; a line holds 7 (record number, key word, meaning 1, "
                                              "meaning 2, example 1, example 2, part of speech)")
                                   .arg(row.fields.size())};
            return Refusal{row.line,
                           QStringLiteral("%1 %2; the first line has %3")
                               .arg(row.fields.size())
                               .arg(row.fields.size() == 1 ? QStringLiteral("field") : QStringLiteral("fields"))
                               .arg(width)};
        }
        Entry e;
        e.line = row.line;
        bool isHeader = false;
        if (auto r = entryOf(row.fields, columns, row.line, e, isHeader))
            return *r;
        for (std::size_t c = 0; c < width; ++c)
            if (columns[c] == Column::Skipped && !row.fields.at(static_cast<qsizetype>(c)).trimmed().isEmpty())
                ++filledSkipped[c];
        if (library) {
            // The library writes a translation's alternatives as KWordQuiz shows them: "año; curso".
            const QString meanings = e.meaning1;
            e.meaning1.clear();
            Meanings::fill(e, Meanings::split(meanings), v.losses);
        }
        if (isHeader) {
            if (i != first)
                return Refusal{row.line,
                               QStringLiteral("record 1 is the header record and can only be the first line")};
            v.header = e;
        } else if (!ownLayout && FieldText::trimBlanks(e.key).isEmpty() &&
                   FieldText::trimBlanks(e.meaning1).isEmpty() && FieldText::trimBlanks(e.meaning2).isEmpty()) {
            // A line of a spreadsheet without a word on either side is no vocabulary; this tool's own CSV
            // keeps a VDB file's records one for one, the empty ones too.
            Meanings::skipWordless(v, e,
                                   e.partOfSpeech != 0 ? QStringList{QString::number(e.partOfSpeech)} : QStringList{});
        } else {
            v.entries.push_back(e);
        }
    }
    if (!options.columns)
        for (std::size_t c = 0; c < width; ++c)
            if (filledSkipped[c] > 0) {
                const QString name = header ? top.fields.at(static_cast<qsizetype>(c)).trimmed() : QString();
                v.losses.push_back(
                    {Loss::Kind::Column, 0,
                     QStringLiteral("the column %1, text on %2 %3")
                         .arg(name.isEmpty() ? QString::number(c + 1) : QStringLiteral("\"%1\"").arg(name),
                              QString::number(filledSkipped[c]),
                              filledSkipped[c] == 1 ? QStringLiteral("line") : QStringLiteral("lines"))});
            }
    if (v.entries.empty()) {
        const int last = parsed.rows.back().line;
        if (v.skippedEmpty > 0)
            v.whyNoEntry = QStringLiteral("its lines hold no word on either side");
        else if (v.header && !library)
            v.whyNoEntry = QStringLiteral("line %1 is the header record and no entry follows it").arg(last);
        else if (header)
            v.whyNoEntry = QStringLiteral("line %1 names the columns and no entry follows it").arg(last);
    }
    return v;
}

std::optional<Refusal> entryOf(const QStringList& fields, const std::vector<Column>& columns, int line, Entry& e,
                               bool& isHeader) {
    isHeader = false;
    for (std::size_t c = 0; c < columns.size() && c < static_cast<std::size_t>(fields.size()); ++c) {
        const QString& value = fields.at(static_cast<qsizetype>(c));
        switch (columns[c]) {
            case Column::Record: {
                const QString number = value.trimmed();
                bool numeric = false;
                const qint64 n = number.toLongLong(&numeric);
                if (!number.isEmpty() && !numeric)
                    return Refusal{line, QStringLiteral("record number \"%1\" is not a whole number (seven columns "
                                                        "without a header row are vdbtool's own CSV; --columns "
                                                        "names them otherwise)")
                                             .arg(value)};
                isHeader = numeric && n == 1;
                break;
            }
            case Column::Key:
                e.key = value;
                break;
            case Column::Meaning1:
                e.meaning1 = value;
                break;
            case Column::Meaning2:
                e.meaning2 = value;
                break;
            case Column::Example1:
                e.example1 = value;
                break;
            case Column::Example2:
                e.example2 = value;
                break;
            case Column::PartOfSpeech:
                if (auto r = readPartOfSpeech(value, line, e.partOfSpeech))
                    return r;
                break;
            case Column::Skipped:
                break;
        }
    }
    return std::nullopt;
}

}  // namespace SheetReader
