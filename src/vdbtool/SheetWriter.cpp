// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/SheetWriter.h"

#include "vdbtool/Csv.h"

namespace SheetWriter {

QString write(const Vocabulary& vocabulary, const Options& options) {
    QString out;
    const auto line = [&](int number, const Entry& e) {
        out += Csv::row({QString::number(number), e.key, e.meaning1, e.meaning2, e.example1, e.example2,
                         QString::number(e.partOfSpeech)},
                        options.separator);
    };
    if (options.withColumnNames)
        out += Csv::row({QStringLiteral("record"), QStringLiteral("key word"), QStringLiteral("meaning 1"),
                         QStringLiteral("meaning 2"), QStringLiteral("example 1"), QStringLiteral("example 2"),
                         QStringLiteral("part of speech")},
                        options.separator);
    if (options.withHeader && vocabulary.header)
        line(1, *vocabulary.header);
    for (const Entry& e : vocabulary.entries) line(e.line, e);
    return out;
}

}  // namespace SheetWriter
