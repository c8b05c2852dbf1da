// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FileResult.h"
#include "core/VocabRecord.h"

class FileDigest;

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

// Access to VDB files: whole-file reads, single records by number (1-based), safe whole-file rewrites.
// No file stays open after a call returns, except in a RecordWriter.
//
// Every write leaves a file either as it was or completely written: a failed record write puts back
// the bytes it covered and the old length, a failed whole-file rewrite never replaces the file.
namespace VdbFile {

// File length / 126, rounded to the nearest whole number, an exact half to the even neighbour.
qint64 roundedRecords(qint64 length);
// The record-count rule: roundedRecords, with 0 becoming 1.
qint64 recordCount(qint64 length);

// Reads the whole file; a missing file is created empty. A file that can only be read is read.
// A device or other file that is not an ordinary file is refused.
FileResult readAll(const QString& path, QByteArray& bytes);
// The same into `buffer`, at most `capacity` bytes of it; `length` is the file's length, which may be
// more than was stored (for a file longer than capacity and a record more, at least that much).
FileResult readInto(const QString& path, char* buffer, qint64 capacity, qint64& length);
// Record n of an image of the file; bytes past its end count as zero.
VocabRecord recordAt(const QByteArray& bytes, qint64 n);
// The image of a file holding `records`, in order.
QByteArray imageOf(std::span<const VocabRecord> records);
// What a record write does when the file is not there.
enum class Missing {
    Create,  // creates it
    Fail,    // fails: a file that went away is not made again out of one record and zeros
};

// Every write below takes the lock on the file it writes (see LockedFile) and checks it on the
// descriptor it writes through, at the last moment: with `expected`, a file that no longer holds what
// it says is left alone (Kind::Changed), one gone likewise (Kind::Missing); one that cannot be read is
// never written over. What an action writes is flushed to the disk, and read back, before it is done.

// Writes record n: past the last record an append, at the file's true end (records between filled
// with zeros); over a record, a whole-file rewrite (see replaceAll) with only that record changed.
FileResult writeRecord(const QString& path, qint64 n, const VocabRecord& record, Missing missing = Missing::Create,
                       const FileDigest* expected = nullptr);
// Replaces the whole file through a temporary file beside it, flushed and put in its place, so a
// failure leaves the old file whole and no temporary file behind. Through a link, the file the link
// leads to is replaced and the link stays. A kill at any instant leaves the old file or the new one.
FileResult replaceAll(const QString& path, const QByteArray& bytes, const FileDigest* expected = nullptr);
// Makes a new file holding `bytes` in the same way: it appears complete or not at all. A file that
// is there already (one made meanwhile by another program) is left alone and the call fails.
FileResult createAll(const QString& path, const QByteArray& bytes);
// Writes `records` after the last record of the file, all of them or none: a missing file is made
// with `header` first, and so is a file holding no whole record, whose bytes the header covers.
// Goes through a whole-file rewrite; a file in a folder where no temporary file can be made is
// appended to in place, in one write.
FileResult appendRecords(const QString& path, std::span<const VocabRecord> records, const VocabRecord& header,
                         const FileDigest* expected = nullptr);

// What an append writes, made once the file's length is known (checked on the descriptor just
// before); or the reason nothing is written.
using AppendBytes = std::function<FileResult(qint64 length, QByteArray& bytes)>;
// Appends to a file that is there, at its true end, in one write, then flushes it and reads it back.
// A file ending in a part record is refused. Another program's write in that instant undoes it
// (Kind::Raced) where the bytes written are still the last. `at` receives where they went.
FileResult append(const QString& path, const FileDigest* expected, const AppendBytes& make, qint64* at = nullptr);

// A file held open for several record writes, each of them undone in full when it fails, and the
// whole series undone by rollback().
class RecordWriter {
public:
    explicit RecordWriter(const QString& path, Missing missing = Missing::Create);
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Opens for reading and writing. Does nothing when already open.
    FileResult open();
    bool isOpen() const { return file_.isOpen(); }
    qint64 size() const { return file_.size(); }
    // Writes record n (a device that cannot seek is written where it stands). On failure the bytes
    // the record covered and the file's length are put back.
    FileResult write(qint64 n, const VocabRecord& record);
    FileResult close();
    // Puts the file back as it was at the first open: its old length, or no file if open created it.
    FileResult rollback();

private:
    FileResult undo(qint64 offset, const QByteArray& saved, qint64 oldSize, const FileResult& failure);

    QFile file_;
    Missing missing_;
    bool opened_ = false;
    bool created_ = false;
    qint64 sizeAtOpen_ = 0;
    // The old bytes each successful write covered, for rollback().
    std::vector<std::pair<qint64, QByteArray>> journal_;
};

}  // namespace VdbFile
