// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/AnkiWriter.h"

#include "vdbtool/Csv.h"

namespace AnkiWriter {

namespace {

QString html(const QString& text) {
    QString s = text.toHtmlEscaped();
    s.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return s;
}

}  // namespace

QString write(const Vocabulary& vocabulary) {
    QString out = QStringLiteral("#separator:tab\n#html:true\n#columns:Front\tBack\n");
    for (const Entry& e : vocabulary.entries) {
        QString back = html(e.meaning1);
        if (!e.meaning2.isEmpty())
            back += QStringLiteral("<br>") + html(e.meaning2);
        QString row = Csv::row({html(e.key), back}, QLatin1Char('\t'));
        row.chop(2);
        out += row + QLatin1Char('\n');
    }
    return out;
}

}  // namespace AnkiWriter
