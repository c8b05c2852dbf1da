// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/VocabRecord.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class RandomSource;
struct AppState;

// Judging a typed answer: trimmed of blanks, NUL-filled to 20 characters and compared exactly with the
// 20 stored characters of either meaning (never with the key word).
bool isRightAnswer(const QString& typed, const VocabRecord& entry);

// The pool slot of one draw: floor(u x poolCount) + 1 in double precision, drawn again while it names the
// header (slot 1). poolCount must be at least 2.
std::int32_t drawPoolSlot(RandomSource& random, std::int32_t poolCount);

// The position of the next question: floor(u x remaining) + 1 with the product in single precision.
std::int16_t drawSetPosition(RandomSource& random, std::int16_t remaining);

// Collects a missed entry into MissedWords unless its key word (all 20 characters) is there already.
// The list holds 200 entries; a further key word is not collected. Returns whether it was added.
bool collectMissed(AppState& state, const VocabRecord& entry);

// One answer into the session counters and the recomputed SessionScore.
void scoreAnswer(AppState& state, bool right);

// The entries of one set and their counters. R2 of an entry here is the number of right answers it still
// owes; only these copies change.
class PracticeSet {
public:
    static constexpr int Slots = 21;  // slots 0 to 20; slot 0 unused

    // Draws `size` entries out of RecordPool, each taken out of the pool (the slots above it move down).
    void draw(AppState& state, RandomSource& random, std::int16_t size);
    // Chooses the entry asked next; any entry left in the set may come.
    const VocabRecord& nextQuestion(RandomSource& random);

    const VocabRecord& current() const { return SetEntries[static_cast<std::size_t>(SetPosition)]; }
    // A right answer: one right answer fewer owed; the entry leaves the set when none is owed.
    void answeredRight();
    // A wrong answer counts at once; the extra right answer it costs is owed after its verdict.
    void countWrong();
    void oweOneMore();

    std::int16_t SetRemaining = 0;
    std::int16_t SetWrongCount = 0;
    std::int16_t SetPosition = 0;
    std::array<VocabRecord, Slots> SetEntries{};
};
