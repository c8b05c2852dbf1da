// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vdbtool/Entry.h"

#include <QString>

// Notes for Anki's "Import File": tab-separated, HTML, the key word as the front and the meanings,
// one a line, as the back, then the two examples and the part of speech's name as further fields that
// a "#columns:" line names, for a note type that has them.
namespace AnkiWriter {

QString write(const Vocabulary& vocabulary);

}  // namespace AnkiWriter
