#pragma once

#include "vocabfile/FileResult.h"
#include "vocabfile/VocabRecord.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// Access to VDB files: whole-file reads, single records by number (1-based), safe whole-file rewrites.
// No file stays open after a call returns.
namespace VdbFile {

// File length / 126, rounded to the nearest whole number, an exact half to the even neighbour.
qint64 roundedRecords(qint64 length);
// The record-count rule: roundedRecords, with 0 becoming 1.
qint64 recordCount(qint64 length);

// Reads the whole file; a missing file is created empty. A file that can only be read is read.
FileResult readAll(const QString& path, QByteArray& bytes);
// The file's length; a missing file is created empty.
FileResult length(const QString& path, qint64& bytes);
// Record n of an image of the file; bytes past its end count as zero.
VocabRecord recordAt(const QByteArray& bytes, qint64 n);
// Writes record n in place, extending the file as needed; a missing file is created.
FileResult writeRecord(const QString& path, qint64 n, const VocabRecord& record);
// Replaces the whole file through a temporary file beside it, so a failure leaves the old file whole.
FileResult replaceAll(const QString& path, const QByteArray& bytes);

}  // namespace VdbFile
