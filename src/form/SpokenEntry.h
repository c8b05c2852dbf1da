// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Speaker.h"

#include <QList>

class FormContext;

// What the main window's entry boxes say, wherever an entry is on display (browse, find, add, edit,
// a verdict in practice). Example 1 is on the meanings' side, Spanish; example 2 is its English.
namespace SpokenEntry {

// Meaning 1, meaning 2 where there is one, then the Spanish example, as the boxes show them.
QList<Speaker::Text> spanish(FormContext& form);
// The English key word as its box shows it.
QList<Speaker::Text> keyWord(FormContext& form);

// "Say it" on each box of an entry: the key word and example 2 in English, the meanings and example 1
// in Spanish, what the box holds. The boxes show nothing while a practice question is up.
void attachSayIt(FormContext& form);

}  // namespace SpokenEntry
