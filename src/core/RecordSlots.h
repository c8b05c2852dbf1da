// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/VocabRecord.h"

#include <cstddef>
#include <type_traits>

// A record table: a fixed number of slots, every one all zero bytes until written. The memory comes
// from the system as untouched zero pages (on POSIX, outside sanitizer builds), so the two tables of
// 10,001 slots (2.5 MB) cost neither start-up time nor memory until a file fills them. The number of
// slots never changes, so a slot is never handed out again with old bytes in it.
class RecordSlots {
    static_assert(std::is_trivially_copyable_v<VocabRecord> && std::is_trivially_destructible_v<VocabRecord>);

public:
    explicit RecordSlots(std::size_t count);
    RecordSlots(const RecordSlots& other);
    RecordSlots(RecordSlots&& other) noexcept;
    RecordSlots& operator=(const RecordSlots& other);
    RecordSlots& operator=(RecordSlots&& other) noexcept;
    ~RecordSlots();

    std::size_t size() const { return count_; }
    VocabRecord* data() { return slots_; }
    const VocabRecord* data() const { return slots_; }
    VocabRecord& operator[](std::size_t n) { return slots_[n]; }
    const VocabRecord& operator[](std::size_t n) const { return slots_[n]; }
    VocabRecord* begin() { return slots_; }
    VocabRecord* end() { return slots_ + count_; }
    const VocabRecord* begin() const { return slots_; }
    const VocabRecord* end() const { return slots_ + count_; }

    // The same number of slots holding the same records.
    friend bool operator==(const RecordSlots& a, const RecordSlots& b);

private:
    VocabRecord* slots_ = nullptr;
    std::size_t count_ = 0;
};
