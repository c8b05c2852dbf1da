// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/VdbFile.h"
#include "core/VocabRecord.h"
#include "vdbtool/CommandLine.h"
#include "vdbtool/Commands.h"
#include "vdbtool/ExitStatus.h"
#include "vdbtool/Help.h"
#include "vdbtool/Streams.h"

#include <algorithm>

namespace {

template <class Field>
qsizetype strayAfterFill(const Field& field) {
    const auto nul = std::find(field.begin(), field.end(), '\0');
    const auto stray = std::find_if(nul, field.end(), [](char c) { return c != '\0'; });
    return stray == field.end() ? -1 : static_cast<qsizetype>(nul - field.begin());
}

QString counted(qint64 n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// The report on one file; false when it found a problem or could not read the file.
bool checkOne(const QString& path) {
    const QString name = Streams::shown(path);
    QByteArray bytes;
    if (const QString why = Streams::readWhole(path, bytes); !why.isEmpty()) {
        Streams::err(QStringLiteral("vdbtool: cannot read %1: %2\n").arg(name, why));
        return false;
    }
    int problems = 0;
    const qint64 size = bytes.size();
    const qint64 record = static_cast<qint64>(VocabRecord::Size);
    const qint64 records = VdbFile::recordCount(size);
    Streams::out(QStringLiteral("%1: %2, %3 (%4)\n")
                     .arg(name, counted(size, "byte", "bytes"), counted(records, "record", "records"),
                          counted(records - 1, "entry", "entries")));
    if (size % record != 0) {
        ++problems;
        Streams::out(QStringLiteral("%1: the length is not a whole number of %2-byte records: %3 and %4 more\n")
                         .arg(name, QString::number(record), counted(size / record, "whole record", "whole records"),
                              counted(size % record, "byte", "bytes")));
    }
    const qint64 present = (size + record - 1) / record;
    for (qint64 n = 1; n <= present; ++n) {
        const VocabRecord r = VdbFile::recordAt(bytes, n);
        const std::pair<const char*, qsizetype> fields[] = {
            {"L1", strayAfterFill(r.L1)},
            {"L21", strayAfterFill(r.L21)},
            {"L22", strayAfterFill(r.L22)},
            {"L1Example", strayAfterFill(r.L1Example)},
            {"L2Example", strayAfterFill(r.L2Example)},
        };
        for (const auto& [field, nul] : fields)
            if (nul >= 0) {
                ++problems;
                Streams::out(QStringLiteral("%1: record %2, %3: bytes after the NUL fill that begins at character %4\n")
                                 .arg(name, QString::number(n), QString::fromLatin1(field), QString::number(nul + 1)));
            }
    }
    Streams::out(problems ? QStringLiteral("%1: %2 found\n").arg(name, counted(problems, "problem", "problems"))
                          : QStringLiteral("%1: no problems found\n").arg(name));
    return problems == 0;
}

}  // namespace

int checkCommand(const QStringList& args) {
    const QString self = QStringLiteral("check");
    const CommandLine::Parsed p = CommandLine::parse(args, {});
    if (!p.error.isEmpty())
        return Help::usageError(p.error, self);
    if (p.has(QStringLiteral("help")))
        return Help::show(Help::of(self));
    if (p.operands.isEmpty())
        return Help::usageError(QStringLiteral("check needs a VDB file"), self);
    bool clean = true;
    for (const QString& path : p.operands) clean = checkOne(path) && clean;
    if (const QString why = Streams::finish(); !why.isEmpty()) {
        Streams::err(QStringLiteral("vdbtool: cannot write to standard output: %1\n").arg(why));
        return ExitStatus::Problems;
    }
    return clean ? ExitStatus::Ok : ExitStatus::Problems;
}
