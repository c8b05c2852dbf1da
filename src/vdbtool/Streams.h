// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The tool's ends: files it reads (ordinary files only, or standard input for "-") and standard output,
// whose every failed write is remembered and reported.
namespace Streams {

// The shown name of an operand: "standard input" for "-", else the native path.
QString shown(const QString& path);

// Reads a whole ordinary file, or standard input for "-". A folder, named pipe, device or socket is
// refused without being read (a pipe would wait for a writer forever). Empty on success, else the reason.
QString readWhole(const QString& path, QByteArray& bytes);

// Why `path` may not be written as a new file: an existing folder, pipe, device or socket. Empty when
// it is missing or an ordinary file.
QString notWritable(const QString& path);

// Writes to standard output; after a failure nothing more is written, and failure() keeps the reason.
void out(const QByteArray& bytes);
void out(const QString& text);
// Empty while every write so far succeeded and standard output took it all.
QString failure();
// Flushes nothing (writes are not buffered) but checks that standard output is still writable.
QString finish();

// A line on standard error.
void err(const QString& text);

}  // namespace Streams
