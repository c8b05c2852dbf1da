// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WholeFileWrite.h"

#include "core/FaultInjection.h"
#include "core/FileDigest.h"
#include "core/FilePath.h"
#include "core/LockedFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFileWrite {

namespace {

using VdbFile::FaultInjection;
using VdbFile::Step;

// ".NAME.palabrix-tmp": hidden, and told apart from anything a user or another program would name a file.
constexpr char kTempSuffix[] = ".palabrix-tmp";

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A descriptor closed when it goes.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    void reset(int f = -1) {
        if (fd >= 0)
            ::close(fd);
        fd = f;
    }
    explicit operator bool() const { return fd >= 0; }
};

int writeFullyAt(int fd, const char* data, qint64 size, qint64 at) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, static_cast<std::size_t>(size), static_cast<off_t>(at));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= n;
        at += n;
    }
    return 0;
}

// Whether the file at `fd` holds `bytes`, byte for byte.
bool holds(int fd, const QByteArray& bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size != bytes.size())
        return false;
    char buffer[65536];
    for (qint64 at = 0; at < bytes.size();) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || at + n > bytes.size() || std::memcmp(buffer, bytes.constData() + at, static_cast<std::size_t>(n)))
            return false;
        at += n;
    }
    return true;
}

// The permissions a new file gets: what open() would give it under the current umask.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

long nameMaxOf(int dir) {
    const long n = ::fpathconf(dir, _PC_NAME_MAX);
    return n > 0 ? n : 255;
}

// Removes the temporary file `name` in `dir` when it is what a killed write left: an ordinary file,
// ours (or root's to clear), that no running write holds.
void removeStaleAt(int dir, const QByteArray& name) {
    Fd fd(::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd)
        return;
    struct stat st {};
    struct stat at {};
    const uid_t me = ::geteuid();
    if (::fstat(fd.fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_uid == me || me == 0) &&
        ::flock(fd.fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dir, name.constData(), &at, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameFile(at, st))
        ::unlinkat(dir, name.constData(), 0);
}

// The names a file's temporary file may have: the first, and a few more for when something that is
// no stale temporary file stands in its place (a folder, another running write's).
constexpr int kTempNames = 4;
QByteArray temporaryName(const QByteArray& name, long nameMax, int k) {
    if (k == 0)
        return WholeFileWrite::temporaryName(name, nameMax);
    const QByteArray more = '-' + QByteArray::number(k + 1);
    return WholeFileWrite::temporaryName(name, nameMax - more.size()) + more;
}

// Makes the temporary file, locked for as long as the write lasts so that no other copy's clean-up
// takes it for a stale one; `name` receives its name.
int makeTemporary(int dir, const QByteArray& of, long nameMax, QByteArray& name, mode_t mode, int& error) {
    for (int attempt = 0; attempt < 3 * kTempNames; ++attempt) {
        name = temporaryName(of, nameMax, attempt % kTempNames);
        removeStaleAt(dir, name);
        const int fd = ::openat(dir, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            error = errno;
            if (error != EEXIST)
                return -1;
            continue;  // taken: the next name
        }
        struct stat mine {};
        struct stat there {};
        // In the instant before the lock, another copy's clean-up may have taken it: made again.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &mine) == 0 && mine.st_nlink > 0 &&
            ::fstatat(dir, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(mine, there))
            return fd;
        ::close(fd);
    }
    error = EEXIST;
    return -1;
}

QString made() {
    return QStringLiteral("A file of that name was made meanwhile; it was left as it is.");
}

FileResult flushFailed(const QString& shown, const QString& reason) {
    return FileResult::of(FileResult::Kind::Unflushed,
                          FileResult::failure(QStringLiteral("flush the folder of"), shown, reason).message +
                              QStringLiteral("\nThe file holds the change, but the disk did not confirm that it is "
                                             "kept: it may be lost if the power fails."));
}

// The target's check: whether it still holds what it must.
std::optional<FileResult> check(const LockedFile& held, const QString& shown, const FileDigest* expected) {
    if (!expected)
        return std::nullopt;
    const FileCheck::Result r = held.compare(*expected);
    switch (r.verdict) {
        case FileCheck::Verdict::Same:
            return std::nullopt;
        case FileCheck::Verdict::NotReadable:
            return FileResult::failure(QStringLiteral("read"), shown, r.reason);
        case FileCheck::Verdict::Missing:
        case FileCheck::Verdict::Changed:
            break;
    }
    return FileResult::changed(shown);
}

// Writes `bytes` over the file held, where it stands: only what differs, then its length, flushed and
// read back. A failure puts back the old bytes. Not safe from a kill part way.
FileResult writeInPlace(LockedFile& held, const QString& shown, const QByteArray& bytes, const FileDigest* expected,
                        const Actions& actions) {
    if (!held.writable())
        return FileResult::failure(actions.open, shown, FileReason::system(EACCES));
    QByteArray old;
    if (FileResult r = held.readAll(old); !r)
        return r;
    if (expected && FileCheck::compare(old, *expected).verdict != FileCheck::Verdict::Same)
        return FileResult::changed(shown);
    const qint64 common = std::min(old.size(), bytes.size());
    qint64 from = 0;
    while (from < common && old[from] == bytes[from]) ++from;
    const int fd = held.fd();
    QString reason;
    FaultInjection::strikes(Step::Commit, reason);
    auto undo = [&](const QString& why) {
        const bool back = writeFullyAt(fd, old.constData() + from, old.size() - from, from) == 0 &&
                          ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 && ::fdatasync(fd) == 0;
        FileResult r = FileResult::failure(actions.write, shown, why);
        if (!back)
            r.message += QStringLiteral("\nThe file could not be put back as it was: ") + FileReason::system(errno);
        return r;
    };
    qint64 partial = 0;
    if (FaultInjection::strikes(Step::Write, reason, &partial)) {
        writeFullyAt(fd, bytes.constData() + from, std::clamp<qint64>(partial, 0, bytes.size() - from), from);
        return undo(reason);
    }
    if (const int error = writeFullyAt(fd, bytes.constData() + from, bytes.size() - from, from))
        return undo(FileReason::system(error));
    if (bytes.size() < old.size() && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        return undo(FileReason::system(errno));
    if (FaultInjection::strikes(Step::Flush, reason))
        return undo(reason);
    if (::fdatasync(fd) != 0)
        return undo(FileReason::system(errno));
    if (!holds(fd, bytes) || !held.stillAtPath())
        return FileResult::raced(shown);
    return FileResult::success();
}

}  // namespace

QByteArray temporaryName(const QByteArray& name, long nameMax) {
    const QByteArray suffix(kTempSuffix);
    const QByteArray whole = '.' + name + suffix;
    if (whole.size() <= nameMax)
        return whole;
    // Too long to take the mark: the name cut, with a digest of the whole of it, so that two long names
    // that begin alike get temporary files of their own.
    std::uint32_t h = 2166136261u;
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    char digest[10];
    std::snprintf(digest, sizeof digest, "~%08x", h);
    const qsizetype keep = std::max<qsizetype>(1, nameMax - 1 - 9 - suffix.size());
    return '.' + name.left(keep) + digest + suffix;
}

FileResult write(const Target& t, const QByteArray& bytes) {
    const QString& shown = t.path;
    const Actions& actions = t.actions;
    const QByteArray native = FilePath::encode(linkTarget(t.path));
    const QByteArray name = FilePath::nameOf(native);
    Fd dir(::open(FilePath::folderOf(native).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) {
        // The folder gone, and with it a file that was to be there.
        if (errno == ENOENT && t.expected)
            return FileResult::missing(shown);
        return FileResult::failure(actions.open, shown, FileReason::system(errno));
    }
    struct stat old {};
    bool exists = ::fstatat(dir.fd, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return FileResult::failure(actions.open, shown, FileReason::folder());
    if (exists && !S_ISREG(old.st_mode))
        return FileResult::failure(actions.open, shown, FileReason::notOrdinary());
    if (exists && t.commit == Commit::CreateNew)
        return FileResult::failure(actions.open, shown, made());
    // A file the user made read-only is not replaced behind that.
    if (exists && ::faccessat(dir.fd, name.constData(), W_OK, AT_EACCESS) != 0)
        return FileResult::failure(actions.open, shown, FileReason::system(errno));

    // The file is held, locked, from its first check to the commit.
    LockedFile own(FilePath::decode(native), shown);
    LockedFile* held = t.locked;
    if (exists && !held) {
        if (FileResult r = own.open(); !r) {
            if (r.kind != FileResult::Kind::Missing || t.expected)
                return r;
            exists = false;  // gone meanwhile: made new
        } else {
            held = &own;
        }
    }
    if (t.expected && !held)
        return FileResult::missing(shown);
    if (held) {
        old = held->status();
        // A file the caller locked it has read and checked through this descriptor already; the check
        // at the last moment below, or writeInPlace's own, looks again.
        if (held != t.locked)
            if (auto r = check(*held, shown, t.expected))
                return *r;
        if (old.st_nlink > 1)
            return writeInPlace(*held, shown, bytes, t.expected, actions);
    }

    QByteArray temp;
    QString reason;
    if (FaultInjection::strikes(Step::Open, reason))
        return FileResult::failure(actions.open, shown, reason);
    int error = 0;
    Fd fd(makeTemporary(dir.fd, name, nameMaxOf(dir.fd), temp, 0600, error));
    if (!fd) {
        if (t.createError)
            *t.createError = error;
        return FileResult::failure(actions.open, shown, FileReason::system(error));
    }
    auto removeTemporary = [&] {
        struct stat mine {};
        struct stat there {};
        if (::fstat(fd.fd, &mine) == 0 && ::fstatat(dir.fd, temp.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(mine, there))
            ::unlinkat(dir.fd, temp.constData(), 0);
        fd.reset();
    };
    auto fail = [&](const QString& why) {
        removeTemporary();
        return FileResult::failure(actions.write, shown, why);
    };
    // The file keeps its owner, group and permissions; one whose owner this user cannot give to a new
    // file is written in place. A new one gets what any new file gets.
    if (held) {
        struct stat mine {};
        if (::fstat(fd.fd, &mine) != 0)
            return fail(FileReason::system(errno));
        if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) && ::fchown(fd.fd, old.st_uid, old.st_gid) != 0) {
            removeTemporary();
            return writeInPlace(*held, shown, bytes, t.expected, actions);
        }
    }
    if (::fchmod(fd.fd, held ? (old.st_mode & 07777) : newFileMode()) != 0)
        return fail(FileReason::system(errno));

    qint64 partial = 0;
    if (FaultInjection::strikes(Step::Write, reason, &partial)) {
        writeFullyAt(fd.fd, bytes.constData(), std::clamp<qint64>(partial, 0, bytes.size()), 0);
        return fail(reason);
    }
    if (const int e = writeFullyAt(fd.fd, bytes.constData(), bytes.size(), 0))
        return fail(FileReason::system(e));
    if (FaultInjection::strikes(Step::Flush, reason))
        return fail(reason);
    if (::fsync(fd.fd) != 0)
        return fail(FileReason::system(errno));

    // The last moment: the file still holds what it must, and is still the one at the path.
    if (held) {
        if (auto r = check(*held, shown, t.expected)) {
            removeTemporary();
            return *r;
        }
        if (t.expected && !held->stillAtPath()) {
            removeTemporary();
            return FileResult::raced(shown);
        }
    }
    if (FaultInjection::strikes(Step::Rename, reason))
        return fail(reason);
    FaultInjection::strikes(Step::Commit, reason);

    bool committed = false;
    if (held) {
        if (::renameat2(dir.fd, temp.constData(), dir.fd, name.constData(), RENAME_EXCHANGE) == 0) {
            // What went aside must be the file held, as it was checked; else it goes back.
            struct stat aside {};
            const bool same = ::fstatat(dir.fd, temp.constData(), &aside, AT_SYMLINK_NOFOLLOW) == 0 &&
                              sameFile(aside, old) && !check(*held, shown, t.expected);
            if (!same) {
                if (::renameat2(dir.fd, temp.constData(), dir.fd, name.constData(), RENAME_EXCHANGE) == 0)
                    removeTemporary();
                return FileResult::raced(shown);
            }
            ::unlinkat(dir.fd, temp.constData(), 0);
            committed = true;
        } else if (errno == ENOENT) {
            // Removed in that instant.
            if (t.expected) {
                removeTemporary();
                return FileResult::missing(shown);
            }
        } else if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            return fail(FileReason::system(errno));
        } else {
            // A file system that cannot swap two names: a rename, then the file that went read back
            // through the descriptor held. Changed in that instant, it is written back.
            if (::renameat(dir.fd, temp.constData(), dir.fd, name.constData()) != 0)
                return fail(FileReason::system(errno));
            if (check(*held, shown, t.expected)) {
                QByteArray theirs;
                if (held->readAll(theirs))
                    write({t.path, Commit::Replace, actions}, theirs);
                return FileResult::raced(shown);
            }
            committed = true;
        }
    }
    if (!committed) {
        if (::renameat2(dir.fd, temp.constData(), dir.fd, name.constData(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST && t.commit == Commit::CreateNew)
                return fail(made());
            if (errno == EEXIST || errno == EINVAL || errno == ENOSYS) {
                // Made in that instant, where a replace was asked for; or a file system without that
                // rename, where a hard link refuses an existing name just the same.
                if (t.commit == Commit::Replace) {
                    if (::renameat(dir.fd, temp.constData(), dir.fd, name.constData()) != 0)
                        return fail(FileReason::system(errno));
                } else if (::linkat(dir.fd, temp.constData(), dir.fd, name.constData(), 0) != 0) {
                    return fail(errno == EEXIST ? made() : FileReason::system(errno));
                } else {
                    ::unlinkat(dir.fd, temp.constData(), 0);
                }
            } else {
                return fail(FileReason::system(errno));
            }
        }
    }
    // What another program does to the new file from here on is its own change after this one, which
    // the next check sees.
    fd.reset();
    // The new name lasts through a power cut only once the folder is on the disk too.
    if (FaultInjection::strikes(Step::FolderFlush, reason))
        return flushFailed(shown, reason);
    if (::fsync(dir.fd) != 0)
        return flushFailed(shown, FileReason::system(errno));
    return FileResult::success();
}

QString linkTarget(const QString& path) {
    QString p = path;
    // As many links as the system follows itself.
    for (int i = 0; i < 40; ++i) {
        const QByteArray native = FilePath::encode(p);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        QByteArray to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(native.constData(), to.data(), static_cast<std::size_t>(to.size()));
        if (n <= 0)
            return p;
        to.truncate(n);
        p = FilePath::decode(to.startsWith('/') ? to : FilePath::folderOf(native) + '/' + to);
    }
    return p;
}

void removeStaleTemporary(const QString& path) {
    const QByteArray native = FilePath::encode(linkTarget(path));
    const QByteArray name = FilePath::nameOf(native);
    if (name.isEmpty())
        return;
    Fd dir(::open(FilePath::folderOf(native).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return;
    for (int k = 0; k < kTempNames; ++k) removeStaleAt(dir.fd, temporaryName(name, nameMaxOf(dir.fd), k));
}

}  // namespace WholeFileWrite
