// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RecordSlots.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

// Under AddressSanitizer the tables come from the heap, where a slot past the end is caught.
#if defined(__SANITIZE_ADDRESS__)
#define PALABRIX_ZERO_PAGES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PALABRIX_ZERO_PAGES 0
#endif
#endif
#ifndef PALABRIX_ZERO_PAGES
#ifdef Q_OS_UNIX
#define PALABRIX_ZERO_PAGES 1
#else
#define PALABRIX_ZERO_PAGES 0
#endif
#endif

#if PALABRIX_ZERO_PAGES
#include <sys/mman.h>
#endif

namespace {

// Zeroed memory for `count` records. All zero bytes are a record's value-initialised state.
VocabRecord* allocateZeroed(std::size_t count) {
    const std::size_t bytes = count * sizeof(VocabRecord);
    if (bytes == 0)
        return nullptr;
#if PALABRIX_ZERO_PAGES
    // Anonymous pages read as zero and are backed by memory only once written.
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
#else
    void* p = std::calloc(count, sizeof(VocabRecord));
    if (!p)
        throw std::bad_alloc();
#endif
    return static_cast<VocabRecord*>(p);
}

void release(VocabRecord* slots, std::size_t count) noexcept {
    if (!slots)
        return;
#if PALABRIX_ZERO_PAGES
    munmap(slots, count * sizeof(VocabRecord));
#else
    Q_UNUSED(count);
    std::free(slots);
#endif
}

}  // namespace

RecordSlots::RecordSlots(std::size_t count) : slots_(allocateZeroed(count)), count_(count) {}

RecordSlots::RecordSlots(const RecordSlots& other) : slots_(allocateZeroed(other.count_)), count_(other.count_) {
    if (count_ > 0)
        std::memcpy(slots_, other.slots_, count_ * sizeof(VocabRecord));
}

RecordSlots::RecordSlots(RecordSlots&& other) noexcept
    : slots_(std::exchange(other.slots_, nullptr)), count_(std::exchange(other.count_, 0)) {}

RecordSlots& RecordSlots::operator=(const RecordSlots& other) {
    if (this != &other) {
        RecordSlots copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RecordSlots& RecordSlots::operator=(RecordSlots&& other) noexcept {
    if (this != &other) {
        release(slots_, count_);
        slots_ = std::exchange(other.slots_, nullptr);
        count_ = std::exchange(other.count_, 0);
    }
    return *this;
}

RecordSlots::~RecordSlots() {
    release(slots_, count_);
}

bool operator==(const RecordSlots& a, const RecordSlots& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}
