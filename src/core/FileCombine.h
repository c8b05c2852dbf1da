// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FileResult.h"

#include <QByteArray>
#include <QString>

class FileDigest;

// Joining two files byte for byte into a third, and the path tests that go with it.
namespace FileCombine {

// Paths compare without regard to letter case; two spellings of one existing file are the same too.
bool samePath(const QString& a, const QString& b);

// Whether both paths name one existing file.
bool sameFile(const QString& a, const QString& b);
// Whether both paths name one file, or would: one existing file, or the same path where a file may be
// missing (removed by another program, say).
bool sameFileOrPlace(const QString& a, const QString& b);

// Whether `path` names an existing ordinary file; folders and hidden files do not count.
bool fileExists(const QString& path);

// Reads a whole source file. A missing or unreadable file is an error; nothing is created.
FileResult readSource(const QString& path, QByteArray& bytes);

// Writes `first` then `second` as the whole of `target`, through a temporary file beside it that is
// renamed into place: a failure leaves no half-written file and an old file of that name whole.
// With `expected`, only while the file there still holds what that says.
FileResult writeCombined(const QString& target, const QByteArray& first, const QByteArray& second,
                         const FileDigest* expected = nullptr);

// Where an erased file went.
enum class Erased { ToTrash, Deleted };

// Moves a file to the desktop's Trash (the freedesktop trash, where a file manager can restore it);
// where no Trash is to be had, deletes it. `how`, if given, says which.
FileResult erase(const QString& path, Erased* how = nullptr);

}  // namespace FileCombine
