// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/RecordSlots.h"
#include "core/VocabRecord.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

// The pool practice draws from: a record table of its own, filled from RecordTable at every load.
// Until practice first takes an entry out of it, its slots 1 to the load's count are the table's own
// records, read in place, and its memory stays untouched: the file's megabyte is held once, not twice.
// Whoever changes a slot of that table between loads calls keepApart() first, so the pool keeps the
// records as they were loaded.
class RecordPool {
public:
    explicit RecordPool(std::size_t count) : own_(count) {}
    // A copy holds its own records, whatever the original shares.
    RecordPool(const RecordPool& other);
    RecordPool& operator=(const RecordPool& other);
    ~RecordPool() = default;

    std::size_t size() const { return own_.size(); }

    // Slots 1 to `count` now hold what `table`'s slots 1 to `count` hold. `table` must outlive the
    // sharing: the pool reads it until the next fill, keepApart() or takeOut().
    void fillFrom(const RecordSlots& table, std::int32_t count);
    // The table is about to change: the pool takes its own copy of the records it shares.
    void keepApart();
    // The table is about to be loaded anew with `count` records: the pool takes its own copy of those
    // it shares past them, which stay in its slots past the next load's.
    void keepPast(std::int32_t count);
    bool sharesTable() const { return table_ != nullptr; }

    const VocabRecord& operator[](std::size_t n) const {
        return table_ && n >= 1 && n <= shared_ ? (*table_)[n] : own_[n];
    }
    // Takes the entry in slot `n` out of slots 1 to `last`: every slot above it, up to `last`, moves
    // down by one; slot `last` keeps what it held.
    VocabRecord takeOut(std::size_t n, std::size_t last);

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = VocabRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = const VocabRecord*;
        using reference = const VocabRecord&;

        const_iterator() = default;
        const_iterator(const RecordPool* pool, std::size_t n) : pool_(pool), n_(n) {}
        reference operator*() const { return (*pool_)[n_]; }
        pointer operator->() const { return &(*pool_)[n_]; }
        const_iterator& operator++() {
            ++n_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++n_;
            return was;
        }
        bool operator==(const const_iterator& other) const { return n_ == other.n_; }

    private:
        const RecordPool* pool_ = nullptr;
        std::size_t n_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The same number of slots holding the same records.
    friend bool operator==(const RecordPool& a, const RecordPool& b);

private:
    RecordSlots own_;
    const RecordSlots* table_ = nullptr;  // while sharing: the table whose slots 1 to shared_ are read
    std::size_t shared_ = 0;
};
