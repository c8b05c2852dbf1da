#include "fileutil/ReceivingFile.h"

#include "vocabfile/VdbFile.h"

namespace ReceivingFile {

qint64 nextRecordNumber(qint64 length) {
    return VdbFile::recordCount(length) + 1;
}

FileResult append(const QString& path, const VocabRecord& record, qint64* written) {
    qint64 length = 0;
    if (FileResult r = VdbFile::length(path, length); !r)
        return r;
    const qint64 records = VdbFile::roundedRecords(length);
    if (records >= FullAt)
        return FileResult::failure(QStringLiteral("copy the entry to"), path,
                                   QStringLiteral("The file is full: it holds %1 records, and a VDB file "
                                                  "can number no more than %2.")
                                       .arg(records)
                                       .arg(FullAt));
    const qint64 n = nextRecordNumber(length);
    if (FileResult r = VdbFile::writeRecord(path, n, record); !r)
        return r;
    if (written)
        *written = n;
    return FileResult::success();
}

}  // namespace ReceivingFile
