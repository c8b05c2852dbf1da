// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vdbtool/Entry.h"

#include <QChar>
#include <QString>

// This tool's own CSV: record number, key word, meaning 1, meaning 2, example 1, example 2, part of
// speech, as RFC 4180 writes it (quotes where needed, CR LF line ends), with any separator.
namespace SheetWriter {

struct Options {
    QChar separator = QLatin1Char(',');
    bool withHeader = false;       // record 1 as the first line
    bool withColumnNames = false;  // a first row naming the columns, as a spreadsheet shows them
};

// Each entry's line carries its record number.
QString write(const Vocabulary& vocabulary, const Options& options);

}  // namespace SheetWriter
