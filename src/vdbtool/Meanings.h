// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vdbtool/Entry.h"

#include <QStringList>

// An entry holds two meanings; the readers find lists of them.
namespace Meanings {

// "año; curso" as its meanings, each without blanks at either end, empty ones left out.
QStringList split(const QString& text, QChar separator = QLatin1Char(';'));

// Fills meaning 1 and meaning 2 of `e`, in that order, with those of `meanings` not yet there, and adds
// what is left over to `losses` as a third meaning (or, when `further` says so, as a further synonym)
// at the entry's line.
void fill(Entry& e, const QStringList& meanings, std::vector<Loss>& losses,
          Loss::Kind further = Loss::Kind::ThirdMeaning);

// An entry without a word on either side is no vocabulary: it is counted as skipped and, where it held
// something else (its examples, then `alsoHeld`), that is said as a loss at its line.
void skipWordless(Vocabulary& v, const Entry& e, const QStringList& alsoHeld);

}  // namespace Meanings
