// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FileResult.h"
#include "core/VocabRecord.h"

#include <cstdint>

struct AppState;

namespace ActiveFile {

// Reads ActiveFilePath whole into RecordTable and RecordPool (R1 = record number, R2 = 1) and sets
// RecordCount, PoolCount and EffectiveSetSize. On failure nothing in the state changes.
FileResult read(AppState& state);

// SetSize if it is below RecordCount, else RecordCount.
void updateEffectiveSetSize(AppState& state);

// Puts `record` into RecordTable slot `n` between loads; RecordPool keeps the records as loaded.
void storeRecord(AppState& state, std::int32_t n, const VocabRecord& record);

}  // namespace ActiveFile
