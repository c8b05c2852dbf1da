// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the starter vocabulary's text source into a VDB file, storing every entry as the editor's
// Finish Add does, so practice judges the listed meanings right. Any entry the program could not hold
// stops the build with the line that carries it.
#include "core/CodePage.h"
#include "core/FieldText.h"
#include "core/PartOfSpeech.h"
#include "core/VdbFile.h"
#include "core/VocabRecord.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

struct Refusal {
    int line;
    QString reason;
};

// A text the program can store in a field of `width` characters and a user can type.
QString fieldProblem(const QString& what, const QString& text, int width) {
    for (QChar ch : text)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return QStringLiteral("%1 holds a control character").arg(what);
    if (!CodePage::canEncode(text))
        return QStringLiteral("%1 \"%2\" has a character outside Windows-1252").arg(what, text);
    if (text.size() > width)
        return QStringLiteral("%1 \"%2\" is %3 characters long, more than %4")
            .arg(what, text)
            .arg(text.size())
            .arg(width);
    return {};
}

// Key word and meanings: written without surrounding blanks, so blanks there would silently change them.
QString wordProblem(const QString& what, const QString& text, bool required) {
    if (FieldText::trimBlanks(text) != text)
        return QStringLiteral("%1 \"%2\" begins or ends with a blank").arg(what, text);
    if (required && text.isEmpty())
        return QStringLiteral("%1 is empty").arg(what);
    return fieldProblem(what, text, static_cast<int>(VocabRecord::WordWidth));
}

bool parseCode(const QString& text, std::int16_t& code) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < -32768 || value > 32767 || PartOfSpeechName(static_cast<std::int16_t>(value)).isEmpty())
        return false;
    code = static_cast<std::int16_t>(value);
    return true;
}

int fail(const QString& source, const Refusal& r) {
    std::fprintf(stderr, "%s:%d: error: %s\n", qPrintable(source), r.line, qPrintable(r.reason));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_starter SOURCE.tsv OUTPUT.vdb\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: error: cannot read: %s\n", qPrintable(source), qPrintable(in.errorString()));
        return 1;
    }
    const QByteArray raw = in.readAll();
    const QString text = QString::fromUtf8(raw);
    if (text.toUtf8() != raw)
        return fail(source, {1, QStringLiteral("the file is not valid UTF-8")});

    std::vector<VocabRecord> records;
    QSet<QString> keys;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i + 1);
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));

        if (records.empty()) {
            // The header record: the title and the instruction shown above the questions.
            if (f.size() != 2)
                return fail(
                    source,
                    {lineNo, QStringLiteral("the header line needs 2 tab-separated fields, not %1").arg(f.size())});
            for (const auto& [what, value] :
                 {std::pair{QStringLiteral("title"), f[0]}, std::pair{QStringLiteral("second title line"), f[1]}})
                if (QString p = wordProblem(what, value, true); !p.isEmpty())
                    return fail(source, {lineNo, p});
            VocabRecord header;
            header.L1 = FieldText::nulFilled<VocabRecord::WordWidth>(f[0]);
            header.L21 = FieldText::nulFilled<VocabRecord::WordWidth>(f[1]);
            header.R1 = 1;
            header.R2 = 1;
            records.push_back(header);
            continue;
        }

        if (f.size() != 6)
            return fail(source,
                        {lineNo, QStringLiteral("an entry needs 6 tab-separated fields, not %1").arg(f.size())});
        const QString problems[] = {
            wordProblem(QStringLiteral("key word"), f[0], true),
            wordProblem(QStringLiteral("meaning 1"), f[1], true),
            wordProblem(QStringLiteral("meaning 2"), f[2], false),
            fieldProblem(QStringLiteral("example 1"), f[3], static_cast<int>(VocabRecord::ExampleWidth)),
            fieldProblem(QStringLiteral("example 2"), f[4], static_cast<int>(VocabRecord::ExampleWidth)),
        };
        for (const QString& p : problems)
            if (!p.isEmpty())
                return fail(source, {lineNo, p});
        std::int16_t code = 0;
        if (!parseCode(f[5], code))
            return fail(source, {lineNo, QStringLiteral("\"%1\" is not a part-of-speech code").arg(f[5])});
        if (keys.contains(f[0]))
            return fail(source, {lineNo, QStringLiteral("key word \"%1\" is listed twice").arg(f[0])});
        keys.insert(f[0]);
        if (records.size() >= 10000)
            return fail(source, {lineNo, QStringLiteral("a vocabulary file holds at most 10000 records")});

        VocabRecord r;
        r.L1 = FieldText::nulFilled<VocabRecord::WordWidth>(f[0]);
        r.L21 = FieldText::nulFilled<VocabRecord::WordWidth>(f[1]);
        r.L22 = FieldText::nulFilled<VocabRecord::WordWidth>(f[2]);
        r.R1 = static_cast<std::int16_t>(records.size() + 1);
        r.R2 = 1;
        r.L1Example = FieldText::blankFilled<VocabRecord::ExampleWidth>(f[3]);
        r.L2Example = FieldText::blankFilled<VocabRecord::ExampleWidth>(f[4]);
        r.PartOfSpeech = code;
        records.push_back(r);
    }
    if (records.empty())
        return fail(source, {1, QStringLiteral("no header line")});

    const QByteArray bytes = VdbFile::imageOf(records);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        std::fprintf(stderr, "%s: error: cannot write: %s\n", qPrintable(target), qPrintable(out.errorString()));
        return 1;
    }
    std::printf("%s: %d entries\n", qPrintable(target), static_cast<int>(records.size() - 1));
    return 0;
}
