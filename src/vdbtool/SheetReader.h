// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vdbtool/Entry.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

// Spreadsheets' CSV and TSV, and this tool's own CSV (record number first, seven columns).
namespace SheetReader {

enum class Column { Record, Key, Meaning1, Meaning2, Example1, Example2, PartOfSpeech, Skipped };

// The column a header cell or a --columns name stands for; a second "meaning" or "example" is the
// second one. None for a name that is not known.
std::optional<Column> columnOfName(const QString& name, const std::vector<Column>& before);

// The columns of a --columns list ("english,spanish,-,example"); a refusal names the unknown name.
std::variant<std::vector<Column>, QString> parseColumns(const QString& list);

struct Options {
    std::optional<QChar> separator;              // found from the text when not given
    std::optional<std::vector<Column>> columns;  // from the header row or the count of fields when not given
};

// Reads the rows: a header row recognised by its names, or columns in the order key word, meaning 1,
// meaning 2, example 1, example 2, part of speech; seven columns are this tool's own CSV.
// The library's CSV that KWordQuiz and Parley export ("Title:" and "Author:" lines, then a column a
// language) gives the header's two lines and the first two languages. A line without a word on either
// side is skipped, except in this tool's own CSV; a column no field takes is said.
std::variant<Vocabulary, Refusal> read(const QString& text, const Options& options);

// The fields of one line in `columns`; `isHeader` tells a record number of 1.
std::optional<Refusal> entryOf(const QStringList& fields, const std::vector<Column>& columns, int line, Entry& e,
                               bool& isHeader);

}  // namespace SheetReader
