// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WholeFileWrite.h"

#include "core/FaultInjection.h"

#include <QFile>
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

namespace WholeFileWrite {

namespace {

using VdbFile::FaultInjection;
using VdbFile::Step;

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

}  // namespace

FileResult write(const QString& target, const QString& shown, const QByteArray& bytes, Commit commit,
                 const Actions& actions, int* createError) {
    const QFileInfo info(target);
    if (info.isDir())
        return FileResult::failure(actions.open, shown, FileReason::folder());
    if (info.exists() && !info.isFile())
        return FileResult::failure(actions.open, shown, FileReason::notOrdinary());
    const QByteArray targetName = QFile::encodeName(target);
    // A file the user made read-only is not replaced behind that.
    if (info.exists() && ::access(targetName.constData(), W_OK) != 0)
        return FileResult::failure(actions.open, shown, FileReason::system(errno));
    removeStaleTemporaries(target);
    QString reason;
    if (FaultInjection::strikes(Step::Open, reason))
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
            return FileResult::failure(actions.open, shown, FileReason::system(errno));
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
        return fail(FileReason::system(errno));

    qint64 partial = 0;
    if (FaultInjection::strikes(Step::Write, reason, &partial)) {
        writeFully(fd, bytes.constData(), std::clamp<qint64>(partial, 0, bytes.size()));
        return fail(reason);
    }
    if (const int error = writeFully(fd, bytes.constData(), bytes.size()))
        return fail(FileReason::system(error));
    if (FaultInjection::strikes(Step::Flush, reason))
        return fail(reason);
    if (::fsync(fd) != 0)
        return fail(FileReason::system(errno));
    if (FaultInjection::strikes(Step::Rename, reason))
        return fail(reason);
    if (commit == Commit::Replace) {
        if (::rename(temp.constData(), targetName.constData()) != 0)
            return fail(FileReason::system(errno));
    } else if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, targetName.constData(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST)
            return fail(QStringLiteral("A file of that name was made meanwhile; it was left as it is."));
        if (errno != EINVAL && errno != ENOSYS)
            return fail(FileReason::system(errno));
        // A file system without that rename: a hard link refuses an existing name just the same.
        if (::link(temp.constData(), targetName.constData()) != 0) {
            if (errno == EEXIST)
                return fail(QStringLiteral("A file of that name was made meanwhile; it was left as it is."));
            return fail(FileReason::system(errno));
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

}  // namespace WholeFileWrite
