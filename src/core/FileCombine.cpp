// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileCombine.h"

#include "core/FilePath.h"
#include "core/VdbFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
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
        return FileResult::failure(QStringLiteral("read"), path, FileReason::folder());
    // Opened by the bytes of its name, which Qt cannot always spell.
    const int fd = ::open(FilePath::encode(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FileResult::failure(QStringLiteral("read"), path, FileReason::system(errno));
    // What it is now, not when it was chosen: a device put in its place meanwhile reads without end.
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        const QString why = known ? FileReason::notOrdinary() : FileReason::system(errno);
        ::close(fd);
        return FileResult::failure(QStringLiteral("read"), path, why);
    }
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

namespace {

// The home Trash, made where it is missing. Qt makes the trash folders within it but not the data
// folder that holds it, and without that folder it "moves to the Trash" into the working folder.
bool homeTrashReady() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return !data.isEmpty() && QDir().mkpath(data + QStringLiteral("/Trash"));
}

// Moves `path` to the Trash; false, with the file where it was, when that cannot be done.
bool moveToTrash(const QString& path) {
    QString where;
    if (!QFile::moveToTrash(path, &where))
        return false;
    if (QDir::isAbsolutePath(where))
        return true;
    // A Trash in the working folder is none: the file and its note go back.
    const QFileInfo moved(where);
    QFile::rename(moved.absoluteFilePath(), path);
    QDir files = moved.absoluteDir();
    QDir info(files.absoluteFilePath(QStringLiteral("../info")));
    QFile::remove(info.absoluteFilePath(moved.fileName() + QStringLiteral(".trashinfo")));
    files.rmdir(files.absolutePath());
    info.rmdir(info.absolutePath());
    return false;
}

}  // namespace

FileResult erase(const QString& path, Erased* how) {
    // Only a file goes to the Trash: a folder put in its place meanwhile is refused, as by a delete.
    if (QFileInfo(path).isFile() && homeTrashReady() && moveToTrash(path)) {
        if (how)
            *how = Erased::ToTrash;
        return FileResult::success();
    }
    // Deleted by its bytes: a name that is no UTF-8 is one Qt cannot name to the system.
    if (::unlink(FilePath::encode(path).constData()) != 0)
        return FileResult::failure(QStringLiteral("delete"), path, FileReason::system(errno));
    if (how)
        *how = Erased::Deleted;
    return FileResult::success();
}

}  // namespace FileCombine
