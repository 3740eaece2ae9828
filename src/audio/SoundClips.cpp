#include "audio/SoundClips.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kerbside {
namespace {

constexpr double kTau = 6.283185307179586;

// A small deterministic noise source (the same sounds every run).
class Noise {
  public:
    float Next() {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>(m_state >> 8) / static_cast<float>(1u << 23) - 1.f;
    }

  private:
    std::uint32_t m_state = 12345u;
};

// Short fades at both ends so no clip starts or stops with a click.
void Soften(std::vector<float>& s, int rate, float attackSeconds = 0.003f, float releaseSeconds = 0.01f) {
    size_t attack = std::min(s.size(), static_cast<size_t>(attackSeconds * static_cast<float>(rate)));
    size_t release = std::min(s.size(), static_cast<size_t>(releaseSeconds * static_cast<float>(rate)));
    for (size_t i = 0; i < attack; ++i)
        s[i] *= static_cast<float>(i) / static_cast<float>(attack);
    for (size_t i = 0; i < release; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(release);
}

// Equal-tempered pitch of a note counted in semitones from the A below middle C.
double Pitch(int semitonesFromA3) {
    return 220.0 * std::pow(2.0, semitonesFromA3 / 12.0);
}

// Four chords of a loop, as semitones from A3: root, then the notes above it.
struct Chord {
    int notes[4];
};

void Normalise(std::vector<float>& s, float peak) {
    float highest = 0;
    for (float v : s)
        highest = std::max(highest, std::fabs(v));
    if (highest > 0)
        for (float& v : s)
            v *= peak / highest;
}

} // namespace

SoundClips::SoundClips(int sampleRate) : m_sampleRate(std::max(sampleRate, 8000)) {
    m_clips.push_back({"engine", Engine()});
    m_clips.push_back({"pickup", Pickup()});
    m_clips.push_back({"click", Click()});
    m_clips.push_back({"coin", Coin()});
    m_clips.push_back({"crash", Crash()});
    m_clips.push_back({"countdown", Countdown()});
    m_clips.push_back({"turnCue", TurnCue()});
    m_clips.push_back({kScrape, Scrape()});
    m_clips.push_back({kMenuMusic, MenuMusic()});
    m_clips.push_back({kSnakeMusic, SnakeMusic()});
    m_clips.push_back({kCityAmbience, CityAmbience()});
}

const SoundClips::Clip* SoundClips::Find(std::string_view name) const {
    int i = IndexOf(name);
    return i < 0 ? nullptr : &m_clips[static_cast<size_t>(i)];
}

int SoundClips::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < m_clips.size(); ++i)
        if (m_clips[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::vector<float> SoundClips::Engine() const {
    // One second of whole-hertz partials returns exactly to its start, so the loop has no seam.
    // The firing of the cylinders is a throb at half the base frequency.
    const int n = m_sampleRate;
    const double base = 70;
    const double partials[][2] = {{1, 1.0}, {2, 0.6}, {3, 0.45}, {4, 0.25}, {6, 0.15}, {8, 0.08}};
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / m_sampleRate;
        double v = 0;
        for (const auto& p : partials)
            v += p[1] * std::sin(kTau * base * p[0] * t + p[0] * 0.7);
        double throb = 0.75 + 0.25 * std::sin(kTau * base * 0.5 * t);
        s[static_cast<size_t>(i)] = static_cast<float>(v * throb);
    }
    Normalise(s, 0.55f);
    return s;
}

std::vector<float> SoundClips::Tone(const float* frequencies, int notes, float noteSeconds, float decay,
                                    float length) const {
    std::vector<float> s(static_cast<size_t>(length * static_cast<float>(m_sampleRate)));
    for (int k = 0; k < notes; ++k) {
        auto start = static_cast<size_t>(noteSeconds * static_cast<float>(k * m_sampleRate));
        for (size_t i = start; i < s.size(); ++i) {
            double t = static_cast<double>(i - start) / m_sampleRate;
            double envelope = std::exp(-decay * t) * std::min(1.0, t / 0.002);
            double f = frequencies[k];
            s[i] += static_cast<float>(envelope * (std::sin(kTau * f * t) + 0.3 * std::sin(kTau * 2 * f * t) +
                                                   0.12 * std::sin(kTau * 3 * f * t)));
        }
    }
    return s;
}

std::vector<float> SoundClips::Pickup() const {
    const float notes[] = {880.f, 1108.73f, 1318.51f};
    std::vector<float> s = Tone(notes, 3, 0.08f, 6.f, 0.9f);
    Normalise(s, 0.7f);
    Soften(s, m_sampleRate, 0.001f, 0.05f);
    return s;
}

std::vector<float> SoundClips::Click() const {
    std::vector<float> s(static_cast<size_t>(0.03f * static_cast<float>(m_sampleRate)));
    Noise noise;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / m_sampleRate;
        s[i] =
            static_cast<float>(std::exp(-t * 250) * (0.7 * std::sin(kTau * 2200 * t) + 0.3 * noise.Next()));
    }
    Normalise(s, 0.6f);
    Soften(s, m_sampleRate, 0.0005f, 0.005f);
    return s;
}

std::vector<float> SoundClips::TurnCue() const {
    // Quieter and lower than the coin, so a driver hears it without taking it for a reward.
    const float notes[] = {783.99f, 659.25f};
    std::vector<float> s = Tone(notes, 2, 0.06f, 14.f, 0.25f);
    Normalise(s, 0.45f);
    Soften(s, m_sampleRate, 0.001f, 0.03f);
    return s;
}

std::vector<float> SoundClips::Coin() const {
    const float notes[] = {987.77f, 1318.51f};
    std::vector<float> s = Tone(notes, 2, 0.07f, 9.f, 0.5f);
    Normalise(s, 0.65f);
    Soften(s, m_sampleRate, 0.001f, 0.03f);
    return s;
}

std::vector<float> SoundClips::Crash() const {
    std::vector<float> s(static_cast<size_t>(0.9f * static_cast<float>(m_sampleRate)));
    Noise noise;
    float low = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / m_sampleRate;
        low += 0.12f * (noise.Next() - low); // a dull, low-passed crunch
        double thump = std::sin(kTau * 55 * t) * std::exp(-t * 9);
        s[i] = static_cast<float>(std::exp(-t * 4.5) * (0.8 * low + 0.25 * noise.Next() * std::exp(-t * 20)) +
                                  0.6 * thump);
    }
    Normalise(s, 0.8f);
    Soften(s, m_sampleRate, 0.001f, 0.08f);
    return s;
}

std::vector<float> SoundClips::Countdown() const {
    std::vector<float> s(static_cast<size_t>(0.18f * static_cast<float>(m_sampleRate)));
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / m_sampleRate;
        s[i] = static_cast<float>(std::sin(kTau * 660 * t) + 0.2 * std::sin(kTau * 1320 * t));
    }
    Normalise(s, 0.6f);
    Soften(s, m_sampleRate, 0.004f, 0.03f);
    return s;
}

std::vector<float> SoundClips::Scrape() const {
    // Grit: band-passed noise whose loudness jitters as the metal catches and slips, over a ring.
    std::vector<float> s(static_cast<size_t>(0.6f * static_cast<float>(m_sampleRate)));
    Noise noise;
    float low = 0, lower = 0, grip = 1;
    const int catchEvery = m_sampleRate / 35;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / m_sampleRate;
        float white = noise.Next();
        low += 0.35f * (white - low);
        lower += 0.06f * (white - lower);
        if (static_cast<int>(i) % catchEvery == 0)
            grip = 0.45f + 0.55f * std::fabs(noise.Next());
        double ring = 0.25 * std::sin(kTau * 1870 * t) + 0.18 * std::sin(kTau * 2710 * t);
        s[i] = static_cast<float>(std::exp(-t * 3.2) * (grip * (low - lower) + ring * std::exp(-t * 6)));
    }
    Normalise(s, 0.6f);
    Soften(s, m_sampleRate, 0.004f, 0.12f);
    return s;
}

void SoundClips::AddNote(std::vector<float>& loop, double start, double frequency, double seconds,
                         double level, double decay, double attack) const {
    const auto length = static_cast<long long>(loop.size());
    const auto first = static_cast<long long>(start * m_sampleRate);
    const double release = 0.06;
    const auto count = static_cast<long long>((seconds + release) * m_sampleRate);
    for (long long k = 0; k < count; ++k) {
        double t = static_cast<double>(k) / m_sampleRate;
        double envelope = std::min(1.0, t / attack) * std::exp(-decay * t);
        if (t > seconds)
            envelope *= 1 - (t - seconds) / release;
        double v = std::sin(kTau * frequency * t) + 0.3 * std::sin(kTau * 2 * frequency * t) +
                   0.1 * std::sin(kTau * 3 * frequency * t);
        loop[static_cast<size_t>((first + k) % length)] += static_cast<float>(level * envelope * v);
    }
}

std::vector<float> SoundClips::MenuMusic() const {
    // A calm loop of eight seconds: four chords held as a soft pad, a bass note on each beat and
    // an arpeggio of eighths above them.
    const Chord chords[] = {{{3, 7, 10, 14}}, {{0, 3, 7, 10}}, {{-4, 0, 3, 7}}, {{-2, 2, 5, 9}}};
    const double chordSeconds = 2, beat = 0.5;
    std::vector<float> s(static_cast<size_t>(8 * m_sampleRate));
    for (int c = 0; c < 4; ++c) {
        const Chord& chord = chords[c];
        const double at = c * chordSeconds;
        for (int n = 1; n < 4; ++n)
            AddNote(s, at, Pitch(chord.notes[n]), chordSeconds - 0.05, 0.12, 0.3, 0.35);
        for (int b = 0; b < 4; ++b)
            AddNote(s, at + b * beat, Pitch(chord.notes[0] - 12), beat * 0.8, 0.3, 2.5, 0.01);
        const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int e = 0; e < 8; ++e)
            AddNote(s, at + e * beat / 2, Pitch(chord.notes[pattern[e]] + 12), 0.22, 0.09, 7);
    }
    Normalise(s, 0.5f);
    return s;
}

std::vector<float> SoundClips::SnakeMusic() const {
    // Driving and faster: a bass pulse of eighths, a kick on every beat, a tick on the off-beats and
    // a run of sixteenths, over four minor chords in eight seconds.
    const Chord chords[] = {{{0, 3, 7, 12}}, {{-4, 0, 3, 8}}, {{3, 7, 10, 15}}, {{-2, 2, 5, 10}}};
    const double chordSeconds = 2, sixteenth = 0.125;
    std::vector<float> s(static_cast<size_t>(8 * m_sampleRate));
    const auto length = static_cast<long long>(s.size());
    Noise noise;
    for (int c = 0; c < 4; ++c) {
        const Chord& chord = chords[c];
        const double at = c * chordSeconds;
        for (int e = 0; e < 8; ++e)
            AddNote(s, at + e * 2 * sixteenth, Pitch(chord.notes[0] - 24 + (e % 2) * 12), 0.2, 0.32, 6,
                    0.003);
        const int run[] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 2, 1, 3, 2, 3, 1, 2};
        for (int n = 0; n < 16; ++n)
            AddNote(s, at + n * sixteenth, Pitch(chord.notes[run[n]] + 12), 0.1, 0.07, 12, 0.002);
    }
    // The kick falls in pitch as it fades; the tick is a burst of noise.
    for (int beat = 0; beat < 16; ++beat) {
        const auto kick = static_cast<long long>(beat * 0.5 * m_sampleRate);
        double phase = 0;
        for (long long k = 0; k < m_sampleRate / 5; ++k) {
            double t = static_cast<double>(k) / m_sampleRate;
            phase += kTau * (45 + 90 * std::exp(-t * 30)) / m_sampleRate;
            s[static_cast<size_t>((kick + k) % length)] +=
                static_cast<float>(0.4 * std::exp(-t * 16) * std::sin(phase) * std::min(1.0, t / 0.001));
        }
        const auto tick = kick + static_cast<long long>(0.25 * m_sampleRate);
        for (long long k = 0; k < m_sampleRate / 25; ++k) {
            double t = static_cast<double>(k) / m_sampleRate;
            s[static_cast<size_t>((tick + k) % length)] +=
                static_cast<float>(0.12 * std::exp(-t * 90) * noise.Next());
        }
    }
    Normalise(s, 0.6f);
    return s;
}

std::vector<float> SoundClips::CityAmbience() const {
    // Twelve seconds of a far-off rumble of traffic that swells and ebbs, with a few birds.
    const int n = 12 * m_sampleRate, overlap = m_sampleRate / 2;
    std::vector<float> hum(static_cast<size_t>(n + overlap));
    Noise noise;
    float low = 0, lower = 0;
    for (size_t i = 0; i < hum.size(); ++i) {
        float white = noise.Next();
        low += 0.02f * (white - low);
        lower += 0.004f * (white - lower);
        hum[i] = 0.6f * low + 1.5f * lower;
    }
    // The noise's own end cross-fades into its start, so the rumble has no seam.
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float blend = i < overlap ? static_cast<float>(i) / static_cast<float>(overlap) : 1.f;
        s[static_cast<size_t>(i)] = hum[static_cast<size_t>(i)] * blend +
                                    (i < overlap ? hum[static_cast<size_t>(n + i)] * (1 - blend) : 0.f);
    }
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / m_sampleRate;
        // Whole cycles in the loop's length: the swell returns to where it began.
        s[static_cast<size_t>(i)] *=
            static_cast<float>(0.75 + 0.15 * std::sin(kTau * t / 6) + 0.1 * std::sin(kTau * t / 4 + 1));
    }
    Normalise(s, 0.3f);
    // Birds: short chirps falling in pitch with a flutter, in little groups.
    const double groups[][3] = {{1.3, 4200, 3}, {4.6, 3600, 2}, {7.9, 4700, 4}, {10.6, 3900, 2}};
    const auto length = static_cast<long long>(n);
    for (const auto& g : groups) {
        for (int c = 0; c < static_cast<int>(g[2]); ++c) {
            const auto first = static_cast<long long>((g[0] + c * 0.16) * m_sampleRate);
            double phase = 0;
            const double chirp = 0.09;
            for (long long k = 0; k < static_cast<long long>(chirp * m_sampleRate); ++k) {
                double t = static_cast<double>(k) / m_sampleRate;
                double f = g[1] * (1 - 0.3 * t / chirp) + 180 * std::sin(kTau * 40 * t);
                phase += kTau * f / m_sampleRate;
                double envelope = std::sin(3.14159265 * t / chirp);
                s[static_cast<size_t>((first + k) % length)] +=
                    static_cast<float>(0.12 * envelope * envelope * std::sin(phase));
            }
        }
    }
    return s;
}

} // namespace kerbside
