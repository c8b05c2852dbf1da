// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/Meanings.h"

namespace Meanings {

// Fits lists of meanings into an entry's two places and keeps account of what finds none: split
// makes the list, fill places it, and skipWordless counts an entry without words.
QStringList split(const QString& text, QChar separator) {
    QStringList out;
    for (const QString& part : text.split(separator))
        if (!part.trimmed().isEmpty())
            out.append(part.trimmed());
    return out;
}

void fill(Entry& e, const QStringList& meanings, std::vector<Loss>& losses, Loss::Kind further) {
    QStringList left;
    for (const QString& m : meanings) {
        // With "año" already in meaning 1, the list "año", "curso", "ciclo" puts "curso" in
        // meaning 2 and reports "ciclo". Only exact equality counts as already there.
        if (m == e.meaning1 || m == e.meaning2)
            continue;
        if (e.meaning1.isEmpty())
            e.meaning1 = m;
        else if (e.meaning2.isEmpty())
            e.meaning2 = m;
        else
            left.append(m);
    }
    if (!left.isEmpty())
        losses.push_back({further, e.line, left.join(QStringLiteral("; "))});
}

void skipWordless(Vocabulary& v, const Entry& e, const QStringList& alsoHeld) {
    QStringList held;
    for (const QString& text : {e.example1, e.example2})
        if (!text.trimmed().isEmpty())
            held.append(text);
    held += alsoHeld;
    if (!held.isEmpty())
        v.losses.push_back({Loss::Kind::EntryWithoutWords, e.line, held.join(QStringLiteral("; "))});
    ++v.skippedEmpty;
}

}  // namespace Meanings
