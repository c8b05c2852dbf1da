// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The rules of one Hangman word, free of widgets: the hidden first meaning, what each place shows,
// the keys already used, hits, misses and the end of the word. Also the choice of the next slot.
class HangmanGame {
public:
    static constexpr int KeyCount = 34;
    static constexpr int MaxMisses = 6;
    static constexpr int MaxLength = 20;

    enum class State { Idle, Playing, Won, Lost };

    struct Guess {
        std::vector<int> uncovered;  // places (from 1) uncovered by this key, in order
        bool miss = false;
    };

    // The letter a key stands for: key 0 is the blank, then a, á, b, ... z.
    static QChar keyLetter(int key);
    // The key a character typed on the keyboard stands for, capitals as small letters; -1 for none.
    static int keyFor(QChar typed);
    // What a key shows: "SPACE" for the blank, otherwise its letter.
    static QString keyCaption(int key);
    // The blank and the 33 letters of the keyboard: the characters a word hides.
    static bool isHideable(QChar ch);
    // Lower case, accented capitals too, one character for one.
    static QString lowered(const QString& text);

    // The figure's parts that appear at the given miss count (1 to 6), by objectName.
    static QStringList figurePartsFor(int misses);

    // Random mode: 2 + u x (recordCount - 2), rounded to the nearest, halves to even.
    static int randomSlot(double u, int recordCount);

    // Lays out a new word: `firstMeaning` is the field's value (its characters before the first NUL).
    void start(const QString& firstMeaning);

    // A click on key `key`. A key already used, or a word not in play, changes nothing.
    Guess guess(int key);

    State state() const { return state_; }
    const QString& hiddenWord() const { return hiddenWord_; }
    int wordLength() const { return static_cast<int>(hiddenWord_.size()); }
    // What place `place` (1 to wordLength) shows.
    QString letterSlot(int place) const;
    // Every place one after the other, as the window shows the word.
    QString shownWord() const;
    int hiddenPlaces() const;
    std::int16_t hits() const { return hits_; }
    std::int16_t misses() const { return misses_; }
    QChar currentLetter() const { return currentLetter_; }
    bool keyUsed(int key) const;

private:
    State state_ = State::Idle;
    QString hiddenWord_;
    std::vector<bool> hidden_;  // per place, from index 0
    std::array<bool, KeyCount> used_{};
    std::int16_t hits_ = 0;
    std::int16_t misses_ = 0;
    QChar currentLetter_;
};
