// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vdbtool/Entry.h"
#include "vdbtool/Formats.h"

#include <QByteArray>
#include <QString>

#include <variant>

// KVTML 2.0, the XML vocabulary files of KWordQuiz and Parley.
namespace KvtmlReader {

struct Languages {
    QString key = Formats::kDefaultKeyLanguage;          // the locale (or name) of the key word's language
    QString meaning = Formats::kDefaultMeaningLanguage;  // and of the meanings'
};

// Whether the bytes begin as an XML document.
bool looksLikeXml(const QByteArray& bytes);

// The translations of the two languages become key word and meanings: a meaning text that lists
// alternatives ("año; curso") gives meaning 1 and 2, and so does a synonym the file records; the
// examples of each side become the two examples, the word type the part of speech, and the title and
// author the header's two lines.
std::variant<Vocabulary, Refusal> read(const QByteArray& bytes, const Languages& languages);

}  // namespace KvtmlReader
