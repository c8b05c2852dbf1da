// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FileResult.h"
#include "core/VocabRecord.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

class FileDigest;

// Deleting one record: the file is rewritten from the record table without it.
namespace RecordDeletion {

// Records 1 to count of `table` without record k, as they stand, packed one after the other.
QByteArray remainingBytes(std::span<const VocabRecord> table, std::int32_t count, std::int32_t k);

// Replaces the file at `path` by remainingBytes() through a temporary file beside it, put in its
// place, so that a failure at any step leaves the file as it was; with `expected`, only while the
// file still holds what that says (see VdbFile::replaceAll).
FileResult write(const QString& path, std::span<const VocabRecord> table, std::int32_t count, std::int32_t k,
                 const FileDigest* expected = nullptr);

}  // namespace RecordDeletion
