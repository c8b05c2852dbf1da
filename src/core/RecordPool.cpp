// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RecordPool.h"

#include <algorithm>

// Lets the pool read a loaded table in place and copies its records into own_ only when they must
// be kept. fillFrom() starts the sharing; keepApart(), takeOut() and assignment to the pool end
// it. Slot 0 is never shared or copied.
RecordPool::RecordPool(const RecordPool& other) : own_(other.own_) {
    if (other.table_)
        std::copy(other.table_->begin() + 1, other.table_->begin() + 1 + other.shared_, own_.begin() + 1);
}

RecordPool& RecordPool::operator=(const RecordPool& other) {
    if (this != &other) {
        RecordPool copy(other);
        own_ = std::move(copy.own_);
        table_ = nullptr;
        shared_ = 0;
    }
    return *this;
}

void RecordPool::fillFrom(const RecordSlots& table, std::int32_t count) {
    const std::size_t slots = std::min(table.size(), own_.size());
    table_ = &table;
    // A negative count shares nothing, and slots - 1 is the highest slot that both tables have.
    shared_ = slots == 0 ? 0 : std::min(static_cast<std::size_t>(std::max(count, 0)), slots - 1);
}

void RecordPool::keepApart() {
    if (!table_)
        return;
    std::copy(table_->begin() + 1, table_->begin() + 1 + shared_, own_.begin() + 1);
    table_ = nullptr;
    shared_ = 0;
}

void RecordPool::keepPast(std::int32_t count) {
    const auto from = static_cast<std::size_t>(std::max(count, 0)) + 1;
    // With 5 shared records and a count of 3, slots 4 and 5 are copied. Sharing goes on until the
    // next fillFrom().
    if (table_ && from <= shared_)
        std::copy(table_->begin() + from, table_->begin() + 1 + shared_, own_.begin() + from);
}

VocabRecord RecordPool::takeOut(std::size_t n, std::size_t last) {
    keepApart();
    const VocabRecord taken = own_[n];
    if (n < last)
        std::move(own_.begin() + n + 1, own_.begin() + last + 1, own_.begin() + n);
    return taken;
}

bool operator==(const RecordPool& a, const RecordPool& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}
