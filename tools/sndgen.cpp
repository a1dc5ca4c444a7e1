// sndgen: synthesises the program's two sounds into resources/sounds/.
//
//   cmake --build build/x --target sndgen && build/x/sndgen resources
//
// Both are PCM WAVE files, mono, 11025 samples per second, 8 bits unsigned,
// with a plain 44-byte header:
//   - Click.wav: 1220 samples (0.11 s), a short dry click: a few milliseconds
//     of a falling, quickly damped tone over a burst of noise, then silence;
//   - Win.wav: 5188 samples (0.47 s), a bright rising figure: four notes of a
//     major arpeggio, each with a soft attack and a decaying tail, the last
//     held longest.
// The output is deterministic: the same source gives the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/LittleEndian.h"

namespace {

constexpr int kRate = 11025;
constexpr double kPi = 3.14159265358979323846;

using tools::Put16;
using tools::Put32;

void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// Samples in -1 to 1 become unsigned 8-bit PCM around 128.
std::vector<std::uint8_t> EncodeWave(const std::vector<double>& samples)
{
    std::vector<std::uint8_t> out;
    const auto dataSize = static_cast<std::uint32_t>(samples.size());
    PutTag(out, "RIFF");
    Put32(out, 36 + dataSize + (dataSize & 1));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);     // PCM
    Put16(out, 1);     // mono
    Put32(out, kRate);
    Put32(out, kRate); // bytes per second
    Put16(out, 1);     // block align
    Put16(out, 8);     // bits per sample
    PutTag(out, "data");
    Put32(out, dataSize);
    for (double s : samples) {
        long v = std::lround(128.0 + 127.0 * std::fmax(-1.0, std::fmin(1.0, s)));
        out.push_back(static_cast<std::uint8_t>(v));
    }
    if (dataSize & 1)
        out.push_back(128);
    return out;
}

// A small linear congruential generator: the same noise on every run.
double Noise(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
}

std::vector<double> Click()
{
    std::vector<double> s(1220, 0.0);
    std::uint32_t seed = 1994;
    const int length = 90; // about 8 ms of sound, the rest silence
    for (int i = 0; i < length; ++i) {
        double t = static_cast<double>(i) / kRate;
        double envelope = std::exp(-i / 14.0);
        double tone = std::sin(2 * kPi * (3200.0 - 12000.0 * t) * t);
        s[static_cast<size_t>(i)] = envelope * (0.75 * tone + 0.35 * Noise(seed));
    }
    return s;
}

std::vector<double> Win()
{
    std::vector<double> s(5188, 0.0);
    // C6, E6, G6 and C7: rising, bright, the last note the longest.
    struct Note {
        double Freq;
        int Start, Length;
    };
    const Note notes[] = {{1046.5, 0, 1100}, {1318.5, 1000, 1100}, {1568.0, 2000, 1100}, {2093.0, 3000, 2188}};
    for (const Note& n : notes)
        for (int i = 0; i < n.Length; ++i) {
            const int at = n.Start + i;
            if (at >= static_cast<int>(s.size()))
                break;
            double t = static_cast<double>(i) / kRate;
            double attack = std::fmin(1.0, i / 60.0);
            double decay = std::exp(-static_cast<double>(i) / (n.Length * 0.45));
            double fade = std::fmin(1.0, (n.Length - i) / 120.0);
            // A fundamental with its octave and fifth above: a bell-like, bright tone.
            double wave = std::sin(2 * kPi * n.Freq * t) + 0.35 * std::sin(2 * kPi * 2 * n.Freq * t) +
                          0.15 * std::sin(2 * kPi * 3 * n.Freq * t);
            s[static_cast<size_t>(at)] += 0.5 * attack * decay * fade * wave;
        }
    return s;
}

void Save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    std::printf("%-40s %6zu bytes\n", path.string().c_str(), bytes.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sndgen RESOURCE_DIR\n");
        return 2;
    }
    try {
        std::filesystem::path sounds = std::filesystem::path(argv[1]) / "sounds";
        std::filesystem::create_directories(sounds);
        Save(sounds / "Click.wav", EncodeWave(Click()));
        Save(sounds / "Win.wav", EncodeWave(Win()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sndgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
