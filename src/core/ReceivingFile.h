// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FileResult.h"
#include "core/VocabRecord.h"

#include <QString>

#include <cstdint>

class FileDigest;

// A VDB file that receives a copied entry after its last record.
namespace ReceivingFile {

// Record numbers are signed 16-bit: a file already holding this many records takes no more.
inline constexpr qint64 FullAt = INT16_MAX;

// The number the next entry gets: the rounded record count, 0 counting as 1 (the header), plus one.
qint64 nextRecordNumber(qint64 length);

// Writes `record` byte for byte as the record after the last one of `path`, in one write at the file's
// true end, flushed and read back. A missing file is made whole or not at all (the entry then becomes
// record 2 and record 1 stays zero bytes). A full file is refused untouched. With `expected` (the
// receiving file is the active one), only while it still holds what that says.
// On success `written` holds the record number used.
FileResult append(const QString& path, const VocabRecord& record, qint64* written = nullptr,
                  const FileDigest* expected = nullptr);

}  // namespace ReceivingFile
