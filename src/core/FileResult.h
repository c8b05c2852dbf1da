// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The outcome of a file operation: success, or a message that names the file and the reason.
struct FileResult {
    // What a failure means to the writer that meets it.
    enum class Kind {
        Failed,     // a step failed; the message says which and why
        Changed,    // the file no longer holds what it was expected to: nothing was written
        Raced,      // another program wrote to it in the instant of the write, which was undone where it could be
        Missing,    // the file it was to write went away: nothing was written
        Refused,    // nothing was written, for the reason the message gives; trying again later may do
        Unflushed,  // the change was made, but the disk did not confirm that it is kept
    };

    bool ok = true;
    QString message;
    Kind kind = Kind::Failed;

    explicit operator bool() const { return ok; }

    static FileResult success() { return {}; }
    // "Cannot <action> <native path>:\n<reason>"
    static FileResult failure(const QString& action, const QString& path, const QString& reason);
    // A failure of another kind, with its message.
    static FileResult of(Kind kind, const QString& message) { return {false, message, kind}; }
    // The file at `path` no longer holds what it was expected to.
    static FileResult changed(const QString& path);
    // Another program wrote to the file at `path` in the instant of a write.
    static FileResult raced(const QString& path);
    // The file at `path` is gone.
    static FileResult missing(const QString& path);

    // The message, and what was not done (a line of its own), unless the change was made after all.
    QString messageWith(const QString& notDone) const {
        return kind == Kind::Unflushed ? message : message + QLatin1Char('\n') + notDone;
    }
};

// The reasons the file layer gives where the system gives none of its own, or in its own words.
namespace FileReason {
QString folder();
QString notOrdinary();
// The system's text for an error number.
QString system(int error);
}  // namespace FileReason
