// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// The sound in a WAV file, as a sound server takes it: linear PCM of 8, 16, 24 or 32 bits or 32-bit
// floating point, little-endian ("RIFF") or big-endian ("RIFX"), any number of channels, also in the
// extensible form of the format chunk.
namespace WavFile {

enum class Encoding { U8, S16LE, S16BE, S24LE, S24BE, S32LE, S32BE, Float32LE, Float32BE };

struct Sound {
    Encoding encoding = Encoding::S16LE;
    std::uint32_t rate = 0;
    std::uint16_t channels = 0;
    QByteArray samples;  // whole frames only
};

// The sound in `bytes`; nothing when they hold no WAV file of that kind or no whole frame.
std::optional<Sound> parse(const QByteArray& bytes);

}  // namespace WavFile
