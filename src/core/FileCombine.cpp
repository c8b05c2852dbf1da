// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileCombine.h"

#include "core/FilePath.h"
#include "core/VdbFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace FileCombine {

bool samePath(const QString& a, const QString& b) {
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    return sameFile(a, b);
}

bool sameFile(const QString& a, const QString& b) {
    const QString ca = FilePath::canonical(a);
    return !ca.isEmpty() && ca == FilePath::canonical(b);
}

bool sameFileOrPlace(const QString& a, const QString& b) {
    return sameFile(a, b) || QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

bool fileExists(const QString& path) {
    return FilePath::status(path).file && !QFileInfo(path).fileName().startsWith(QLatin1Char('.'));
}

FileResult readSource(const QString& path, QByteArray& bytes) {
    const FilePath::Status info = FilePath::status(path);
    if (!info.exists)
        return FileResult::failure(QStringLiteral("read"), path, QStringLiteral("The file does not exist."));
    if (info.folder)
        return FileResult::failure(QStringLiteral("read"), path, QStringLiteral("It is a folder, not a file."));
    // Opened by the bytes of its name, which Qt cannot always spell.
    const int fd = ::open(FilePath::encode(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FileResult::failure(QStringLiteral("read"), path, FileReason::system(errno));
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileResult::failure(QStringLiteral("read"), path, file.errorString());
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileResult::failure(QStringLiteral("read"), path, file.errorString());
    bytes = std::move(data);
    return FileResult::success();
}

FileResult writeCombined(const QString& target, const QByteArray& first, const QByteArray& second,
                         const FileDigest* expected) {
    return VdbFile::replaceAll(target, first + second, expected);
}

FileResult erase(const QString& path) {
    if (::unlink(FilePath::encode(path).constData()) != 0)
        return FileResult::failure(QStringLiteral("delete"), path, FileReason::system(errno));
    return FileResult::success();
}

}  // namespace FileCombine
