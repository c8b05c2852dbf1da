// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HangmanGame.h"

#include <algorithm>
#include <cmath>

namespace {

// Key 0 is the blank; the Spanish letters stand after their plain forms.
const char16_t kKeys[HangmanGame::KeyCount + 1] =
    u" a\u00e1bcde\u00e9fghi\u00edjklmn\u00f1o\u00f3pqrstu\u00fa\u00fcvwxyz";

}  // namespace

QChar HangmanGame::keyLetter(int key) {
    if (key < 0 || key >= KeyCount)
        return {};
    return QChar(kKeys[key]);
}

int HangmanGame::keyFor(QChar typed) {
    const QChar ch = typed.toLower();
    const auto* at = std::find(kKeys, kKeys + KeyCount, ch.unicode());
    return at == kKeys + KeyCount ? -1 : static_cast<int>(at - kKeys);
}

QString HangmanGame::keyCaption(int key) {
    return key == 0 ? QStringLiteral("SPACE") : QString(keyLetter(key));
}

bool HangmanGame::isHideable(QChar ch) {
    return std::find(kKeys, kKeys + KeyCount, ch.unicode()) != kKeys + KeyCount;
}

QString HangmanGame::lowered(const QString& text) {
    QString out = text;
    for (QChar& ch : out) ch = ch.toLower();
    return out;
}

QStringList HangmanGame::figurePartsFor(int misses) {
    switch (misses) {
        case 1:
            return {QStringLiteral("linRope"), QStringLiteral("shaHead")};
        case 2:
            return {QStringLiteral("linTorso")};
        case 3:
            return {QStringLiteral("linLeftArm")};
        case 4:
            return {QStringLiteral("linRightArm")};
        case 5:
            return {QStringLiteral("linLeftLeg")};
        case 6:
            return {QStringLiteral("linMouth"), QStringLiteral("linRightLeg"), QStringLiteral("lblEyes")};
        default:
            return {};
    }
}

int HangmanGame::randomSlot(double u, int recordCount) {
    const double v = 2.0 + u * (recordCount - 2);
    const double below = std::floor(v);
    const double fraction = v - below;
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        rounded = below + 1.0;
    // A draw is below 1, so the slot stays within 2 to recordCount; keep it so for any draw.
    return std::clamp(static_cast<int>(rounded), 2, std::max(2, recordCount));
}

void HangmanGame::start(const QString& firstMeaning) {
    hiddenWord_ = lowered(firstMeaning.left(MaxLength));
    hidden_.assign(static_cast<std::size_t>(hiddenWord_.size()), false);
    for (qsizetype i = 0; i < hiddenWord_.size(); ++i)
        hidden_[static_cast<std::size_t>(i)] = isHideable(hiddenWord_[i]);
    used_.fill(false);
    hits_ = 0;
    misses_ = 0;
    currentLetter_ = QChar();
    state_ = State::Playing;
}

HangmanGame::Guess HangmanGame::guess(int key) {
    Guess result;
    if (state_ != State::Playing || key < 0 || key >= KeyCount || used_[static_cast<std::size_t>(key)])
        return result;
    used_[static_cast<std::size_t>(key)] = true;
    currentLetter_ = keyLetter(key);
    for (qsizetype i = 0; i < hiddenWord_.size(); ++i) {
        if (hiddenWord_[i] != currentLetter_)
            continue;
        hidden_[static_cast<std::size_t>(i)] = false;
        ++hits_;
        result.uncovered.push_back(static_cast<int>(i) + 1);
        if (hiddenPlaces() == 0) {
            state_ = State::Won;
            return result;
        }
    }
    if (!result.uncovered.empty())
        return result;
    result.miss = true;
    misses_ = static_cast<std::int16_t>(std::min<int>(misses_ + 1, MaxMisses));
    if (misses_ == MaxMisses)
        state_ = State::Lost;
    return result;
}

QString HangmanGame::letterSlot(int place) const {
    if (place < 1 || place > wordLength())
        return {};
    const auto i = static_cast<qsizetype>(place - 1);
    return hidden_[static_cast<std::size_t>(i)] ? QStringLiteral("-") : QString(hiddenWord_[i]);
}

QString HangmanGame::shownWord() const {
    QString out;
    for (int place = 1; place <= wordLength(); ++place) out += letterSlot(place);
    return out;
}

int HangmanGame::hiddenPlaces() const {
    return static_cast<int>(std::count(hidden_.begin(), hidden_.end(), true));
}

bool HangmanGame::keyUsed(int key) const {
    return key >= 0 && key < KeyCount && used_[static_cast<std::size_t>(key)];
}
