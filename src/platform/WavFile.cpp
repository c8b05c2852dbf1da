// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WavFile.h"

#include <algorithm>
#include <cstring>

namespace WavFile {

namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;
// The extensible form names its format by a GUID that ends in these 14 bytes.
constexpr char kGuidTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";

// Reads whole numbers in the byte order of the file, whatever that of the machine. It knows no end
// of the data, so parse must check that the bytes are there before each read.
class Reader {
public:
    Reader(const char* data, bool bigEndian) : data_(data), big_(bigEndian) {}

    std::uint32_t u32(qsizetype at) const { return value(at, 4); }
    std::uint16_t u16(qsizetype at) const { return static_cast<std::uint16_t>(value(at, 2)); }

private:
    // Takes the most significant byte first. The little-endian bytes 10 27 (hexadecimal) are read
    // from the back: 0x27, then 0x27 shifted by 8 and joined with 0x10, which is 0x2710 or 10000.
    // The cast to unsigned char keeps a byte above 0x7F from being sign-extended over the others.
    std::uint32_t value(qsizetype at, int bytes) const {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            const auto b = static_cast<unsigned char>(data_[at + (big_ ? i : bytes - 1 - i)]);
            v = (v << 8) | b;
        }
        return v;
    }

    const char* data_;
    bool big_;
};

// Eight-bit samples have no byte order, so one encoding serves both kinds of file. Floating point
// is taken at 32 bits and refused at other sizes.
std::optional<Encoding> encodingOf(std::uint16_t format, std::uint16_t bits, bool big) {
    if (format == FormatPcm) {
        switch (bits) {
            case 8:
                return Encoding::U8;
            case 16:
                return big ? Encoding::S16BE : Encoding::S16LE;
            case 24:
                return big ? Encoding::S24BE : Encoding::S24LE;
            case 32:
                return big ? Encoding::S32BE : Encoding::S32LE;
            default:
                return std::nullopt;
        }
    }
    if (format == FormatFloat && bits == 32)
        return big ? Encoding::Float32BE : Encoding::Float32LE;
    return std::nullopt;
}

}  // namespace

std::optional<Sound> parse(const QByteArray& bytes) {
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    // The size is tested first, so both four-byte comparisons stay inside the data.
    if (size < 12 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return std::nullopt;
    bool big = false;
    if (std::memcmp(data, "RIFX", 4) == 0)
        big = true;
    else if (std::memcmp(data, "RIFF", 4) != 0)
        return std::nullopt;
    const Reader read(data, big);

    // Also tells whether a format chunk has been read: it is empty until then.
    std::optional<Encoding> encoding;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    // Walks the chunks, each an id, a length and a body. A tail too short for the 8 header bytes
    // ends the walk.
    for (qsizetype at = 12; at + 8 <= size;) {
        const char* id = data + at;
        const qsizetype length = read.u32(at + 4);
        const qsizetype body = at + 8;
        // The length is only what the chunk claims; this is what the file really has left, and the
        // two are checked separately.
        const qsizetype available = size - body;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (length < 16 || available < 16)
                return std::nullopt;
            std::uint16_t format = read.u16(body);
            channels = read.u16(body + 2);
            rate = read.u32(body + 4);
            blockAlign = read.u16(body + 12);
            const std::uint16_t bits = read.u16(body + 14);
            if (format == FormatExtensible) {
                // The GUID starts at byte 24 of the body. Its first two bytes are the actual
                // format, read below, and the other 14 must match the tail.
                if (length < 40 || available < 40 || std::memcmp(data + body + 26, kGuidTail, 14) != 0)
                    return std::nullopt;
                format = read.u16(body + 24);
            }
            encoding = encodingOf(format, bits, big);
            // A frame must be exactly its samples: 16-bit stereo needs 2 * 2 = 4 bytes. This also
            // rules out a block size of zero, by which the data chunk's length is divided.
            if (!encoding || channels == 0 || rate == 0 || blockAlign != channels * (bits / 8))
                return std::nullopt;
        } else if (std::memcmp(id, "data", 4) == 0) {
            // The samples mean nothing until the format is known, so it has to come first.
            if (!encoding)
                return std::nullopt;
            // A file cut short plays what it holds, in whole frames.
            const qsizetype held = std::min(length, available);
            // With 4-byte frames, 10 bytes held make 2 frames, and the last 2 bytes are dropped.
            const qsizetype frames = held / blockAlign;
            if (frames == 0)
                return std::nullopt;
            return Sound{*encoding, rate, channels, bytes.mid(body, frames * blockAlign)};
        }
        // Chunks are padded to an even length.
        at = body + length + (length & 1);
    }
    return std::nullopt;
}

}  // namespace WavFile
