// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// File names as the system holds them: bytes, mostly UTF-8. Qt's own conversion loses a name whose
// bytes are no UTF-8 (from an old disk or an archive): it skips it in a listing and cannot open it. Here
// each such byte becomes a lone surrogate, U+DC80 to U+DCFF, and goes back to the same byte, so that a
// path made from a listed name opens the very file. Every other name is what Qt makes of it.
namespace FilePath {

// The bytes the system knows `path` by.
QByteArray encode(const QString& path);
// A name or path from the system's bytes.
QString decode(const char* bytes, qsizetype size);
QString decode(const QByteArray& bytes);
// For the user to read: native separators, and a replacement mark for each byte that is no UTF-8.
QString shown(const QString& path);

// The path with every link and "." or ".." resolved, or empty when it does not lead to a file or folder.
QString canonical(const QString& path);

// The name of a path's last part and its folder ("." for a bare name), as bytes.
QByteArray folderOf(const QByteArray& path);
QByteArray nameOf(const QByteArray& path);

// What the system says of a path, following links; `link` tells whether the path itself is one.
struct Status {
    bool exists = false;
    bool link = false;
    bool file = false;    // an ordinary file
    bool folder = false;  // a directory
    qint64 size = 0;
};
Status status(const QString& path);

}  // namespace FilePath
