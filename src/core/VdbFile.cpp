// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/VdbFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kRecord = static_cast<qint64>(VocabRecord::Size);

VdbFile::FaultInjection* activeFault = nullptr;

QString folderReason() {
    return QStringLiteral("It is a folder, not a file.");
}

QString notOrdinaryReason() {
    return QStringLiteral("It is not an ordinary file.");
}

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
        return FileResult::failure(QStringLiteral("open"), path, folderReason());
    if (file.open(QIODevice::ReadWrite))
        return FileResult::success();
    if (!needWrite && file.exists() && file.open(QIODevice::ReadOnly))
        return FileResult::success();
    return FileResult::failure(QStringLiteral("open"), path, file.errorString());
}

QString systemReason(int error) {
    return qt_error_string(error);
}

// The temporary file of a whole-file write is ".NAME.tmp." and six letters or digits, as mkostemp
// makes them: hidden, and told apart from anything a user would name a file.
constexpr int kTempSuffix = 6;
constexpr char kTempMark[] = ".tmp.";

QByteArray temporaryPrefix(const QByteArray& name) {
    return '.' + name + kTempMark;
}

bool isOurTemporaryName(const char* entry, const QByteArray& name) {
    const QByteArray prefix = temporaryPrefix(name);
    const std::size_t length = std::strlen(entry);
    const std::size_t fixed = static_cast<std::size_t>(prefix.size());
    if (length != fixed + kTempSuffix || std::memcmp(entry, prefix.constData(), fixed) != 0)
        return false;
    for (std::size_t i = fixed; i < length; ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// What a whole-file write does at its end.
enum class Commit {
    Replace,    // renames the temporary file over the file
    CreateNew,  // gives it the file's name only while no file has that name
};

struct Actions {
    QString open;   // the step that makes the temporary file
    QString write;  // every later step
};

int writeFully(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<std::size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= n;
    }
    return 0;
}

// The permissions a new file gets: what open() would give it under the current umask.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes `bytes` into a hidden temporary file beside `target` (a path that is no link), flushes it to
// the disk and renames it into place. Until the rename the file is untouched; after a failure no
// temporary file is left. `shown` is the path the messages name.
FileResult writeWhole(const QString& target, const QString& shown, const QByteArray& bytes, Commit commit,
                      const Actions& actions, int* createError = nullptr) {
    const QFileInfo info(target);
    if (info.isDir())
        return FileResult::failure(actions.open, shown, folderReason());
    if (info.exists() && !info.isFile())
        return FileResult::failure(actions.open, shown, notOrdinaryReason());
    const QByteArray targetName = QFile::encodeName(target);
    // A file the user made read-only is not replaced behind that.
    if (info.exists() && ::access(targetName.constData(), W_OK) != 0)
        return FileResult::failure(actions.open, shown, systemReason(errno));
    VdbFile::removeStaleTemporaries(target);
    QString reason;
    if (VdbFile::FaultInjection::strikes(VdbFile::Step::Open, reason))
        return FileResult::failure(actions.open, shown, reason);

    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray pattern =
        folder + '/' + temporaryPrefix(QFile::encodeName(info.fileName())) + QByteArray(kTempSuffix, 'X');
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0;; ++attempt) {
        temp = pattern;
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) {
            if (createError)
                *createError = errno;
            return FileResult::failure(actions.open, shown, systemReason(errno));
        }
        // Held until the end, so that another write's clean-up never takes this file for a stale one.
        ::flock(fd, LOCK_EX);
        // In the instant before the lock, another copy's clean-up may have removed it: make another.
        struct stat made {};
        if (::fstat(fd, &made) != 0 || made.st_nlink > 0 || attempt == 2)
            break;
        ::close(fd);
    }
    auto fail = [&](const QString& why) {
        ::unlink(temp.constData());
        ::close(fd);
        return FileResult::failure(actions.write, shown, why);
    };
    // The file keeps its permissions; a new one gets those of any new file.
    struct stat old {};
    const mode_t mode = ::stat(targetName.constData(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    if (::fchmod(fd, mode) != 0)
        return fail(systemReason(errno));

    qint64 partial = 0;
    if (VdbFile::FaultInjection::strikes(VdbFile::Step::Write, reason, &partial)) {
        writeFully(fd, bytes.constData(), std::clamp<qint64>(partial, 0, bytes.size()));
        return fail(reason);
    }
    if (const int error = writeFully(fd, bytes.constData(), bytes.size()))
        return fail(systemReason(error));
    if (VdbFile::FaultInjection::strikes(VdbFile::Step::Flush, reason))
        return fail(reason);
    if (::fsync(fd) != 0)
        return fail(systemReason(errno));
    if (VdbFile::FaultInjection::strikes(VdbFile::Step::Rename, reason))
        return fail(reason);
    if (commit == Commit::Replace) {
        if (::rename(temp.constData(), targetName.constData()) != 0)
            return fail(systemReason(errno));
    } else if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, targetName.constData(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST)
            return fail(QStringLiteral("A file of that name was made meanwhile; it was left as it is."));
        if (errno != EINVAL && errno != ENOSYS)
            return fail(systemReason(errno));
        // A file system without that rename: a hard link refuses an existing name just the same.
        if (::link(temp.constData(), targetName.constData()) != 0) {
            if (errno == EEXIST)
                return fail(QStringLiteral("A file of that name was made meanwhile; it was left as it is."));
            return fail(systemReason(errno));
        }
        ::unlink(temp.constData());
    }
    ::close(fd);
    // The new name lasts through a power cut only once the folder is on the disk too.
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return FileResult::success();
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
    removeStaleTemporaries(path);
    if (FileResult r = openFile(file, false); !r)
        return r;
    if (file.isSequential())
        return FileResult::failure(QStringLiteral("read"), path, notOrdinaryReason());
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
    return writeWhole(linkTarget(path), path, bytes, Commit::Replace, {write, write});
}

FileResult createAll(const QString& path, const QByteArray& bytes) {
    return writeWhole(linkTarget(path), path, bytes, Commit::CreateNew,
                      {QStringLiteral("open"), QStringLiteral("write to")});
}

FileResult appendRecords(const QString& path, std::span<const VocabRecord> records, const VocabRecord& header) {
    const QString target = linkTarget(path);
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
        FileResult r = writeWhole(target, path, bytes, Commit::Replace,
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

QString linkTarget(const QString& path) {
    QString p = path;
    // As many links as the system follows itself.
    for (int i = 0; i < 40; ++i) {
        const QFileInfo info(p);
        if (!info.isSymLink())
            return p;
        p = info.symLinkTarget();
    }
    return p;
}

void removeStaleTemporaries(const QString& path) {
    const QFileInfo info(linkTarget(path));
    const QByteArray name = QFile::encodeName(info.fileName());
    if (name.isEmpty())
        return;
    const int dir = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    DIR* entries = ::fdopendir(dir);
    if (!entries) {
        ::close(dir);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (!isOurTemporaryName(entry->d_name, name))
            continue;
        const int fd = ::openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // A write still running holds its lock; a killed one holds none.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dir, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(entries);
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
        return FileResult::failure(QStringLiteral("open"), path, folderReason());
    if (!opened_)
        removeStaleTemporaries(path);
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

// FaultInjection

FaultInjection::FaultInjection(Step step, QString reason) : step_(step), reason_(std::move(reason)) {
    Q_ASSERT(!activeFault);
    activeFault = this;
}

FaultInjection::~FaultInjection() {
    activeFault = nullptr;
}

bool FaultInjection::strikes(Step step, QString& reason, qint64* shortWrite) {
    FaultInjection* f = activeFault;
    if (Q_LIKELY(!f) || f->step_ != step)
        return false;
    ++f->reached_;
    if (f->reached_ <= f->passes_ || (f->failures_ >= 0 && f->failed_ >= f->failures_))
        return false;
    ++f->failed_;
    reason = f->reason_;
    if (shortWrite)
        *shortWrite = f->shortWrite_;
    return true;
}

}  // namespace VdbFile
