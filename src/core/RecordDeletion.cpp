// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RecordDeletion.h"

#include "core/VdbFile.h"

namespace RecordDeletion {

QByteArray remainingBytes(std::span<const VocabRecord> table, std::int32_t count, std::int32_t k) {
    QByteArray out;
    if (count < 1)
        return out;
    out.resize(static_cast<qsizetype>(count - (k >= 1 && k <= count ? 1 : 0)) * VocabRecord::Size);
    char* dst = out.data();
    for (std::int32_t i = 1; i <= count; ++i) {
        if (i == k)
            continue;
        table[static_cast<std::size_t>(i)].pack(dst);
        dst += VocabRecord::Size;
    }
    return out;
}

FileResult write(const QString& path, std::span<const VocabRecord> table, std::int32_t count, std::int32_t k,
                 const FileDigest* expected) {
    return VdbFile::replaceAll(path, remainingBytes(table, count, k), expected);
}

}  // namespace RecordDeletion
