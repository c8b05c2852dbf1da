// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ReceivingFile.h"

#include "core/VdbFile.h"

#include <QFileInfo>

namespace ReceivingFile {

qint64 nextRecordNumber(qint64 length) {
    return VdbFile::recordCount(length) + 1;
}

FileResult append(const QString& path, const VocabRecord& record, qint64* written) {
    // A new receiving file is made whole, its header zero bytes and the entry as record 2, or not at
    // all. One that is there takes the entry in a single write after its last record.
    for (int attempt = 0;; ++attempt) {
        const bool firstTry = attempt == 0;
        if (const QFileInfo info(path); !info.exists() && !info.isDir()) {
            const VocabRecord made[] = {VocabRecord{}, record};
            const FileResult r = VdbFile::createAll(path, VdbFile::imageOf(made));
            if (!r && firstTry && QFileInfo::exists(path))
                continue;  // made meanwhile: append to it after all
            if (r && written)
                *written = 2;
            return r;
        }
        VdbFile::RecordWriter file(path, VdbFile::Missing::Fail);
        if (FileResult r = file.open(); !r) {
            if (firstTry && !QFileInfo::exists(path) && !QFileInfo(path).isDir())
                continue;  // gone meanwhile: made new after all
            return r;
        }
        const qint64 length = file.size();
        const qint64 records = VdbFile::roundedRecords(length);
        if (records >= FullAt)
            return FileResult::failure(QStringLiteral("copy the entry to"), path,
                                       QStringLiteral("The file is full: it holds %1 records, and a VDB file "
                                                      "can number no more than %2.")
                                           .arg(records)
                                           .arg(FullAt));
        const qint64 n = nextRecordNumber(length);
        if (FileResult r = file.write(n, record); !r) {
            // The file keeps its old length.
            if (const FileResult back = file.rollback(); !back)
                return {false, r.message + QLatin1Char('\n') + back.message};
            return r;
        }
        if (FileResult r = file.close(); !r)
            return r;
        if (written)
            *written = n;
        return FileResult::success();
    }
}

}  // namespace ReceivingFile
