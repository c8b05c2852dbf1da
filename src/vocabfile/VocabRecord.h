#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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
