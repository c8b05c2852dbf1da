// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What the program last read from or wrote to a file, kept small: its length and a 64-bit digest of
// each 126-byte record (a part record at the end has one of its own bytes). Enough to tell, before
// a write, whether anyone else changed the file since, even within one time-stamp tick and at the
// same length, without keeping a copy of its bytes.
class FileDigest {
public:
    // Nothing known: every comparison reports a change.
    FileDigest() = default;
    static FileDigest of(const char* data, qint64 length);
    // Of a file of `length` bytes that a reader passes block by block: each block's records are taken
    // with take(), every byte once, before the digest is compared or kept.
    explicit FileDigest(qint64 length);
    // The `length` bytes at `offset` (a whole number of records into the file) as read; only the
    // block that ends the file may end in a part record.
    void take(qint64 offset, const char* data, qint64 length);

    bool known() const { return length_ >= 0; }
    qint64 length() const { return length_; }

    // This program wrote record n (from 1) of the file it knew, `bytes` being its 126 bytes; records
    // between the old end and n are zeros now. A file that ended in a part record becomes unknown.
    void noteRecord(qint64 n, const char* bytes);

    bool operator==(const FileDigest&) const = default;

    // The digest of one record's bytes (or fewer, for a part record).
    static std::uint64_t ofRecord(const char* data, std::size_t length);
    const std::vector<std::uint64_t>& records() const { return records_; }

private:
    qint64 length_ = -1;
    std::vector<std::uint64_t> records_;
};

// Whether a file on disk still is what a FileDigest says.
namespace FileCheck {

enum class Verdict {
    Same,        // as known
    Changed,     // another length or other bytes
    Missing,     // nothing there (a link to nothing counts as nothing)
    NotReadable  // a folder, a device or a file that cannot be read: nothing may be written over it
};

struct Result {
    Verdict verdict = Verdict::Same;
    QString reason;  // for NotReadable
};

// Reads `path` once and compares it with `known`, record by record.
Result compare(const QString& path, const FileDigest& known);
// The same through a descriptor already open on the file (an ordinary file), from its start.
Result compare(int fd, const FileDigest& known);
// The same of bytes already read.
Result compare(const QByteArray& bytes, const FileDigest& known);
// The bytes of the ordinary file at `path` when they are what `known` says; nothing otherwise. No
// more than the known length and one byte is read.
std::optional<QByteArray> bytesIfSame(const QString& path, const FileDigest& known);

// A length that is a whole number of records: the only files a writer may append to or write into.
constexpr bool wholeRecords(qint64 length) {
    return length % 126 == 0;
}
// Why nothing was written to `path`, whose `length` is not a whole number of records.
QString partRecordRefusal(const QString& path, qint64 length);

}  // namespace FileCheck
