// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's four sound cues as small PCM WAV files into the folder given.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Tone {
    double startHz;
    double endHz;
    double seconds;
};

void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::vector<std::int16_t> render(const std::vector<Tone>& tones) {
    std::vector<std::int16_t> samples;
    double phase = 0.0;
    for (const Tone& t : tones) {
        const int n = static_cast<int>(t.seconds * kRate);
        for (int i = 0; i < n; ++i) {
            const double f = t.startHz + (t.endHz - t.startHz) * i / n;
            phase += 2.0 * kPi * f / kRate;
            // Short fades at both ends keep the tones free of clicks.
            const double edge = std::min({1.0, i / 200.0, (n - i) / 200.0});
            const double v = f > 0 ? std::sin(phase) * 0.45 * edge : 0.0;
            samples.push_back(static_cast<std::int16_t>(v * 32767));
        }
    }
    return samples;
}

bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_cues FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    const struct {
        const char* name;
        std::vector<Tone> tones;
    } cues[] = {
        {"VBBeeps.wav", {{880, 880, 0.08}, {0, 0, 0.04}, {1175, 1175, 0.10}}},
        {"VBboops.wav", {{330, 220, 0.22}}},
        {"tada.wav", {{523, 523, 0.12}, {659, 659, 0.12}, {784, 784, 0.12}, {1047, 1047, 0.35}}},
        {"boop7.wav", {{392, 370, 0.25}, {349, 330, 0.25}, {294, 196, 0.55}}},
    };
    for (const auto& cue : cues) {
        if (!writeWav(dir + "/" + cue.name, render(cue.tones))) {
            std::fprintf(stderr, "make_cues: cannot write %s/%s\n", dir.c_str(), cue.name);
            return 1;
        }
    }
    return 0;
}
