// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/VdbFile.h"

#include "core/FaultInjection.h"
#include "core/WholeFileWrite.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr qint64 kRecord = static_cast<qint64>(VocabRecord::Size);

// Why a write or flush failed. A write the system stopped part way (a full disk) leaves Qt without
// a reason, only "Unknown error": the system's own, `error` (errno just after the step), says it.
QString stepReason(const QFileDevice& file, int error) {
    if (error != 0 && (file.error() == QFileDevice::NoError || file.errorString() == QLatin1String("Unknown error")))
        return QString::fromLocal8Bit(std::strerror(error));
    return file.errorString();
}

// Opens for reading and writing, creating a missing file; falls back to reading alone.
FileResult openFile(QFile& file, bool needWrite) {
    const QString path = file.fileName();
    if (QFileInfo(path).isDir())
        return FileResult::failure(QStringLiteral("open"), path, FileReason::folder());
    if (file.open(QIODevice::ReadWrite))
        return FileResult::success();
    if (!needWrite && file.exists() && file.open(QIODevice::ReadOnly))
        return FileResult::success();
    return FileResult::failure(QStringLiteral("open"), path, file.errorString());
}

}  // namespace

namespace VdbFile {

qint64 roundedRecords(qint64 length) {
    if (length <= 0)
        return 0;
    const qint64 q = length / kRecord;
    const qint64 r = length % kRecord;
    if (2 * r > kRecord || (2 * r == kRecord && (q % 2) == 1))
        return q + 1;
    return q;
}

qint64 recordCount(qint64 length) {
    return std::max<qint64>(1, roundedRecords(length));
}

namespace {

// Opens a file to be read whole, after clearing what a killed write left beside it. A device such as
// /dev/zero would never reach its end, so only what can be read to an end opens.
FileResult openWhole(const QString& path, QFile& file) {
    WholeFileWrite::removeStaleTemporaries(path);
    if (FileResult r = openFile(file, false); !r)
        return r;
    if (file.isSequential())
        return FileResult::failure(QStringLiteral("read"), path, FileReason::notOrdinary());
    return FileResult::success();
}

}  // namespace

FileResult readAll(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (FileResult r = openWhole(path, file); !r)
        return r;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileResult::failure(QStringLiteral("read"), path, file.errorString());
    bytes = std::move(data);
    return FileResult::success();
}

FileResult readInto(const QString& path, char* buffer, qint64 capacity, qint64& length) {
    QFile file(path);
    if (FileResult r = openWhole(path, file); !r)
        return r;
    length = 0;
    while (length < capacity) {
        const qint64 got = file.read(buffer + length, capacity - length);
        if (got < 0)
            return FileResult::failure(QStringLiteral("read"), path, file.errorString());
        if (got == 0)
            break;
        length += got;
    }
    // What lies past the buffer is only counted, and only as far as a record beyond it.
    char rest[2 * kRecord];
    while (length <= capacity + kRecord) {
        const qint64 got = file.read(rest, sizeof rest);
        if (got < 0)
            return FileResult::failure(QStringLiteral("read"), path, file.errorString());
        if (got == 0)
            break;
        length += got;
    }
    return FileResult::success();
}

FileResult length(const QString& path, qint64& bytes) {
    QFile file(path);
    if (FileResult r = openFile(file, false); !r)
        return r;
    bytes = file.size();
    return FileResult::success();
}

VocabRecord recordAt(const QByteArray& bytes, qint64 n) {
    const qint64 offset = (n - 1) * kRecord;
    if (n < 1 || offset >= bytes.size())
        return VocabRecord{};
    return VocabRecord::unpack(bytes.constData() + offset, static_cast<std::size_t>(bytes.size() - offset));
}

QByteArray imageOf(std::span<const VocabRecord> records) {
    QByteArray out(static_cast<qsizetype>(records.size() * VocabRecord::Size), Qt::Uninitialized);
    char* dst = out.data();
    for (const VocabRecord& r : records) {
        r.pack(dst);
        dst += VocabRecord::Size;
    }
    return out;
}

FileResult writeRecord(const QString& path, qint64 n, const VocabRecord& record, Missing missing) {
    RecordWriter writer(path, missing);
    if (FileResult r = writer.open(); !r)
        return r;
    if (FileResult r = writer.write(n, record); !r) {
        // The record's own bytes are back; a file this call created goes too.
        if (const FileResult back = writer.rollback(); !back)
            return {false, r.message + QLatin1Char('\n') + back.message};
        return r;
    }
    return writer.close();
}

FileResult replaceAll(const QString& path, const QByteArray& bytes) {
    const QString write = QStringLiteral("write");
    return WholeFileWrite::write(WholeFileWrite::linkTarget(path), path, bytes, WholeFileWrite::Commit::Replace,
                                 {write, write});
}

FileResult createAll(const QString& path, const QByteArray& bytes) {
    return WholeFileWrite::write(WholeFileWrite::linkTarget(path), path, bytes, WholeFileWrite::Commit::CreateNew,
                                 {QStringLiteral("open"), QStringLiteral("write to")});
}

FileResult appendRecords(const QString& path, std::span<const VocabRecord> records, const VocabRecord& header) {
    const QString target = WholeFileWrite::linkTarget(path);
    const QFileInfo info(target);
    if (!info.exists() && !info.isDir()) {
        std::vector<VocabRecord> all{header};
        all.insert(all.end(), records.begin(), records.end());
        return createAll(path, imageOf(all));
    }
    if (info.isFile()) {
        QByteArray bytes;
        if (FileResult r = readAll(path, bytes); !r)
            return r;
        // The records go where record writes would put them: after the rounded count of records,
        // over a part record at the end.
        const qint64 n = roundedRecords(bytes.size());
        if (n == 0)
            bytes = imageOf(std::span(&header, 1));
        else
            bytes.resize(n * kRecord, '\0');
        bytes += imageOf(records);
        int createError = 0;
        FileResult r = WholeFileWrite::write(target, path, bytes, WholeFileWrite::Commit::Replace,
                                             {QStringLiteral("open"), QStringLiteral("write to")}, &createError);
        // A folder that takes no new file, holding a file that can be written: written in place as
        // before, undone on failure, though not safe from a kill.
        if (r || (createError != EACCES && createError != EPERM) || !info.isWritable())
            return r;
    }
    // A device, a folder, or a file in a folder that takes no new file: record by record in place,
    // each undone when one fails.
    RecordWriter file(path);
    if (FileResult r = file.open(); !r)
        return r;
    qint64 n = roundedRecords(file.size());
    auto undo = [&](const FileResult& r) -> FileResult {
        if (const FileResult back = file.rollback(); !back)
            return {false, r.message + QLatin1Char('\n') + back.message};
        return r;
    };
    if (n == 0) {
        if (FileResult r = file.write(1, header); !r)
            return undo(r);
        n = 1;
    }
    for (const VocabRecord& record : records)
        if (FileResult r = file.write(++n, record); !r)
            return undo(r);
    return file.close();
}

// RecordWriter

RecordWriter::RecordWriter(const QString& path, Missing missing) : file_(path), missing_(missing) {}

RecordWriter::~RecordWriter() = default;

FileResult RecordWriter::open() {
    if (file_.isOpen())
        return FileResult::success();
    const QString path = file_.fileName();
    const QFileInfo info(path);
    if (info.isDir())
        return FileResult::failure(QStringLiteral("open"), path, FileReason::folder());
    if (!opened_)
        WholeFileWrite::removeStaleTemporaries(path);
    QString reason;
    if (FaultInjection::strikes(Step::Open, reason))
        return FileResult::failure(QStringLiteral("open"), path, reason);
    const bool existed = info.exists() || info.isSymLink();
    // Unbuffered: every write reaches the system at once, so its failure shows where it happens and
    // no bytes are left in a buffer to land after they were undone.
    QIODevice::OpenMode mode = QIODevice::ReadWrite | QIODevice::Unbuffered;
    if (missing_ == Missing::Fail)
        mode |= QIODevice::ExistingOnly;
    if (!file_.open(mode))
        return FileResult::failure(QStringLiteral("open"), path, file_.errorString());
    if (!opened_) {
        opened_ = true;
        created_ = !existed;
        sizeAtOpen_ = file_.size();
    }
    return FileResult::success();
}

FileResult RecordWriter::write(qint64 n, const VocabRecord& record) {
    const QString path = file_.fileName();
    const QString action = QStringLiteral("write to");
    const qint64 offset = (n - 1) * kRecord;
    // A device such as /dev/full cannot seek: it is written where it stands.
    const bool seekable = !file_.isSequential();
    const qint64 oldSize = seekable ? file_.size() : 0;
    QByteArray saved;
    if (seekable) {
        if (offset < oldSize) {
            const qint64 covered = std::min(kRecord, oldSize - offset);
            if (!file_.seek(offset) || (saved = file_.read(covered)).size() != covered)
                return FileResult::failure(QStringLiteral("read"), path, file_.errorString());
        }
        if (!file_.seek(offset))
            return FileResult::failure(action, path, file_.errorString());
    }
    const VocabRecord::Bytes raw = record.bytes();
    QString reason;
    qint64 partial = 0;
    if (FaultInjection::strikes(Step::Write, reason, &partial)) {
        file_.write(raw.data(), std::clamp<qint64>(partial, 0, kRecord));
        return undo(offset, saved, oldSize, FileResult::failure(action, path, reason));
    }
    errno = 0;
    if (file_.write(raw.data(), kRecord) != kRecord)
        return undo(offset, saved, oldSize, FileResult::failure(action, path, stepReason(file_, errno)));
    if (FaultInjection::strikes(Step::Flush, reason))
        return undo(offset, saved, oldSize, FileResult::failure(action, path, reason));
    if (!file_.flush())
        return undo(offset, saved, oldSize, FileResult::failure(action, path, file_.errorString()));
    if (!saved.isEmpty())
        journal_.emplace_back(offset, std::move(saved));
    return FileResult::success();
}

// Puts back the bytes a failed record write covered and the old length, so no part of the record stays.
FileResult RecordWriter::undo(qint64 offset, const QByteArray& saved, qint64 oldSize, const FileResult& failure) {
    if (file_.isSequential())
        return failure;
    bool back = true;
    if (!saved.isEmpty())
        back = file_.seek(offset) && file_.write(saved) == saved.size();
    if (file_.size() != oldSize)
        back = file_.resize(oldSize) && back;
    if (back)
        return failure;
    return {false,
            failure.message + QStringLiteral("\nThe file could not be put back as it was: ") + file_.errorString()};
}

FileResult RecordWriter::close() {
    if (!file_.isOpen())
        return FileResult::success();
    const bool clean = file_.error() == QFileDevice::NoError;
    errno = 0;
    file_.close();
    if (clean && file_.error() != QFileDevice::NoError)
        return FileResult::failure(QStringLiteral("close"), file_.fileName(), stepReason(file_, errno));
    return FileResult::success();
}

FileResult RecordWriter::rollback() {
    if (!opened_)
        return FileResult::success();
    const QString path = file_.fileName();
    if (created_) {
        file_.close();
        if (QFileInfo::exists(path) && !file_.remove())
            return FileResult::failure(QStringLiteral("remove"), path, file_.errorString());
        opened_ = false;
        journal_.clear();
        return FileResult::success();
    }
    const QString action = QStringLiteral("restore");
    if (!file_.isOpen() && !file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return FileResult::failure(action, path, file_.errorString());
    if (!file_.isSequential()) {
        // Latest first, so bytes written twice get their oldest contents back.
        for (auto it = journal_.rbegin(); it != journal_.rend(); ++it) {
            if (!file_.seek(it->first) || file_.write(it->second) != it->second.size())
                return FileResult::failure(action, path, file_.errorString());
        }
        if (file_.size() != sizeAtOpen_ && !file_.resize(sizeAtOpen_))
            return FileResult::failure(action, path, file_.errorString());
    }
    file_.close();
    opened_ = false;
    journal_.clear();
    return FileResult::success();
}

}  // namespace VdbFile
