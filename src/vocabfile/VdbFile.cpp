#include "vocabfile/VdbFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 kRecord = static_cast<qint64>(VocabRecord::Size);

// Opens for reading and writing, creating a missing file; falls back to reading alone.
FileResult openFile(QFile& file, bool needWrite) {
    const QString path = file.fileName();
    if (QFileInfo(path).isDir())
        return FileResult::failure(QStringLiteral("open"), path, QStringLiteral("It is a folder, not a file."));
    if (file.open(QIODevice::ReadWrite))
        return FileResult::success();
    if (!needWrite && file.exists() && file.open(QIODevice::ReadOnly))
        return FileResult::success();
    return FileResult::failure(QStringLiteral("open"), path, file.errorString());
}

}  // namespace

namespace VdbFile {

qint64 roundedRecords(qint64 length) {
    if (length <= 0)
        return 0;
    const qint64 q = length / kRecord;
    const qint64 r = length % kRecord;
    if (2 * r > kRecord || (2 * r == kRecord && (q % 2) == 1))
        return q + 1;
    return q;
}

qint64 recordCount(qint64 length) {
    return std::max<qint64>(1, roundedRecords(length));
}

FileResult readAll(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (FileResult r = openFile(file, false); !r)
        return r;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileResult::failure(QStringLiteral("read"), path, file.errorString());
    bytes = std::move(data);
    return FileResult::success();
}

FileResult length(const QString& path, qint64& bytes) {
    QFile file(path);
    if (FileResult r = openFile(file, false); !r)
        return r;
    bytes = file.size();
    return FileResult::success();
}

VocabRecord recordAt(const QByteArray& bytes, qint64 n) {
    const qint64 offset = (n - 1) * kRecord;
    if (n < 1 || offset >= bytes.size())
        return VocabRecord{};
    return VocabRecord::unpack(bytes.constData() + offset, static_cast<std::size_t>(bytes.size() - offset));
}

FileResult writeRecord(const QString& path, qint64 n, const VocabRecord& record) {
    QFile file(path);
    if (FileResult r = openFile(file, true); !r)
        return r;
    const VocabRecord::Bytes raw = record.bytes();
    if (!file.seek((n - 1) * kRecord) || file.write(raw.data(), kRecord) != kRecord || !file.flush())
        return FileResult::failure(QStringLiteral("write to"), path, file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        return FileResult::failure(QStringLiteral("write to"), path, file.errorString());
    return FileResult::success();
}

FileResult replaceAll(const QString& path, const QByteArray& bytes) {
    if (QFileInfo(path).isDir())
        return FileResult::failure(QStringLiteral("write"), path, QStringLiteral("It is a folder, not a file."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::failure(QStringLiteral("write"), path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return FileResult::failure(QStringLiteral("write"), path, reason);
    }
    if (!file.commit())
        return FileResult::failure(QStringLiteral("write"), path, file.errorString());
    return FileResult::success();
}

}  // namespace VdbFile
