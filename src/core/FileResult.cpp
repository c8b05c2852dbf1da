// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileResult.h"

#include <QDir>

FileResult FileResult::failure(const QString& action, const QString& path, const QString& reason) {
    return {false, QStringLiteral("Cannot %1 %2:\n%3").arg(action, QDir::toNativeSeparators(path), reason)};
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
