// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/SpokenEntry.h"

#include "form/FormContext.h"
#include "ui/SayIt.h"

#include <QLineEdit>

namespace SpokenEntry {

// Pairs the texts of the entry boxes with the language each is spoken in, both for reading a whole
// side of an entry and for each box's own speech.
QList<Speaker::Text> spanish(FormContext& form) {
    const EntryControls& e = form.entry();
    return SayIt::in(Speaker::Language::Spanish, {e.txtL21->text(), e.txtL22->text(), e.txtL1Example->text()});
}

QList<Speaker::Text> keyWord(FormContext& form) {
    return SayIt::in(Speaker::Language::English, {form.entry().txtL1->text()});
}

void attachSayIt(FormContext& form) {
    Speaker* speaker = form.services().speaker;
    const EntryControls& e = form.entry();
    // The examples cross over: txtL2Example goes with the key word, txtL1Example with the
    // meanings.
    for (QLineEdit* box : {e.txtL1, e.txtL2Example}) SayIt::attach(box, speaker, Speaker::Language::English);
    for (QLineEdit* box : {e.txtL21, e.txtL22, e.txtL1Example}) SayIt::attach(box, speaker, Speaker::Language::Spanish);
}

}  // namespace SpokenEntry
