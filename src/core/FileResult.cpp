// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileResult.h"

#include "core/FilePath.h"

#include <cerrno>

FileResult FileResult::failure(const QString& action, const QString& path, const QString& reason) {
    return {false, QStringLiteral("Cannot %1 %2:\n%3").arg(action, FilePath::shown(path), reason)};
}

FileResult FileResult::changed(const QString& path) {
    return of(
        Kind::Changed,
        failure(QStringLiteral("write to"), path, QStringLiteral("It no longer holds what was read from it.")).message);
}

FileResult FileResult::raced(const QString& path) {
    return of(Kind::Raced, failure(QStringLiteral("write to"), path,
                                   QStringLiteral("Another program wrote to it at the same moment."))
                               .message);
}

FileResult FileResult::missing(const QString& path) {
    return of(Kind::Missing, failure(QStringLiteral("write to"), path, FileReason::system(ENOENT)).message);
}

namespace FileReason {

QString folder() {
    return QStringLiteral("It is a folder, not a file.");
}

QString notOrdinary() {
    return QStringLiteral("It is not an ordinary file.");
}

QString system(int error) {
    return qt_error_string(error);
}

}  // namespace FileReason
