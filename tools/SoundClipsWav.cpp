// Writes every sound the game makes to a 16-bit mono WAV file in a folder, so the sounds can be
// listened to and measured (sox stat) outside the game.
#include "audio/SoundClips.hpp"
#include "audio/SoundMixer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Emits the low bytes least significant first whatever the host's byte order, as RIFF expects:
// 0x1234 in 2 bytes goes out as 34 12.
void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36.
    Put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, 1, 2); // mono
    Put(out, static_cast<std::uint32_t>(rate), 4);
    Put(out, static_cast<std::uint32_t>(rate * 2), 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, dataBytes, 4);
    for (float s : samples) {
        // Clamping comes before scaling because a louder sample would not fit 16 bits; 0.5 becomes
        // 16384 and -1 becomes -32767.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
        Put(out, static_cast<std::uint16_t>(v), 2);
    }
    // Stream errors stick, so a failed open is still reported here.
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // The error_code overload avoids a filesystem exception; a folder that could not be created
    // shows up as a failed WriteWav.
    std::filesystem::create_directories(folder, error);
    const int rate = kerbside::SoundMixer::kDefaultSampleRate;
    // Clips and headers must share one rate, or playback speed and pitch would be off.
    kerbside::SoundClips clips(rate);
    for (int i = 0; i < clips.count(); ++i) {
        const auto& clip = clips.at(i);
        // The first failure ends the run, leaving earlier files in place.
        if (!WriteWav(folder / (clip.name + ".wav"), clip.samples, rate)) {
            std::fprintf(stderr, "cannot write %s\n", (folder / (clip.name + ".wav")).c_str());
            return 1;
        }
        std::printf("%s\n", (folder / (clip.name + ".wav")).c_str());
    }
    return 0;
}
