// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/VocabRecord.h"

#include <QByteArray>

#include <cstdint>
#include <span>
#include <vector>

// The incremental find over the record table, free of widgets.
namespace FindEngine {

// Whether the find box takes a key of this Windows-1252 character code.
bool acceptsKey(int code);

// Whether the first bytes of the key word or of one of the meanings equal `text`; each field is
// compared over its full 20 stored characters, fill included.
bool matches(const VocabRecord& record, const QByteArray& text);

// The first record from `first` to `last` (both included) that matches, or 0 when none does.
std::int32_t findFrom(std::span<const VocabRecord> table, std::int32_t first, std::int32_t last,
                      const QByteArray& text);

}  // namespace FindEngine
