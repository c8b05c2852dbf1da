// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ReceivingFile.h"

#include "core/FilePath.h"
#include "core/VdbFile.h"

namespace ReceivingFile {

qint64 nextRecordNumber(qint64 length) {
    return VdbFile::recordCount(length) + 1;
}

FileResult append(const QString& path, const VocabRecord& record, qint64* written, const FileDigest* expected) {
    const VocabRecord::Bytes raw = record.bytes();
    // A new receiving file is made whole, its header zero bytes and the entry as record 2, or not at
    // all. One that is there takes the entry in a single write after its last record.
    for (int attempt = 0;; ++attempt) {
        const bool last = attempt == 2;
        if (const FilePath::Status there = FilePath::status(path); !there.exists && !there.folder) {
            if (expected)
                return FileResult::missing(path);
            const VocabRecord made[] = {VocabRecord{}, record};
            const FileResult r = VdbFile::createAll(path, VdbFile::imageOf(made));
            if (!r && r.kind == FileResult::Kind::Failed && !last && FilePath::status(path).exists)
                continue;  // made meanwhile: append to it after all
            if (r && written)
                *written = 2;
            return r;
        }
        qint64 n = 0;
        const FileResult r = VdbFile::append(path, expected, [&](qint64 length, QByteArray& bytes) {
            const qint64 records = VdbFile::roundedRecords(length);
            if (records >= FullAt)
                return FileResult::failure(QStringLiteral("copy the entry to"), path,
                                           QStringLiteral("The file is full: it holds %1 records, and a VDB file "
                                                          "can number no more than %2.")
                                               .arg(records)
                                               .arg(FullAt));
            n = nextRecordNumber(length);
            // An empty file keeps record 1, its header, as zero bytes.
            bytes = QByteArray(static_cast<qsizetype>((n - 1) * VocabRecord::Size - length), '\0');
            bytes.append(raw.data(), VocabRecord::Size);
            return FileResult::success();
        });
        // Gone meanwhile: made new after all; written to meanwhile: appended again, after that.
        if (!r && !expected && !last && (r.kind == FileResult::Kind::Missing || r.kind == FileResult::Kind::Raced))
            continue;
        if (r && written)
            *written = n;
        return r;
    }
}

}  // namespace ReceivingFile
