// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FileResult.h"

#include <QByteArray>
#include <QString>

// Whole-file writes that a kill at any instant leaves either undone or complete: the bytes go to a
// hidden temporary file beside the target, flushed to the disk and renamed into place, then the folder
// is flushed. The temporary files a killed write leaves are cleared by the next write or read.
namespace WholeFileWrite {

// What a whole-file write does at its end.
enum class Commit {
    Replace,    // renames the temporary file over the file
    CreateNew,  // gives it the file's name only while no file has that name
};

// The verbs the messages use.
struct Actions {
    QString open;   // the step that makes the temporary file
    QString write;  // every later step
};

// Writes `bytes` into a hidden temporary file beside `target` (a path that is no link), flushes it to
// the disk and renames it into place. Until the rename the file is untouched; after a failure no
// temporary file is left. `shown` is the path the messages name. Where the temporary file cannot be
// made, `createError` (when given) receives the system's error number.
FileResult write(const QString& target, const QString& shown, const QByteArray& bytes, Commit commit,
                 const Actions& actions, int* createError = nullptr);

// The file a path names after following its links (the path itself when it is no link).
QString linkTarget(const QString& path);
// Removes what a write killed before its end left: our hidden temporary files beside the file a
// path leads to (".NAME.tmp.XXXXXX", ordinary, ours, and held by no running write).
void removeStaleTemporaries(const QString& path);

}  // namespace WholeFileWrite
