/*
 * Synthesises every clip once in the constructor; afterwards the clips are only looked up by name
 * or index. Chimes come from Tone(), the others from their own sums of sines and noise. Each
 * builder scales its result to a chosen peak with Normalise(), and all but the looping engine then
 * fade their ends with Soften().
 */
#include "app/window/SoundClips.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kerbside {
namespace {

constexpr double kTau = 6.283185307179586;

// A small deterministic noise source (the same sounds every run).
class Noise {
  public:
    // The state wraps modulo 2^32 and its top 24 bits are used, the low bits of such a generator
    // being the least random. Dividing 0..2^24-1 by 2^23 gives 0 to just under 2, hence -1 to just
    // under 1.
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

void Normalise(std::vector<float>& s, float peak) {
    float highest = 0;
    for (float v : s)
        highest = std::max(highest, std::fabs(v));
    // A silent clip is left alone, as scaling it would divide by zero.
    if (highest > 0)
        for (float& v : s)
            v *= peak / highest;
}

} // namespace

// Indexes follow the order of these calls, and nothing is added to the list later, so pointers
// from Find() stay valid as long as this object stays in place.
SoundClips::SoundClips(int sampleRate) : m_sampleRate(std::max(sampleRate, 8000)) {
    m_clips.push_back({"engine", Engine()});
    m_clips.push_back({"pickup", Pickup()});
    m_clips.push_back({"click", Click()});
    m_clips.push_back({"coin", Coin()});
    m_clips.push_back({"crash", Crash()});
    m_clips.push_back({"countdown", Countdown()});
    m_clips.push_back({"turnCue", TurnCue()});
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
    // Keep this an even whole number: the throb runs at half of it, here 35 Hz. With 71 it would
    // run at 35.5 Hz and end the second half a cycle off, breaking the loop.
    const double base = 70;
    // Pairs of frequency multiple and amplitude.
    const double partials[][2] = {{1, 1.0}, {2, 0.6}, {3, 0.45}, {4, 0.25}, {6, 0.15}, {8, 0.08}};
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / m_sampleRate;
        double v = 0;
        for (const auto& p : partials)
            v += p[1] * std::sin(kTau * base * p[0] * t + p[0] * 0.7);
        // Swings the volume between 0.5 and 1.
        double throb = 0.75 + 0.25 * std::sin(kTau * base * 0.5 * t);
        s[static_cast<size_t>(i)] = static_cast<float>(v * throb);
    }
    // No Soften() here, since fades would be heard as a gap at each repeat.
    Normalise(s, 0.55f);
    return s;
}

// Notes overlap: note k starts at k * noteSeconds and rings to the end of the clip, added to those
// before it. With 0.08 s spacing, three notes enter at 0, 0.08 and 0.16 s. The sum can exceed 1,
// so callers normalise it.
std::vector<float> SoundClips::Tone(const float* frequencies, int notes, float noteSeconds, float decay,
                                    float length) const {
    std::vector<float> s(static_cast<size_t>(length * static_cast<float>(m_sampleRate)));
    for (int k = 0; k < notes; ++k) {
        auto start = static_cast<size_t>(noteSeconds * static_cast<float>(k * m_sampleRate));
        for (size_t i = start; i < s.size(); ++i) {
            double t = static_cast<double>(i - start) / m_sampleRate;
            // The 2 ms ramp starts each note from zero; Soften() covers only the ends of the clip,
            // not notes that enter midway.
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
        // A decay of 250 per second leaves about e^-7.5, under 0.1%, by the end of the 30 ms.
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
        // Each step moves 12% of the way to a new random value. The hiss below draws a second one,
        // so an added or removed draw changes the whole sound.
        low += 0.12f * (noise.Next() - low); // a dull, low-passed crunch
        double thump = std::sin(kTau * 55 * t) * std::exp(-t * 9);
        // The hiss fades at 4.5 + 20 = 24.5 per second in all, leaving the dull crunch and the 55
        // Hz thump to carry the tail.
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
        // A steady tone with no decay of its own, so only Soften() shapes its start and end.
        s[i] = static_cast<float>(std::sin(kTau * 660 * t) + 0.2 * std::sin(kTau * 1320 * t));
    }
    Normalise(s, 0.6f);
    Soften(s, m_sampleRate, 0.004f, 0.03f);
    return s;
}

} // namespace kerbside
