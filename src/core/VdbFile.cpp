// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/VdbFile.h"

#include "core/FaultInjection.h"
#include "core/FileDigest.h"
#include "core/FilePath.h"
#include "core/LockedFile.h"
#include "core/WholeFileWrite.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kRecord = static_cast<qint64>(VocabRecord::Size);

// Why a write or flush failed. A write the system stopped part way (a full disk) leaves Qt without
// a reason, only "Unknown error": the system's own, `error` (errno just after the step), says it.
QString stepReason(const QFileDevice& file, int error) {
    if (error != 0 && (file.error() == QFileDevice::NoError || file.errorString() == QLatin1String("Unknown error")))
        return QString::fromLocal8Bit(std::strerror(error));
    return file.errorString();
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

// Opens a file to be read whole, after clearing what a killed write left beside it; a missing file is
// made, empty. A device such as /dev/zero would never reach its end, and a pipe may never send one:
// only an ordinary file is read.
FileResult openWhole(const QString& path, int& fd) {
    WholeFileWrite::removeStaleTemporary(path);
    const QByteArray native = FilePath::encode(path);
    struct stat st {};
    const bool exists = ::stat(native.constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return FileResult::failure(QStringLiteral("open"), path, FileReason::folder());
    if (exists && !S_ISREG(st.st_mode))
        return FileResult::failure(QStringLiteral("read"), path, FileReason::notOrdinary());
    fd = ::open(native.constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0 && exists)
        fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return FileResult::failure(QStringLiteral("open"), path, FileReason::system(errno));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileResult::failure(QStringLiteral("read"), path, FileReason::notOrdinary());
    }
    return FileResult::success();
}

// Reads on from `at` into `buffer` up to `capacity`; the count read, or -1 with errno.
qint64 readOn(int fd, char* buffer, qint64 capacity, qint64 at) {
    qint64 got = 0;
    while (got < capacity) {
        const ssize_t n =
            ::pread(fd, buffer + got, static_cast<std::size_t>(capacity - got), static_cast<off_t>(at + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

}  // namespace

FileResult readAll(const QString& path, QByteArray& bytes) {
    int fd = -1;
    if (FileResult r = openWhole(path, fd); !r)
        return r;
    struct stat st {};
    ::fstat(fd, &st);
    QByteArray data(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        const qint64 n = readOn(fd, data.data() + got, data.size() - got, got);
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return FileResult::failure(QStringLiteral("read"), path, FileReason::system(error));
        }
        got += n;
        if (got < data.size())
            break;
        // Grown since: read to its end.
        char more[4096];
        const qint64 extra = readOn(fd, more, sizeof more, got);
        if (extra <= 0)
            break;
        data.append(more, static_cast<qsizetype>(extra));
        got += extra;
    }
    ::close(fd);
    data.truncate(static_cast<qsizetype>(got));
    bytes = std::move(data);
    return FileResult::success();
}

FileResult readInto(const QString& path, char* buffer, qint64 capacity, qint64& length) {
    int fd = -1;
    if (FileResult r = openWhole(path, fd); !r)
        return r;
    length = readOn(fd, buffer, capacity, 0);
    // What lies past the buffer is only counted, and only as far as a record beyond it.
    char rest[2 * kRecord];
    while (length >= 0 && length >= capacity && length <= capacity + kRecord) {
        const qint64 got = readOn(fd, rest, sizeof rest, length);
        if (got <= 0) {
            if (got < 0)
                length = -1;
            break;
        }
        length += got;
    }
    const int error = errno;
    ::close(fd);
    if (length < 0) {
        length = 0;
        return FileResult::failure(QStringLiteral("read"), path, FileReason::system(error));
    }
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

namespace {

// Opens and locks a file that is there, and reads it whole for a rewrite: one that no longer holds
// what `expected` says, and one ending in a part record, are left alone.
FileResult openAndRead(LockedFile& file, const FileDigest* expected, QByteArray& bytes) {
    const QString& path = file.shownPath();
    if (FileResult r = file.open(); !r)
        return r;
    if (FileResult r = file.readAll(bytes); !r)
        return r;
    if (expected && FileCheck::compare(bytes, *expected).verdict != FileCheck::Verdict::Same)
        return FileResult::changed(path);
    if (!FileCheck::wholeRecords(bytes.size()))
        return FileResult::of(FileResult::Kind::Refused, FileCheck::partRecordRefusal(path, bytes.size()));
    return FileResult::success();
}

}  // namespace

FileResult append(const QString& path, const FileDigest* expected, const AppendBytes& make, qint64* at) {
    WholeFileWrite::removeStaleTemporary(path);
    LockedFile file(WholeFileWrite::linkTarget(path), path);
    if (FileResult r = file.open(); !r)
        return r;
    QString reason;
    if (FaultInjection::strikes(Step::Open, reason))
        return FileResult::failure(QStringLiteral("open"), path, reason);
    if (!file.writable())
        return FileResult::failure(QStringLiteral("open"), path, FileReason::system(file.writeError()));
    if (expected) {
        const FileCheck::Result check = file.compare(*expected);
        if (check.verdict == FileCheck::Verdict::NotReadable)
            return FileResult::failure(QStringLiteral("read"), path, check.reason);
        if (check.verdict != FileCheck::Verdict::Same)
            return FileResult::changed(path);
    }
    if (FileResult r = file.refresh(); !r)
        return r;
    const qint64 length = file.status().st_size;
    if (!FileCheck::wholeRecords(length))
        return FileResult::of(FileResult::Kind::Refused, FileCheck::partRecordRefusal(path, length));
    QByteArray bytes;
    if (FileResult r = make(length, bytes); !r)
        return r;
    const int fd = file.fd();
    // At the true end, even where another program wrote since the check.
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_APPEND) != 0)
        return FileResult::failure(QStringLiteral("write to"), path, FileReason::system(errno));
    FaultInjection::strikes(Step::Commit, reason);
    const QString action = QStringLiteral("write to");
    qint64 written = 0;
    qint64 landed = -1;
    // Takes back what this call wrote, while it is still the file's last bytes.
    auto undo = [&](const FileResult& failure) {
        if (written == 0)
            return failure;
        struct stat st {};
        QByteArray last(static_cast<qsizetype>(written), Qt::Uninitialized);
        const bool ours = ::fstat(fd, &st) == 0 && landed >= 0 && st.st_size == landed + written &&
                          readOn(fd, last.data(), written, landed) == written &&
                          std::memcmp(last.constData(), bytes.constData(), static_cast<std::size_t>(written)) == 0;
        if (ours && ::ftruncate(fd, static_cast<off_t>(landed)) == 0) {
            ::fdatasync(fd);
            return failure;
        }
        FileResult r = failure;
        r.message += QStringLiteral("\nWhat was written could not be taken back: another program wrote after it.");
        return r;
    };
    auto writeSome = [&](qint64 count) -> int {
        while (written < count) {
            const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<std::size_t>(count - written));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            written += n;
            landed = static_cast<qint64>(::lseek(fd, 0, SEEK_CUR)) - written;
        }
        return 0;
    };
    qint64 partial = 0;
    if (FaultInjection::strikes(Step::Write, reason, &partial)) {
        writeSome(std::clamp<qint64>(partial, 0, bytes.size()));
        return undo(FileResult::failure(action, path, reason));
    }
    if (const int error = writeSome(bytes.size()))
        return undo(FileResult::failure(action, path, FileReason::system(error)));
    if (FaultInjection::strikes(Step::Flush, reason))
        return undo(FileResult::failure(action, path, reason));
    if (::fdatasync(fd) != 0)
        return undo(FileResult::failure(action, path, FileReason::system(errno)));
    // Read back: the bytes went where the check left the end, right after the last record it saw, and
    // it is still the file at the path. (What another program appends after them is its own.)
    QByteArray back(static_cast<qsizetype>(std::min(length, kRecord) + bytes.size()), Qt::Uninitialized);
    const qint64 from = length - std::min(length, kRecord);
    bool same = landed == length && readOn(fd, back.data(), back.size(), from) == back.size() && back.endsWith(bytes);
    if (same && expected && length > 0)
        same = FileDigest::ofRecord(back.constData(), static_cast<std::size_t>(kRecord)) == expected->records().back();
    if (!file.stillAtPath()) {
        if (!FilePath::status(path).exists)
            return FileResult::missing(path);
        return FileResult::raced(path);
    }
    if (!same) {
        return undo(FileResult::raced(path));
    }
    if (at)
        *at = landed;
    return FileResult::success();
}

FileResult writeRecord(const QString& path, qint64 n, const VocabRecord& record, Missing missing,
                       const FileDigest* expected) {
    const VocabRecord::Bytes raw = record.bytes();
    const qint64 offset = (n - 1) * kRecord;
    const FilePath::Status there = FilePath::status(path);
    if (!there.exists && !there.folder && missing == Missing::Create && !expected) {
        QByteArray image(static_cast<qsizetype>(offset), '\0');
        image.append(raw.data(), kRecord);
        return WholeFileWrite::write(
            {path, WholeFileWrite::Commit::CreateNew, {QStringLiteral("open"), QStringLiteral("write to")}}, image);
    }
    if (there.file && offset < there.size) {
        // Over a record: the file as it is read under the lock, that record changed, written whole.
        LockedFile file(WholeFileWrite::linkTarget(path), path);
        QByteArray bytes;
        if (FileResult r = openAndRead(file, expected, bytes); !r)
            return r;
        if (offset + kRecord > bytes.size())
            return FileResult::changed(path);
        std::memcpy(bytes.data() + offset, raw.data(), kRecord);
        const QString write = QStringLiteral("write to");
        return WholeFileWrite::write({path, WholeFileWrite::Commit::Replace, {write, write}, expected, &file}, bytes);
    }
    return append(path, expected, [&](qint64 length, QByteArray& bytes) {
        if (length > offset)
            return FileResult::changed(path);
        bytes = QByteArray(static_cast<qsizetype>(offset - length), '\0');
        bytes.append(raw.data(), kRecord);
        return FileResult::success();
    });
}

FileResult replaceAll(const QString& path, const QByteArray& bytes, const FileDigest* expected) {
    const QString write = QStringLiteral("write");
    return WholeFileWrite::write({path, WholeFileWrite::Commit::Replace, {write, write}, expected}, bytes);
}

FileResult createAll(const QString& path, const QByteArray& bytes) {
    return WholeFileWrite::write(
        {path, WholeFileWrite::Commit::CreateNew, {QStringLiteral("open"), QStringLiteral("write to")}}, bytes);
}

FileResult appendRecords(const QString& path, std::span<const VocabRecord> records, const VocabRecord& header,
                         const FileDigest* expected) {
    const QString target = WholeFileWrite::linkTarget(path);
    // The records go where record writes would put them: after the whole records, the header first
    // where there is none.
    auto withRecords = [&](QByteArray bytes) {
        if (roundedRecords(bytes.size()) == 0)
            bytes = imageOf(std::span(&header, 1));
        return bytes + imageOf(records);
    };
    // Read again and written again when another program appends in the instant of the write.
    for (int attempt = 0;; ++attempt) {
        const bool last = attempt == 2;
        const FilePath::Status there = FilePath::status(target);
        if (!there.exists && !there.folder) {
            if (expected)
                return FileResult::missing(path);
            const FileResult r = createAll(path, withRecords({}));
            if (!r && r.kind == FileResult::Kind::Failed && !last && FilePath::status(target).exists)
                continue;  // made meanwhile: appended to after all
            return r;
        }
        LockedFile file(target, path);
        QByteArray bytes;
        if (FileResult r = openAndRead(file, expected, bytes); !r) {
            if (r.kind == FileResult::Kind::Missing && !last && !expected)
                continue;
            return r;
        }
        // Without an expectation, what must still be there at the last moment is what was just read.
        const FileDigest read = expected ? FileDigest() : FileDigest::of(bytes.constData(), bytes.size());
        int createError = 0;
        FileResult r = WholeFileWrite::write({path,
                                              WholeFileWrite::Commit::Replace,
                                              {QStringLiteral("open"), QStringLiteral("write to")},
                                              expected ? expected : &read,
                                              &file,
                                              &createError},
                                             withRecords(bytes));
        if (!r && !expected && !last && (r.kind == FileResult::Kind::Raced || r.kind == FileResult::Kind::Changed))
            continue;
        // A folder that takes no new file, holding a file that can be written: appended to in place,
        // in one write, undone on failure.
        if (r || (createError != EACCES && createError != EPERM) || !file.writable())
            return r;
        file.close();
        return append(path, expected ? expected : &read, [&](qint64 length, QByteArray& out) {
            out = length == 0 ? withRecords({}) : imageOf(records);
            return FileResult::success();
        });
    }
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
        WholeFileWrite::removeStaleTemporary(path);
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
    FaultInjection::strikes(Step::Commit, reason);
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
