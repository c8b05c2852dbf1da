// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/VocabRecord.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t offL1 = 0, offL21 = 20, offL22 = 40, offR1 = 60, offR2 = 62, offEx1 = 64, offEx2 = 94,
                      offPos = 124;

std::int16_t get16(const char* p) {
    const auto lo = static_cast<unsigned char>(p[0]);
    const auto hi = static_cast<unsigned char>(p[1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

void put16(char* p, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    p[0] = static_cast<char>(u & 0xFF);
    p[1] = static_cast<char>(u >> 8);
}

}  // namespace

VocabRecord VocabRecord::unpack(const char* data, std::size_t length) {
    VocabRecord r;
    r.assign(data, length);
    return r;
}

void VocabRecord::assign(const char* data, std::size_t length) {
    if (!data || length < Size) {
        // A part record: the missing bytes count as zero.
        Bytes raw{};
        if (data)
            std::memcpy(raw.data(), data, length);
        assign(raw.data(), Size);
        return;
    }
    std::memcpy(L1.data(), data + offL1, WordWidth);
    std::memcpy(L21.data(), data + offL21, WordWidth);
    std::memcpy(L22.data(), data + offL22, WordWidth);
    R1 = get16(data + offR1);
    R2 = get16(data + offR2);
    std::memcpy(L1Example.data(), data + offEx1, ExampleWidth);
    std::memcpy(L2Example.data(), data + offEx2, ExampleWidth);
    PartOfSpeech = get16(data + offPos);
}

void VocabRecord::pack(char* out) const {
    std::memcpy(out + offL1, L1.data(), WordWidth);
    std::memcpy(out + offL21, L21.data(), WordWidth);
    std::memcpy(out + offL22, L22.data(), WordWidth);
    put16(out + offR1, R1);
    put16(out + offR2, R2);
    std::memcpy(out + offEx1, L1Example.data(), ExampleWidth);
    std::memcpy(out + offEx2, L2Example.data(), ExampleWidth);
    put16(out + offPos, PartOfSpeech);
}

VocabRecord::Bytes VocabRecord::bytes() const {
    Bytes b{};
    pack(b.data());
    return b;
}
