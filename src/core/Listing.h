// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/VocabRecord.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

class ListingSink;

// The printed listing of a vocabulary file: its alphabetic order and its page layout, without widgets.
namespace Listing {

inline constexpr std::int32_t MaxRecords = 500;
inline constexpr int WordsOnlyPerPage = 45;
inline constexpr int WithExamplesPerPage = 25;

inline const QString FontName = QStringLiteral("Courier New");
inline constexpr double FontPoints = 12;

struct Request {
    std::span<const VocabRecord> table;  // RecordTable: header at 1, entries 2 to recordCount
    std::int32_t recordCount = 1;
    QString fileName;  // ActiveFileName
    bool wordsOnly = true;
    bool alphabetic = true;
};

// A field as printed: every character of its full width, NULs as blanks.
QString printedText(const char* data, std::size_t length);
template <class Field>
QString printedText(const Field& field) {
    return printedText(field.data(), field.size());
}

// The sort key of a key word: a leading lower-case accented vowel folded to its plain letter, then the
// whole key lower-cased, byte by byte in Windows-1252.
VocabRecord::Word sortKey(const VocabRecord::Word& keyWord);

// The RecordTable positions of entries 2 to recordCount in alphabetic order, by the listing's exchange
// sort. The sort is not stable: entries with equal keys end where this very procedure leaves them.
std::vector<std::int16_t> alphabeticOrder(std::span<const VocabRecord> table, std::int32_t recordCount);

QString headingLine(int pageNumber, const QString& title, const QString& subtitle, const QString& fileName);
QString columnHeaderLine();
QString entryLine(const VocabRecord& entry);
QString examplesLine(const VocabRecord& entry);
QString separatorLine(bool alphabetic);

// Writes the whole listing into `sink` and ends the document; returns what endDocument() returned.
bool write(ListingSink& sink, const Request& request);

}  // namespace Listing
