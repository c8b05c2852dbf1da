// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RecordingSink.h"

void RecordingSink::setFontName(const QString& family) {
    transcript.append(QStringLiteral("~font ") + family);
}

void RecordingSink::setFontSize(double points) {
    transcript.append(QStringLiteral("~size ") + QString::number(points));
}

void RecordingSink::printLine(const QString& text) {
    const QString style = QString(bold_ ? QLatin1Char('B') : QLatin1Char('-')) +
                          (italic_ ? QLatin1Char('I') : QLatin1Char('-')) +
                          (underline_ ? QLatin1Char('U') : QLatin1Char('-'));
    transcript.append(style + QLatin1Char('|') + text);
}

void RecordingSink::printEmptyLine() {
    transcript.append(QStringLiteral("~empty"));
}

void RecordingSink::newPage() {
    transcript.append(QStringLiteral("~page"));
}

bool RecordingSink::endDocument() {
    transcript.append(QStringLiteral("~end"));
    ended = true;
    return failure.isEmpty();
}

QList<QStringList> RecordingSink::pages() const {
    QList<QStringList> out{QStringList()};
    for (const QString& entry : transcript) {
        if (entry == QLatin1String("~page"))
            out.append(QStringList());
        else if (entry == QLatin1String("~empty"))
            out.last().append(QString());
        else if (!entry.startsWith(QLatin1Char('~')))
            out.last().append(entry.mid(4));
    }
    return out;
}
