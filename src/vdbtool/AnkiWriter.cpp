// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/AnkiWriter.h"

#include "core/PartOfSpeech.h"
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
    // The names tell Anki's Import File the fields, and this tool's import the columns.
    QString out = QStringLiteral(
        "#separator:tab\n#html:true\n#columns:Front\tBack\tSpanish example\tEnglish example\tPart of speech\n");
    for (const Entry& e : vocabulary.entries) {
        QString back = html(e.meaning1);
        if (!e.meaning2.isEmpty())
            back += QStringLiteral("<br>") + html(e.meaning2);
        const QString name = PartOfSpeechName(e.partOfSpeech);
        const QString partOfSpeech = !name.isEmpty()       ? name
                                     : e.partOfSpeech != 0 ? QString::number(e.partOfSpeech)
                                                           : QString();
        QString row =
            Csv::row({html(e.key), back, html(e.example1), html(e.example2), partOfSpeech}, QLatin1Char('\t'));
        row.chop(2);
        out += row + QLatin1Char('\n');
    }
    return out;
}

}  // namespace AnkiWriter
