// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The outcome of a file operation: success, or a message that names the file and the reason.
struct FileResult {
    bool ok = true;
    QString message;

    explicit operator bool() const { return ok; }

    static FileResult success() { return {}; }
    // "Cannot <action> <native path>:\n<reason>"
    static FileResult failure(const QString& action, const QString& path, const QString& reason);
};

// The reasons the file layer gives where the system gives none of its own, or in its own words.
namespace FileReason {
QString folder();
QString notOrdinary();
// The system's text for an error number.
QString system(int error);
}  // namespace FileReason
