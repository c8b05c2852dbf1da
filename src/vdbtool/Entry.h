// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// An entry as the readers find it and the writers take it: text, before it becomes a record.
struct Entry {
    int line = 0;  // the line of its file it begins on, for messages; 0 when not known
    QString key;
    QString meaning1;
    QString meaning2;
    QString example1;
    QString example2;
    std::int16_t partOfSpeech = 0;
};

// What a file holds: the header record (its key word and meaning 1 are the two title lines) and the
// entries in order.
struct Vocabulary {
    std::optional<Entry> header;
    std::vector<Entry> entries;
    // Read from a file in the shape of this tool's own CSV (the record number first), which always
    // ends with a line end: one that does not may have been cut short.
    bool ownCsv = false;
};

// Why a file was refused, at which line (0 when the whole file is meant).
struct Refusal {
    int line = 0;
    QString reason;
};
