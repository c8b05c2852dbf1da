// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/VdbFile.h"
#include "vdbtool/AnkiReader.h"
#include "vdbtool/CommandLine.h"
#include "vdbtool/Commands.h"
#include "vdbtool/Csv.h"
#include "vdbtool/ExitStatus.h"
#include "vdbtool/Help.h"
#include "vdbtool/KvtmlReader.h"
#include "vdbtool/Records.h"
#include "vdbtool/SheetReader.h"
#include "vdbtool/Streams.h"
#include "vdbtool/TextDecoding.h"

#include <QFileInfo>

namespace {

QString plural(qsizetype n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// The format of the input: named, or found from its name and its first bytes.
QString formatOf(const QString& named, const QString& path, const QByteArray& bytes) {
    if (!named.isEmpty())
        return named;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("kvtml") || KvtmlReader::looksLikeXml(bytes))
        return QStringLiteral("kvtml");
    if (AnkiReader::looksLikeAnki(QString::fromUtf8(bytes.left(64))))
        return QStringLiteral("anki");
    if (suffix == QLatin1String("tsv") || suffix == QLatin1String("tab"))
        return QStringLiteral("tsv");
    return QStringLiteral("csv");
}

}  // namespace

int importCommand(const QStringList& args) {
    const QString self = QStringLiteral("import");
    const CommandLine::Parsed p = CommandLine::parse(args, {{QStringLiteral("format"), true},
                                                            {QStringLiteral("columns"), true},
                                                            {QStringLiteral("separator"), true},
                                                            {QStringLiteral("key-lang"), true},
                                                            {QStringLiteral("meaning-lang"), true},
                                                            {QStringLiteral("title"), true},
                                                            {QStringLiteral("subtitle"), true},
                                                            {QStringLiteral("truncate"), false},
                                                            {QStringLiteral("force"), false}});
    if (!p.error.isEmpty())
        return Help::usageError(p.error, self);
    if (p.has(QStringLiteral("help")))
        return Help::show(Help::of(self));
    if (p.operands.size() != 2)
        return Help::usageError(QStringLiteral("import takes an input file and a new VDB file, not %1")
                                    .arg(plural(p.operands.size(), "operand", "operands")),
                                self);
    const QString inPath = p.operands.at(0);
    const QString outPath = p.operands.at(1);

    const QString named = p.value(QStringLiteral("format")).toLower();
    if (p.has(QStringLiteral("format")) &&
        !QStringList{QStringLiteral("csv"), QStringLiteral("tsv"), QStringLiteral("anki"), QStringLiteral("kvtml")}
             .contains(named))
        return Help::usageError(
            QStringLiteral("unknown format '%1' (csv, tsv, anki or kvtml)").arg(p.value(QStringLiteral("format"))),
            self);
    SheetReader::Options sheet;
    if (p.has(QStringLiteral("separator"))) {
        sheet.separator = Csv::separatorOfName(p.value(QStringLiteral("separator")));
        if (!sheet.separator)
            return Help::usageError(QStringLiteral("unknown separator '%1'").arg(p.value(QStringLiteral("separator"))),
                                    self);
    }
    if (p.has(QStringLiteral("columns"))) {
        auto columns = SheetReader::parseColumns(p.value(QStringLiteral("columns")));
        if (const QString* problem = std::get_if<QString>(&columns))
            return Help::usageError(*problem, self);
        sheet.columns = std::get<std::vector<SheetReader::Column>>(columns);
    }
    KvtmlReader::Languages languages;
    if (p.has(QStringLiteral("key-lang")))
        languages.key = p.value(QStringLiteral("key-lang"));
    if (p.has(QStringLiteral("meaning-lang")))
        languages.meaning = p.value(QStringLiteral("meaning-lang"));

    const auto nothingWritten = [](const QString& message) {
        Streams::err(message + QStringLiteral("\nvdbtool: nothing written\n"));
        return ExitStatus::Problems;
    };
    for (const char* option : {"title", "subtitle"})
        if (p.has(QLatin1String(option)))
            if (QString problem = Records::titleProblem(QStringLiteral("--%1").arg(QLatin1String(option)),
                                                        p.value(QLatin1String(option)));
                !problem.isEmpty())
                return nothingWritten(QStringLiteral("vdbtool: ") + problem);
    const bool toStdout = outPath == QLatin1String("-");
    if (!toStdout) {
        if (const QString why = Streams::notWritable(outPath); !why.isEmpty())
            return nothingWritten(QStringLiteral("vdbtool: cannot write %1: %2").arg(Streams::shown(outPath), why));
        if (QFileInfo::exists(outPath) && !p.has(QStringLiteral("force")))
            return nothingWritten(
                QStringLiteral("vdbtool: %1 exists already (--force replaces it)").arg(Streams::shown(outPath)));
    }

    QByteArray raw;
    if (const QString why = Streams::readWhole(inPath, raw); !why.isEmpty()) {
        Streams::err(QStringLiteral("vdbtool: cannot read %1: %2\n").arg(Streams::shown(inPath), why));
        return ExitStatus::Problems;
    }
    const auto refuse = [&](const Refusal& r) {
        return nothingWritten(r.line ? QStringLiteral("%1:%2: %3").arg(Streams::shown(inPath)).arg(r.line).arg(r.reason)
                                     : QStringLiteral("%1: %2").arg(Streams::shown(inPath), r.reason));
    };

    const QString format = formatOf(named, inPath, raw);
    std::variant<Vocabulary, Refusal> read;
    if (format == QLatin1String("kvtml")) {
        read = KvtmlReader::read(raw, languages);
    } else {
        const DecodedText decoded = decodeText(raw);
        if (decoded.errorLine)
            return refuse({decoded.errorLine, decoded.error});
        if (decoded.encoding == QLatin1String("Windows-1252"))
            Streams::err(QStringLiteral("vdbtool: note: %1 is not UTF-8; it was read as Windows-1252\n")
                             .arg(Streams::shown(inPath)));
        if (format == QLatin1String("anki")) {
            read = AnkiReader::read(decoded.text);
        } else {
            if (format == QLatin1String("tsv") && !sheet.separator)
                sheet.separator = QChar(u'\t');
            read = SheetReader::read(decoded.text, sheet);
            // Cut short, an export ends inside its last line, whose last field then reads whole.
            if (const Vocabulary* v = std::get_if<Vocabulary>(&read);
                v && v->ownCsv && !decoded.text.endsWith(QLatin1Char('\n')) && !v->entries.empty())
                Streams::err(QStringLiteral("vdbtool: warning: %1:%2: the file ends inside this line, where "
                                            "vdbtool's own CSV ends every line: it may have been cut short, and "
                                            "this last entry with it\n")
                                 .arg(Streams::shown(inPath))
                                 .arg(v->entries.back().line));
        }
    }
    if (const Refusal* r = std::get_if<Refusal>(&read))
        return refuse(*r);
    Vocabulary vocabulary = std::get<Vocabulary>(std::move(read));
    if (p.has(QStringLiteral("title")) || p.has(QStringLiteral("subtitle"))) {
        if (!vocabulary.header)
            vocabulary.header = Entry{};
        if (p.has(QStringLiteral("title")))
            vocabulary.header->key = p.value(QStringLiteral("title"));
        if (p.has(QStringLiteral("subtitle")))
            vocabulary.header->meaning1 = p.value(QStringLiteral("subtitle"));
    }

    std::vector<VocabRecord> records;
    QStringList cuts;
    const bool truncate = p.has(QStringLiteral("truncate"));
    if (auto refusal = Records::build(vocabulary, records, truncate ? &cuts : nullptr))
        return refuse(*refusal);
    for (const QString& cut : cuts) Streams::err(QStringLiteral("%1:%2\n").arg(Streams::shown(inPath), cut));

    const QByteArray bytes = VdbFile::imageOf(records);
    const QString written = QStringLiteral("%1: %2 written\n")
                                .arg(toStdout ? QStringLiteral("standard output") : Streams::shown(outPath),
                                     plural(static_cast<qsizetype>(records.size()) - 1, "entry", "entries"));
    if (toStdout) {
        Streams::out(bytes);
        if (const QString why = Streams::finish(); !why.isEmpty()) {
            Streams::err(QStringLiteral("vdbtool: cannot write to standard output: %1\n").arg(why));
            return ExitStatus::Problems;
        }
        Streams::err(written);
        return ExitStatus::Ok;
    }
    // Without --force, a file made meanwhile by another program is left alone too.
    const FileResult r =
        p.has(QStringLiteral("force")) ? VdbFile::replaceAll(outPath, bytes) : VdbFile::createAll(outPath, bytes);
    if (!r) {
        Streams::err(QStringLiteral("vdbtool: ") + QString(r.message).replace(QLatin1Char('\n'), QLatin1Char(' ')) +
                     QLatin1Char('\n'));
        return ExitStatus::Problems;
    }
    Streams::out(written);
    if (const QString why = Streams::finish(); !why.isEmpty()) {
        Streams::err(QStringLiteral("vdbtool: cannot write to standard output: %1\n").arg(why));
        return ExitStatus::Problems;
    }
    return ExitStatus::Ok;
}
