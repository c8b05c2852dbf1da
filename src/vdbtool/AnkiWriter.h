// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vdbtool/Entry.h"

#include <QString>

// Notes for Anki's "Import File": tab-separated, HTML, the key word as the front and the meanings,
// one a line, as the back. Anki's basic note has no place for the examples or the part of speech.
namespace AnkiWriter {

QString write(const Vocabulary& vocabulary);

}  // namespace AnkiWriter
