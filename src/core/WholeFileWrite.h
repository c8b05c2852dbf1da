// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FileResult.h"

#include <QByteArray>
#include <QString>

class FileDigest;
class LockedFile;

// Whole-file writes that a kill at any instant leaves either undone or complete: the bytes go to a
// hidden temporary file beside the target, flushed to the disk; then, with the target locked and
// checked once more on its own descriptor, the two change places in one step (or the temporary file
// is renamed into place), and the folder is flushed. What was swapped out is read back: another
// program's write in that instant puts the old file back. A file with other hard links, or whose
// owner this user cannot give a new file, is written in place instead, undone on failure.
//
// The temporary file has one name for each file, so that what a killed write left is found by that
// name, at no cost in a crowded folder: the next write or load of the file removes it.
namespace WholeFileWrite {

// What a whole-file write does at its end.
enum class Commit {
    Replace,    // the file there, if any, gives way to the new one
    CreateNew,  // gives it the file's name only while no file has that name
};

// The verbs the messages use.
struct Actions {
    QString open;   // the step that makes the temporary file
    QString write;  // every later step
};

struct Target {
    QString path;  // as the messages name it; a link: the file it leads to is written, the link stays
    Commit commit = Commit::Replace;
    Actions actions;
    // What the file must hold until it is replaced (nothing: whatever it holds). A file that holds
    // something else is left alone (Kind::Changed), one gone too (Kind::Missing).
    const FileDigest* expected = nullptr;
    // The file, open and locked by the caller already, who read it through this and checked it against
    // `expected`; else it is locked and checked here.
    LockedFile* locked = nullptr;
    // Where the temporary file cannot be made: the system's error number.
    int* createError = nullptr;
};

// Writes `bytes` as the whole of the target. Until the commit the file is untouched; after a failure
// no temporary file is left.
FileResult write(const Target& target, const QByteArray& bytes);

// The file a path names after following its links (the path itself when it is no link).
QString linkTarget(const QString& path);
// The name of the temporary file for a file named `name` in a folder whose names hold at most
// `nameMax` bytes: hidden, marked as ours, and never longer than a name may be there.
QByteArray temporaryName(const QByteArray& name, long nameMax);
// Removes what a write killed before its end left beside the file a path leads to: its temporary
// file, if it is an ordinary file, ours, and held by no running write.
void removeStaleTemporary(const QString& path);

}  // namespace WholeFileWrite
