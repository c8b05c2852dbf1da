// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/VocabRecord.h"
#include "vdbtool/Entry.h"

#include <QByteArray>
#include <QStringList>

#include <optional>
#include <vector>

// Between entries and the records of a VDB file.
namespace Records {

// Builds the records the way the editor stores them: key word and meanings without leading and
// trailing blanks, everything NUL-filled, R1 the record number, R2 1; record 1 from the header. A
// character outside Windows-1252 is refused; so is a text too long for its field, unless `cuts` is
// given: then it is cut to the field and a line saying so is added to `cuts`.
std::optional<Refusal> build(const Vocabulary& vocabulary, std::vector<VocabRecord>& records,
                             QStringList* cuts = nullptr);

// Why a title line cannot be stored, or empty.
QString titleProblem(const QString& what, const QString& value);

// Each field's value (its characters before the first NUL) as text.
Entry entryOf(const VocabRecord& record);
// The file's header and entries, records 2 on.
Vocabulary read(const QByteArray& bytes);

}  // namespace Records
