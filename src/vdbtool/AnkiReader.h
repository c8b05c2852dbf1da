// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vdbtool/Entry.h"
#include "vdbtool/SheetReader.h"

#include <QString>

#include <variant>

// Anki's plain-text notes ("Notes in Plain Text" export, or a file for its "Import File"): header
// lines such as "#separator:tab", "#html:true", "#columns:…" and "#notetype column:1", then one note a
// line. The fields past the notetype, deck, tags and guid columns are taken as `columns` names them,
// else as "#columns:" names them, else as key word, meaning and the meaning's example; the meaning
// field gives meaning 1, and meaning 2 where a line break (<br>) parts it. A cloze note is refused.
namespace AnkiReader {

// Whether the text begins as Anki writes its notes.
bool looksLikeAnki(const QString& text);

// Text of an HTML field: tags dropped, entities read, sound and image references dropped; <br>, <div>
// and <p> become line breaks.
QString plainText(const QString& html);

std::variant<Vocabulary, Refusal> read(const QString& text,
                                       const std::optional<std::vector<SheetReader::Column>>& columns = {});

}  // namespace AnkiReader
