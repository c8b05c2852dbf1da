// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FileDigest.h"
#include "core/RecordPool.h"
#include "core/RecordSlots.h"
#include "core/VocabRecord.h"

#include <QString>

#include <cstdint>
#include <vector>

// The program-wide values and the main window's variables, under the names the program's
// documentation uses. No other globals.
struct AppState {
    static constexpr int TableSlots = 10001;  // slots 0 to 10000
    static constexpr int MaxRecords = 10000;
    static constexpr int MissedSlots = 201;  // slots 0 to 200

    // The active file.
    QString ActiveFilePath;
    QString ActiveFileName;
    QString ActiveDirectory;  // always ends in the native separator once set
    std::int32_t RecordCount = 0;
    std::int32_t PoolCount = 0;
    // A writer of RecordTable between loads calls RecordPool.keepApart() first (ActiveFile::storeRecord).
    RecordSlots RecordTable = RecordSlots(TableSlots);
    ::RecordPool RecordPool = ::RecordPool(TableSlots);
    std::int32_t CurrentRecord = 0;
    // The active file as last read or written, to catch another program's changes before a write.
    FileDigest ActiveFileDigest;

    // Copy to another file puts the active file aside here.
    QString HomeFilePath;
    QString HomeFileName;
    bool HomeFileHeld = false;

    // Practice.
    std::int16_t SetSize = 0;
    std::int16_t EffectiveSetSize = 0;
    std::int16_t SessionRight = 0;
    std::int16_t SessionWrong = 0;
    double SessionScore = 0.0;
    std::vector<VocabRecord> MissedWords = std::vector<VocabRecord>(MissedSlots);
    std::int16_t MissedCount = 0;
    bool WaitEnded = true;

    // Hangman.
    std::int16_t HangmanPosition = 1;
};
