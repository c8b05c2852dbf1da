// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileCombine.h"

#include "core/FilePath.h"
#include "core/VdbFile.h"

#include <QFile>
#include <QFileInfo>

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
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}

FileResult readSource(const QString& path, QByteArray& bytes) {
    const QFileInfo info(path);
    if (!info.exists())
        return FileResult::failure(QStringLiteral("read"), path, QStringLiteral("The file does not exist."));
    if (info.isDir())
        return FileResult::failure(QStringLiteral("read"), path, QStringLiteral("It is a folder, not a file."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::failure(QStringLiteral("read"), path, file.errorString());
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
    QFile file(path);
    if (!file.remove())
        return FileResult::failure(QStringLiteral("delete"), path, file.errorString());
    return FileResult::success();
}

}  // namespace FileCombine
