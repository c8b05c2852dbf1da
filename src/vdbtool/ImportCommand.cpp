// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FieldText.h"
#include "core/VdbFile.h"
#include "vdbtool/Account.h"
#include "vdbtool/AnkiReader.h"
#include "vdbtool/CommandLine.h"
#include "vdbtool/Commands.h"
#include "vdbtool/Csv.h"
#include "vdbtool/ExitStatus.h"
#include "vdbtool/Formats.h"
#include "vdbtool/Help.h"
#include "vdbtool/KvtmlReader.h"
#include "vdbtool/Records.h"
#include "vdbtool/SheetReader.h"
#include "vdbtool/Streams.h"
#include "vdbtool/TextDecoding.h"

#include <QFileInfo>

#include <tuple>

namespace {

QString plural(qsizetype n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

using Formats::Format;

// The format of the input: named, or found from its name and its first bytes.
Format formatOf(std::optional<Format> named, const QString& path, const QByteArray& bytes) {
    if (named)
        return *named;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("kvtml") || KvtmlReader::looksLikeXml(bytes))
        return Format::Kvtml;
    if (AnkiReader::looksLikeAnki(QString::fromUtf8(bytes.left(64))))
        return Format::Anki;
    if (suffix == QLatin1String("tsv") || suffix == QLatin1String("tab"))
        return Format::Tsv;
    return Format::Csv;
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
                                                            {QStringLiteral("force"), false},
                                                            {QStringLiteral("report"), true},
                                                            {QStringLiteral("strict"), false}});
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

    std::optional<Format> named;
    if (p.has(QStringLiteral("format"))) {
        named = Formats::ofName(p.value(QStringLiteral("format")));
        if (!named)
            return Help::usageError(Formats::unknownName(p.value(QStringLiteral("format"))), self);
    }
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
    const QString reportPath = p.value(QStringLiteral("report"));
    if (p.has(QStringLiteral("report")) &&
        (reportPath.isEmpty() || reportPath == QLatin1String("-") || reportPath == outPath || reportPath == inPath))
        return Help::usageError(
            QStringLiteral("--report takes the name of a file of its own, not '%1'").arg(reportPath), self);
    if (p.has(QStringLiteral("report")))
        if (const QString why = Streams::notWritable(reportPath); !why.isEmpty())
            return nothingWritten(QStringLiteral("vdbtool: cannot write %1: %2").arg(Streams::shown(reportPath), why));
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
        return nothingWritten(
            r.line ? QStringLiteral("%1:%2: %3").arg(Streams::shown(inPath), QString::number(r.line), r.reason)
                   : QStringLiteral("%1: %2").arg(Streams::shown(inPath), r.reason));
    };

    const Format format = formatOf(named, inPath, raw);
    std::variant<Vocabulary, Refusal> read;
    if (format == Format::Kvtml) {
        read = KvtmlReader::read(raw, languages);
    } else {
        const DecodedText decoded = decodeText(raw);
        if (decoded.errorLine)
            return refuse({decoded.errorLine, decoded.error});
        if (decoded.encoding == QLatin1String("Windows-1252"))
            Streams::err(QStringLiteral("vdbtool: note: %1 is not UTF-8; it was read as Windows-1252\n")
                             .arg(Streams::shown(inPath)));
        if (format == Format::Anki) {
            read = AnkiReader::read(decoded.text, sheet.columns);
        } else {
            if (!sheet.separator && format == Format::Tsv)
                sheet.separator = Formats::of(format).separator;
            read = SheetReader::read(decoded.text, sheet);
            // Cut short, an export ends inside its last line, whose last field then reads whole.
            if (const Vocabulary* v = std::get_if<Vocabulary>(&read);
                v && v->ownCsv && !decoded.text.endsWith(QLatin1Char('\n')) && !v->entries.empty())
                Streams::err(QStringLiteral("vdbtool: warning: %1:%2: the file ends inside this line, where "
                                            "vdbtool's own CSV ends every line: it may have been cut short, and "
                                            "this last entry with it\n")
                                 .arg(Streams::shown(inPath), QString::number(v->entries.back().line)));
        }
    }
    if (const Refusal* r = std::get_if<Refusal>(&read))
        return refuse(*r);
    Vocabulary vocabulary = std::get<Vocabulary>(std::move(read));
    // A title line the file gives is no word: one too long is cut to its field, and said so.
    if (vocabulary.header)
        for (auto [line, option, kind] : {std::tuple{&vocabulary.header->key, "title", Loss::Kind::TitleEnd},
                                          {&vocabulary.header->meaning1, "subtitle", Loss::Kind::SecondTitleLineEnd}}) {
            const QString text = FieldText::trimBlanks(*line);
            if (p.has(QLatin1String(option)) || text.size() <= static_cast<qsizetype>(VocabRecord::WordWidth))
                continue;
            const QString kept = FieldText::trimBlanks(text.left(static_cast<qsizetype>(VocabRecord::WordWidth)));
            const QString what =
                kind == Loss::Kind::TitleEnd ? QStringLiteral("the title") : QStringLiteral("the second title line");
            vocabulary.losses.push_back(
                {kind, 0,
                 QStringLiteral("the end of %1 \"%2\", cut to %3 characters: \"%4\" (--%5 gives another)")
                     .arg(what, text, QString::number(VocabRecord::WordWidth), kept, QLatin1String(option))});
            *line = kept;
        }
    if (p.has(QStringLiteral("title")) || p.has(QStringLiteral("subtitle"))) {
        if (!vocabulary.header)
            vocabulary.header = Entry{};
        if (p.has(QStringLiteral("title")))
            vocabulary.header->key = p.value(QStringLiteral("title"));
        if (p.has(QStringLiteral("subtitle")))
            vocabulary.header->meaning1 = p.value(QStringLiteral("subtitle"));
    }

    const QString shownIn = Streams::shown(inPath);
    if (p.has(QStringLiteral("strict")) && !vocabulary.losses.empty()) {
        Streams::err(Account::report(shownIn, vocabulary.losses, QStringLiteral("not carried: ")));
        return nothingWritten(QStringLiteral("vdbtool: --strict refuses what a VDB file cannot carry"));
    }

    std::vector<VocabRecord> records;
    QStringList cuts;
    const bool truncate = p.has(QStringLiteral("truncate"));
    if (auto refusal = Records::build(vocabulary, records, truncate ? &cuts : nullptr))
        return refuse(*refusal);
    for (const QString& cut : cuts) Streams::err(QStringLiteral("%1:%2\n").arg(Streams::shown(inPath), cut));
    if (vocabulary.skippedEmpty > 0)
        Streams::err(QStringLiteral("vdbtool: note: %1: %2 without text on either side skipped\n")
                         .arg(shownIn, plural(vocabulary.skippedEmpty, "entry", "entries")));
    for (const QString& line : Account::summary(vocabulary.losses))
        Streams::err(QStringLiteral("vdbtool: note: %1: not carried: %2\n").arg(shownIn, line));
    if (!p.has(QStringLiteral("report")) && Account::summaryLeavesOut(vocabulary.losses))
        Streams::err(QStringLiteral("vdbtool: note: --report FILE lists every case\n"));
    if (vocabulary.entries.empty() && !vocabulary.whyNoEntry.isEmpty())
        Streams::err(
            QStringLiteral("vdbtool: note: %1 gave no entry: %2\n").arg(Streams::shown(inPath), vocabulary.whyNoEntry));

    const QByteArray bytes = VdbFile::imageOf(records);
    const QString written = QStringLiteral("%1: %2 written\n")
                                .arg(toStdout ? QStringLiteral("standard output") : Streams::shown(outPath),
                                     plural(static_cast<qsizetype>(records.size()) - 1, "entry", "entries"));
    // The report follows the file it tells of; should it fail, the file stands and the exit says so.
    const auto writeReport = [&] {
        if (!p.has(QStringLiteral("report")))
            return true;
        const FileResult r = VdbFile::replaceAll(reportPath, Account::report(shownIn, vocabulary.losses).toUtf8());
        if (!r)
            Streams::err(QStringLiteral("vdbtool: ") + QString(r.message).replace(QLatin1Char('\n'), QLatin1Char(' ')) +
                         QLatin1Char('\n'));
        return static_cast<bool>(r);
    };
    if (toStdout) {
        Streams::out(bytes);
        if (const QString why = Streams::finish(); !why.isEmpty()) {
            Streams::err(QStringLiteral("vdbtool: cannot write to standard output: %1\n").arg(why));
            return ExitStatus::Problems;
        }
        Streams::err(written);
        return writeReport() ? ExitStatus::Ok : ExitStatus::Problems;
    }
    // Without --force, a file made meanwhile by another program is left alone too.
    const FileResult r =
        p.has(QStringLiteral("force")) ? VdbFile::replaceAll(outPath, bytes) : VdbFile::createAll(outPath, bytes);
    if (!r) {
        Streams::err(QStringLiteral("vdbtool: ") + QString(r.message).replace(QLatin1Char('\n'), QLatin1Char(' ')) +
                     QLatin1Char('\n'));
        return ExitStatus::Problems;
    }
    if (!writeReport())
        return ExitStatus::Problems;
    Streams::out(written);
    if (const QString why = Streams::finish(); !why.isEmpty()) {
        Streams::err(QStringLiteral("vdbtool: cannot write to standard output: %1\n").arg(why));
        return ExitStatus::Problems;
    }
    return ExitStatus::Ok;
}
