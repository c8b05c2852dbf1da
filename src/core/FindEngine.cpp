// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FindEngine.h"

#include <algorithm>

namespace {

// A short compare that stops at the first differing byte, which for most records is the first:
// cheaper here than a call to memcmp per field.
bool startsWith(const char* field, const char* text, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (field[i] != text[i])
            return false;
    return true;
}

// Whether the key word or a meaning begins with the `n` (1 to 20) bytes of `text`. The first byte
// settles almost every field, so it is tested first and the rest only where it matched; inlined into
// the scan, this keeps it one tight pass where a call per record was not.
inline bool anyFieldStartsWith(const VocabRecord& r, const char* text, std::size_t n) {
    const char c = text[0];
    const auto from = [&](const auto& field) { return field[0] == c && startsWith(field.data() + 1, text + 1, n - 1); };
    return from(r.L1) || from(r.L21) || from(r.L22);
}

}  // namespace

namespace FindEngine {

bool acceptsKey(int code) {
    return code == 13 || code == 32 || code == 39 || (code >= 44 && code <= 46) || (code >= 65 && code <= 255);
}

bool matches(const VocabRecord& record, const QByteArray& text) {
    const auto n = static_cast<std::size_t>(text.size());
    return n == 0 || (n <= VocabRecord::WordWidth && anyFieldStartsWith(record, text.constData(), n));
}

std::int32_t findFrom(std::span<const VocabRecord> table, std::int32_t first, std::int32_t last,
                      const QByteArray& text) {
    first = std::max<std::int32_t>(first, 1);
    last = std::min<std::int32_t>(last, static_cast<std::int32_t>(table.size()) - 1);
    const auto n = static_cast<std::size_t>(text.size());
    if (first > last || n > VocabRecord::WordWidth)
        return 0;
    if (n == 0)
        return first;
    for (std::int32_t i = first; i <= last; ++i)
        if (anyFieldStartsWith(table[static_cast<std::size_t>(i)], text.constData(), n))
            return i;
    return 0;
}

}  // namespace FindEngine
