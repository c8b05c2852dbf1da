// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/VdbFile.h"
#include "core/VocabRecord.h"
#include "vdbtool/AnkiWriter.h"
#include "vdbtool/CommandLine.h"
#include "vdbtool/Commands.h"
#include "vdbtool/Csv.h"
#include "vdbtool/ExitStatus.h"
#include "vdbtool/Formats.h"
#include "vdbtool/Help.h"
#include "vdbtool/KvtmlWriter.h"
#include "vdbtool/Records.h"
#include "vdbtool/SheetWriter.h"
#include "vdbtool/Streams.h"
#include "vdbtool/WordTypes.h"

int exportCommand(const QStringList& args) {
    const QString self = QStringLiteral("export");
    const CommandLine::Parsed p = CommandLine::parse(args, {{QStringLiteral("format"), true},
                                                            {QStringLiteral("header"), false},
                                                            {QStringLiteral("column-names"), false},
                                                            {QStringLiteral("separator"), true},
                                                            {QStringLiteral("key-lang"), true},
                                                            {QStringLiteral("meaning-lang"), true}});
    if (!p.error.isEmpty())
        return Help::usageError(p.error, self);
    if (p.has(QStringLiteral("help")))
        return Help::show(Help::of(self));
    if (p.operands.size() != 1)
        return Help::usageError(p.operands.isEmpty()
                                    ? QStringLiteral("export needs a VDB file")
                                    : QStringLiteral("export takes one VDB file, not %1").arg(p.operands.size()),
                                self);
    using Formats::Format;
    const std::optional<Format> format =
        p.has(QStringLiteral("format")) ? Formats::ofName(p.value(QStringLiteral("format"))) : Format::Csv;
    if (!format)
        return Help::usageError(Formats::unknownName(p.value(QStringLiteral("format"))), self);
    SheetWriter::Options sheet;
    if (const QChar separator = Formats::of(*format).separator; !separator.isNull())
        sheet.separator = separator;
    if (p.has(QStringLiteral("separator"))) {
        const auto sep = Csv::separatorOfName(p.value(QStringLiteral("separator")));
        if (!sep)
            return Help::usageError(QStringLiteral("unknown separator '%1'").arg(p.value(QStringLiteral("separator"))),
                                    self);
        sheet.separator = *sep;
    }
    sheet.withHeader = p.has(QStringLiteral("header"));
    sheet.withColumnNames = p.has(QStringLiteral("column-names"));

    const QString path = p.operands.front();
    QByteArray bytes;
    if (const QString why = Streams::readWhole(path, bytes); !why.isEmpty()) {
        Streams::err(QStringLiteral("vdbtool: cannot read %1: %2\n").arg(Streams::shown(path), why));
        return ExitStatus::Problems;
    }
    const Vocabulary vocabulary = Records::read(bytes);
    if (*format == Format::Anki)
        Streams::out(AnkiWriter::write(vocabulary));
    else if (*format == Format::Kvtml)
        Streams::out(KvtmlWriter::write(
            vocabulary,
            p.has(QStringLiteral("key-lang")) ? p.value(QStringLiteral("key-lang")) : Formats::kDefaultKeyLanguage,
            p.has(QStringLiteral("meaning-lang")) ? p.value(QStringLiteral("meaning-lang"))
                                                  : Formats::kDefaultMeaningLanguage,
            Help::version().trimmed()));
    else
        Streams::out(SheetWriter::write(vocabulary, sheet));
    // What the format has no place for is said, as import says it.
    QStringList uncoded;
    if (*format == Format::Kvtml)
        for (const Entry& e : vocabulary.entries)
            if (e.partOfSpeech != 0 && !WordTypes::inKvtmlTree(e.partOfSpeech))
                uncoded.append(QStringLiteral("%1 in record %2").arg(e.partOfSpeech).arg(e.line));
    if (!uncoded.isEmpty())
        Streams::err(QStringLiteral("vdbtool: note: %1: not carried: part-of-speech codes no KVTML word type stands "
                                    "for: %2\n")
                         .arg(Streams::shown(path), uncoded.join(QStringLiteral(", "))));
    // The program counts a part record of half a record or more as one, and leaves a smaller one out.
    const qint64 record = static_cast<qint64>(VocabRecord::Size);
    if (const qint64 stray = bytes.size() % record; stray != 0) {
        const bool counted = VdbFile::roundedRecords(bytes.size()) > bytes.size() / record;
        Streams::err(counted ? QStringLiteral("vdbtool: note: %1 is not a whole number of records; its last record was "
                                              "read from a part record of %2 bytes\n")
                                   .arg(Streams::shown(path), QString::number(stray))
                             : QStringLiteral("vdbtool: note: %1 is not a whole number of records; the %2 bytes after "
                                              "its last whole record, less than half a record, were left out\n")
                                   .arg(Streams::shown(path), QString::number(stray)));
    }
    if (const QString why = Streams::finish(); !why.isEmpty()) {
        Streams::err(QStringLiteral("vdbtool: cannot write to standard output: %1\n").arg(why));
        return ExitStatus::Problems;
    }
    return ExitStatus::Ok;
}
