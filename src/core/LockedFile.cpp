// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LockedFile.h"

#include "core/FaultInjection.h"
#include "core/FilePath.h"

#include <cerrno>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Another copy holds the lock for the few milliseconds of a write; a lock held longer than this is
// another program's, and the write is refused rather than the window frozen.
std::chrono::milliseconds patience{3000};

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Takes the lock, waiting a while for another holder to let go. A file system without locks (some
// network ones) is written without.
bool takeLock(int fd) {
    const auto until = std::chrono::steady_clock::now() + patience;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP || errno == ENOSYS;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

}  // namespace

LockedFile::LockedFile(QString path, QString shown)
    : path_(std::move(path)), shown_(shown.isEmpty() ? path_ : std::move(shown)) {}

LockedFile::~LockedFile() {
    close();
}

void LockedFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

FileResult LockedFile::open() {
    close();
    const QByteArray native = FilePath::encode(path_);
    const QString action = QStringLiteral("open");
    for (int attempt = 0; attempt < 20; ++attempt) {
        struct stat st {};
        // Looked at before it is opened: opening a device or a pipe can itself do something.
        if (::stat(native.constData(), &st) != 0) {
            if (errno == ENOENT)
                return FileResult::of(FileResult::Kind::Missing,
                                      FileResult::failure(action, shown_, FileReason::system(errno)).message);
            return FileResult::failure(action, shown_, FileReason::system(errno));
        }
        if (S_ISDIR(st.st_mode))
            return FileResult::failure(action, shown_, FileReason::folder());
        if (!S_ISREG(st.st_mode))
            return FileResult::failure(action, shown_, FileReason::notOrdinary());
        const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        writable_ = true;
        fd_ = ::open(native.constData(), O_RDWR | flags);
        if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            writeError_ = errno;
            writable_ = false;
            fd_ = ::open(native.constData(), O_RDONLY | flags);
        }
        if (fd_ < 0) {
            const int error = errno;
            if (error == ENOENT)
                continue;  // gone between the look and the open: looked at again
            return FileResult::failure(action, shown_, FileReason::system(error));
        }
        if (::fstat(fd_, &status_) != 0 || !S_ISREG(status_.st_mode)) {
            close();
            return FileResult::failure(action, shown_, FileReason::notOrdinary());
        }
        if (!takeLock(fd_)) {
            close();
            return FileResult::of(
                FileResult::Kind::Refused,
                FileResult::failure(QStringLiteral("write to"), shown_,
                                    QStringLiteral("Another program holds a lock on it and is still writing it. "
                                                   "Nothing was written; try again in a moment."))
                    .message);
        }
        // Replaced while the lock was awaited: the file at the path now is the one to check and write.
        if (stillAtPath() && ::fstat(fd_, &status_) == 0)
            return FileResult::success();
        close();
    }
    return FileResult::failure(action, shown_, QStringLiteral("It keeps being replaced by another program."));
}

FileResult LockedFile::refresh() {
    if (::fstat(fd_, &status_) != 0)
        return FileResult::failure(QStringLiteral("read"), shown_, FileReason::system(errno));
    return FileResult::success();
}

bool LockedFile::stillAtPath() const {
    struct stat at {};
    return fd_ >= 0 && ::stat(FilePath::encode(path_).constData(), &at) == 0 && sameFile(at, status_);
}

FileResult LockedFile::readAll(QByteArray& bytes) const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return FileResult::failure(QStringLiteral("read"), shown_, FileReason::system(errno));
    QString reason;
    if (VdbFile::FaultInjection::strikes(VdbFile::Step::Check, reason))
        return FileResult::failure(QStringLiteral("read"), shown_, reason);
    QByteArray out(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == out.size())
            out.resize(out.size() + 4096);  // grown since: read to its end
        const ssize_t n = ::pread(fd_, out.data() + got, static_cast<std::size_t>(out.size() - got), got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return FileResult::failure(QStringLiteral("read"), shown_, FileReason::system(errno));
        }
        if (n == 0)
            break;
        got += n;
    }
    out.truncate(static_cast<qsizetype>(got));
    bytes = std::move(out);
    return FileResult::success();
}

FileCheck::Result LockedFile::compare(const FileDigest& known) const {
    return FileCheck::compare(fd_, known);
}

LockedFile::PatienceForTests::PatienceForTests(std::chrono::milliseconds wait) : before_(patience) {
    patience = wait;
}

LockedFile::PatienceForTests::~PatienceForTests() {
    patience = before_;
}
