// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// One vocabulary entry: the raw Windows-1252 bytes of a 126-byte record.
struct VocabRecord {
    static constexpr std::size_t Size = 126;
    static constexpr std::size_t WordWidth = 20;
    static constexpr std::size_t ExampleWidth = 30;

    using Word = std::array<char, WordWidth>;
    using Example = std::array<char, ExampleWidth>;
    using Bytes = std::array<char, Size>;

    Word L1{};
    Word L21{};
    Word L22{};
    std::int16_t R1 = 0;
    std::int16_t R2 = 0;
    Example L1Example{};
    Example L2Example{};
    std::int16_t PartOfSpeech = 0;

    // Reads a record from up to Size bytes; bytes past `length` count as zero.
    static VocabRecord unpack(const char* data, std::size_t length = Size);
    // The same in place, for filling the record tables without a temporary per record.
    void assign(const char* data, std::size_t length = Size);
    void pack(char* out) const;
    Bytes bytes() const;

    friend bool operator==(const VocabRecord&, const VocabRecord&) = default;
};

// Whether a record lies in memory byte for byte as in the file (little-endian numbers, no padding), so
// that the file's bytes can be read straight into the records.
inline constexpr bool RecordInFileLayout =
    std::endian::native == std::endian::little && std::is_standard_layout_v<VocabRecord> &&
    std::is_trivially_copyable_v<VocabRecord> && sizeof(VocabRecord) == VocabRecord::Size &&
    offsetof(VocabRecord, L1) == 0 && offsetof(VocabRecord, L21) == 20 && offsetof(VocabRecord, L22) == 40 &&
    offsetof(VocabRecord, R1) == 60 && offsetof(VocabRecord, R2) == 62 && offsetof(VocabRecord, L1Example) == 64 &&
    offsetof(VocabRecord, L2Example) == 94 && offsetof(VocabRecord, PartOfSpeech) == 124;
