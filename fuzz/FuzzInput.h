// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a fuzz input becomes the bytes of a VDB file. The first byte chooses the form:
//   even: the rest of the input is the file, byte for byte;
//   odd:  the next three bytes choose a length and the rest is repeated to fill it, so that files of
//         thousands of records come from short inputs: past 10,000 records (refused), around the
//         listing's 500-record limit, with or without a part record at the end.
#include "core/AppState.h"
#include "core/VocabRecord.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace FuzzInput {

// Record counts the lengths gather around; an offset of -8 to +7 records goes with each.
inline constexpr std::array<std::int32_t, 8> kAround = {
    1, 2, 64, 499, 500, 501, AppState::MaxRecords, AppState::MaxRecords + 1};

inline QByteArray fileBytes(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return {};
    if ((data[0] & 1) == 0)
        return QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (size < 4)
        return {};
    constexpr auto record = static_cast<std::int64_t>(VocabRecord::Size);
    std::int64_t records;
    if (data[1] & 0x80) {
        // Anywhere from none to just over the limit.
        records = ((data[1] & 0x7f) << 8 | data[2]) % (AppState::MaxRecords + 3);
    } else {
        const std::int32_t around = kAround[static_cast<std::size_t>(data[1] % kAround.size())];
        records = std::max<std::int64_t>(0, around + (data[2] & 0x0f) - 8);
    }
    // The fourth byte: a part record of that many bytes after the whole ones (none from 126 on).
    const std::int64_t part = data[3] < record ? data[3] : 0;
    const std::int64_t length = records * record + part;
    const char* fill = reinterpret_cast<const char*>(data + 4);
    const auto fillSize = static_cast<std::int64_t>(size - 4);
    QByteArray bytes(static_cast<qsizetype>(length), '\0');
    if (fillSize > 0)
        for (std::int64_t at = 0; at < length; at += fillSize)
            std::memcpy(bytes.data() + at, fill, static_cast<std::size_t>(std::min(fillSize, length - at)));
    return bytes;
}

}  // namespace FuzzInput
