// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/Streams.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Empty for an ordinary file, else what it is instead.
QString notOrdinary(mode_t mode) {
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a named pipe, not an ordinary file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not an ordinary file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not an ordinary file");
    return QStringLiteral("it is not an ordinary file");
}

QString readAllFrom(int fd, QByteArray& bytes) {
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            return {};
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return systemReason(errno);
        }
        bytes.append(buffer, got);
    }
}

QString outFailure;

}  // namespace

namespace Streams {

QString shown(const QString& path) {
    return path == QLatin1String("-") ? QStringLiteral("standard input") : QDir::toNativeSeparators(path);
}

QString readWhole(const QString& path, QByteArray& bytes) {
    if (path == QLatin1String("-"))
        return readAllFrom(STDIN_FILENO, bytes);
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return systemReason(errno);
    if (QString why = notOrdinary(st.st_mode); !why.isEmpty())
        return why;
    // Opened without waiting, and looked at again, in case a pipe took the file's place meanwhile.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    QString why;
    if (::fstat(fd, &st) != 0)
        why = systemReason(errno);
    else if (why = notOrdinary(st.st_mode); why.isEmpty()) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        why = readAllFrom(fd, bytes);
    }
    ::close(fd);
    return why;
}

QString notWritable(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return notOrdinary(st.st_mode);
}

void out(const QByteArray& bytes) {
    qsizetype done = 0;
    while (outFailure.isEmpty() && done < bytes.size()) {
        const ssize_t put = ::write(STDOUT_FILENO, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (put < 0) {
            if (errno != EINTR)
                outFailure = systemReason(errno);
            continue;
        }
        done += put;
    }
}

void out(const QString& text) {
    out(text.toUtf8());
}

QString failure() {
    return outFailure;
}

QString finish() {
    // A regular file or a device may report a late failure only when it is synced; a pipe or a
    // terminal takes nothing more.
    if (outFailure.isEmpty() && ::fsync(STDOUT_FILENO) != 0 && errno != EINVAL && errno != EROFS && errno != EBADF)
        outFailure = systemReason(errno);
    return outFailure;
}

void err(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<std::size_t>(utf8.size()), stderr);
}

}  // namespace Streams
