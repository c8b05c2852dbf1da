#include "vocabfile/VocabRecord.h"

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
    Bytes raw{};
    if (data)
        std::memcpy(raw.data(), data, std::min(length, Size));
    VocabRecord r;
    std::memcpy(r.L1.data(), raw.data() + offL1, WordWidth);
    std::memcpy(r.L21.data(), raw.data() + offL21, WordWidth);
    std::memcpy(r.L22.data(), raw.data() + offL22, WordWidth);
    r.R1 = get16(raw.data() + offR1);
    r.R2 = get16(raw.data() + offR2);
    std::memcpy(r.L1Example.data(), raw.data() + offEx1, ExampleWidth);
    std::memcpy(r.L2Example.data(), raw.data() + offEx2, ExampleWidth);
    r.PartOfSpeech = get16(raw.data() + offPos);
    return r;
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
