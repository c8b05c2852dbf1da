// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PracticeSet.h"

#include "core/AppState.h"
#include "core/FieldText.h"
#include "core/RandomSource.h"
#include "core/Score.h"

#include <algorithm>
#include <cmath>

bool isRightAnswer(const QString& typed, const VocabRecord& entry) {
    const QString trimmed = FieldText::trimBlanks(typed);
    // A character the code page cannot hold matches nothing stored (encoding would turn it into '?').
    if (!CodePage::canEncode(trimmed))
        return false;
    const VocabRecord::Word answer = FieldText::nulFilled<VocabRecord::WordWidth>(trimmed);
    return answer == entry.L22 || answer == entry.L21;
}

std::int32_t drawPoolSlot(RandomSource& random, std::int32_t poolCount) {
    std::int32_t d = 1;
    while (d == 1) {
        const double u = random.next();
        d = static_cast<std::int32_t>(std::floor(u * static_cast<double>(poolCount))) + 1;
        // A generator that reached 1 would name a slot past the pool.
        d = std::clamp(d, 1, poolCount);
    }
    return d;
}

std::int16_t drawSetPosition(RandomSource& random, std::int16_t remaining) {
    const float u = static_cast<float>(random.next());
    const float product = u * static_cast<float>(remaining);
    const int position = static_cast<int>(std::floor(product)) + 1;
    // In single precision a draw just below 1 can round up to 1 and name a slot past the set.
    return static_cast<std::int16_t>(std::clamp(position, 1, static_cast<int>(remaining)));
}

bool collectMissed(AppState& state, const VocabRecord& entry) {
    for (int i = 1; i <= state.MissedCount; ++i) {
        if (state.MissedWords[static_cast<std::size_t>(i)].L1 == entry.L1)
            return false;
    }
    if (state.MissedCount >= AppState::MissedSlots - 1)
        return false;
    ++state.MissedCount;
    state.MissedWords[static_cast<std::size_t>(state.MissedCount)] = entry;
    return true;
}

void scoreAnswer(AppState& state, bool right) {
    Score::increment(right ? state.SessionRight : state.SessionWrong);
    state.SessionScore = Score::sessionScore(state.SessionRight, state.SessionWrong);
}

void PracticeSet::draw(AppState& state, RandomSource& random, std::int16_t size) {
    size = std::min<std::int16_t>(size, Slots - 1);
    for (int p = 1; p <= size && state.PoolCount >= 2; ++p) {
        const std::int32_t d = drawPoolSlot(random, state.PoolCount);
        SetEntries[static_cast<std::size_t>(p)] =
            state.RecordPool.takeOut(static_cast<std::size_t>(d), static_cast<std::size_t>(state.PoolCount));
        --state.PoolCount;
        SetRemaining = static_cast<std::int16_t>(p);
    }
    SetWrongCount = 0;
}

const VocabRecord& PracticeSet::nextQuestion(RandomSource& random) {
    SetPosition = drawSetPosition(random, SetRemaining);
    return current();
}

void PracticeSet::answeredRight() {
    VocabRecord& entry = SetEntries[static_cast<std::size_t>(SetPosition)];
    Score::decrement(entry.R2);
    if (entry.R2 >= 1)
        return;
    std::move(SetEntries.begin() + SetPosition + 1, SetEntries.begin() + SetRemaining + 1,
              SetEntries.begin() + SetPosition);
    --SetRemaining;
}

void PracticeSet::countWrong() {
    Score::increment(SetWrongCount);
}

void PracticeSet::oweOneMore() {
    Score::increment(SetEntries[static_cast<std::size_t>(SetPosition)].R2);
}
