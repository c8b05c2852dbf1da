// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vdbtool/Entry.h"

#include <QByteArray>
#include <QString>

// KVTML 2.0 for KWordQuiz and Parley: two languages, the title and author, one lesson holding every
// entry, the examples of both sides, and the word types as the peers' containers.
namespace KvtmlWriter {

// Meaning 2 joins meaning 1 as an alternative: "año; curso".
// The two languages are given by their locales ("en", "es").
QByteArray write(const Vocabulary& vocabulary, const QString& keyLocale, const QString& meaningLocale,
                 const QString& generator);

}  // namespace KvtmlWriter
