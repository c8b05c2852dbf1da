// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ActiveFile.h"

#include "core/AppState.h"
#include "core/FilePath.h"
#include "core/VdbFile.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <utility>

namespace ActiveFile {

void updateEffectiveSetSize(AppState& state) {
    state.EffectiveSetSize =
        state.SetSize < state.RecordCount ? state.SetSize : static_cast<std::int16_t>(state.RecordCount);
}

void storeRecord(AppState& state, std::int32_t n, const VocabRecord& record) {
    state.RecordPool.keepApart();
    state.RecordTable[static_cast<std::size_t>(n)] = record;
}

namespace {

FileResult tooManyRecords(const QString& path, qint64 rounded) {
    return FileResult::failure(
        QStringLiteral("load"), path,
        QStringLiteral("It holds %1 records; at most %2 can be loaded.").arg(rounded).arg(AppState::MaxRecords));
}

// The table a load reads into; on success it changes places with RecordTable, so the table that was
// is the next load's. A load that fails leaves the tables as they were.
RecordSlots& loadTable() {
    static RecordSlots table(AppState::TableSlots);
    return table;
}

// Takes in the `count` records just read into RecordTable from a file of `rounded` records: numbers
// them as the file has them and puts them in the pool too, which reads them in the table until
// practice takes one out. With `digest`, the table's slots hold the file's `length` bytes as read, and
// each record is digested before it is numbered. A block of records at a time, so that each is
// digested and numbered while it is in the cache, rather than in two passes over a megabyte.
void takeRecords(AppState& state, qint64 rounded, std::int32_t count, FileDigest* digest = nullptr, qint64 length = 0) {
    constexpr std::int32_t Block = 32;
    constexpr qint64 BlockBytes = Block * static_cast<qint64>(VocabRecord::Size);
    const char* bytes = reinterpret_cast<const char*>(state.RecordTable.data() + 1);
    qint64 digested = 0;
    for (std::int32_t first = 1; first <= count; first += Block) {
        const std::int32_t last = std::min(count, first + Block - 1);
        const qint64 offset = (first - 1) * static_cast<qint64>(VocabRecord::Size);
        if (digest && offset < length) {
            digested = std::min(length, offset + BlockBytes);
            digest->take(offset, bytes + offset, digested - offset);
        }
        for (std::int32_t n = first; n <= last; ++n) {
            state.RecordTable[n].R2 = 1;
            state.RecordTable[n].R1 = static_cast<std::int16_t>(n);
        }
    }
    state.RecordPool.fillFrom(state.RecordTable, count);
    // A part record too short to count as a record is still the file's.
    if (digest && digested < length)
        digest->take(digested, bytes + digested, length - digested);
    state.PoolCount = static_cast<std::int32_t>(rounded);
    state.RecordCount = count;
    updateEffectiveSetSize(state);
}

}  // namespace

FileResult read(AppState& state) {
    // Checked before a byte is read: a device or a pipe never ends, and a file far too big to load
    // could not even be held in memory.
    const FilePath::Status info = FilePath::status(state.ActiveFilePath);
    if (info.exists && !info.file && !info.folder)
        return FileResult::failure(QStringLiteral("open"), state.ActiveFilePath, FileReason::notOrdinary());
    if (info.file && VdbFile::roundedRecords(info.size) > AppState::MaxRecords)
        return tooManyRecords(state.ActiveFilePath, VdbFile::roundedRecords(info.size));

    if constexpr (RecordInFileLayout) {
        // The file's bytes go straight into a table's records: one pass rather than a read and a decode.
        RecordSlots& table = loadTable();
        constexpr qint64 Capacity = AppState::MaxRecords * static_cast<qint64>(VocabRecord::Size);
        char* into = reinterpret_cast<char*>(table.data() + 1);
        qint64 length = 0;
        if (FileResult r = VdbFile::readInto(state.ActiveFilePath, into, Capacity, length); !r)
            return r;
        const qint64 rounded = VdbFile::roundedRecords(length);
        if (rounded > AppState::MaxRecords)
            return tooManyRecords(state.ActiveFilePath, rounded);
        const auto count = static_cast<std::int32_t>(VdbFile::recordCount(length));
        // Past the end of the file a record reads as zeros, whatever this table held before.
        const qint64 stored = std::min(length, Capacity);
        if (const qint64 used = count * static_cast<qint64>(VocabRecord::Size); used > stored)
            std::memset(into + stored, 0, static_cast<std::size_t>(used - stored));
        state.RecordPool.keepPast(count);
        std::swap(state.RecordTable, table);
        // Of the bytes as read. (A part record past the table's last slot was only counted: that rare
        // file is read again.)
        if (length <= Capacity) {
            FileDigest digest(length);
            takeRecords(state, rounded, count, &digest, length);
            state.ActiveFileDigest = std::move(digest);
        } else {
            FileDigest digest;
            if (QByteArray whole; VdbFile::readAll(state.ActiveFilePath, whole))
                digest = FileDigest::of(whole.constData(), whole.size());
            takeRecords(state, rounded, count);
            state.ActiveFileDigest = std::move(digest);
        }
        return FileResult::success();
    }

    QByteArray bytes;
    if (FileResult r = VdbFile::readAll(state.ActiveFilePath, bytes); !r)
        return r;
    const qint64 rounded = VdbFile::roundedRecords(bytes.size());
    if (rounded > AppState::MaxRecords)
        return tooManyRecords(state.ActiveFilePath, rounded);
    const auto count = static_cast<std::int32_t>(VdbFile::recordCount(bytes.size()));
    const char* data = bytes.constData();
    const qint64 size = bytes.size();
    state.RecordPool.keepPast(count);
    for (std::int32_t n = 1; n <= count; ++n) {
        // Past the end of the file a record reads as zeros.
        const qint64 offset = (n - 1) * static_cast<qint64>(VocabRecord::Size);
        state.RecordTable[n].assign(offset < size ? data + offset : nullptr,
                                    offset < size ? static_cast<std::size_t>(size - offset) : 0);
    }
    takeRecords(state, rounded, count);
    state.ActiveFileDigest = FileDigest::of(bytes.constData(), bytes.size());
    return FileResult::success();
}

}  // namespace ActiveFile
