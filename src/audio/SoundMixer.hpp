#pragma once

#include "audio/SoundClips.hpp"
#include "core/Ref.hpp"
#include "render/ViewPoint.hpp"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kerbside {

class AudioSource;
class Engine;

// Plays the engine's sound sources through SDL audio: every playing source on an active object, by
// its clip name, at its pitch and volume, looping or once, and placed in the world by its spatial
// blend (quieter with distance from the listener, panned to its side). While the listener is paused
// nothing is heard and every sound holds its place. Without an audio device it stays silent and
// the game runs on. Besides the sources it plays what the game asks of it directly: one tune and one
// ambience at a time under everything (each with the player's own volume), and one-shot cues (a
// click, a coin, a crash) that are not placed in the world.
class SoundMixer {
  public:
    static constexpr int kDefaultSampleRate = 48000;
    // The car's engine, turned by its own volume setting.
    static constexpr const char* kEngineClip = "engine";

    SoundMixer();
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // Opens the default output device; false with a reason when there is none (then it stays silent).
    bool Open(std::string& error);
    bool isOpen() const { return m_device != 0; }

    // Once per frame: takes the state of the engine's sources, heard from the view of this frame.
    void Update(const Engine& engine);
    void Update(const Engine& engine, const ViewPose& listener);

    // The tune and the ambience to loop from the next Update on; an empty name for none. A change of
    // tune starts the new one from its beginning while the old one fades out.
    void SetMusic(const std::string& clip);
    void SetAmbience(const std::string& clip);
    // Plays a clip once from the next Update on, at this share of the effects' volume.
    void PlayCue(const std::string& clip, float volume);

    // Fills interleaved stereo frames. The device calls this; tests call it to hear the mix.
    void Mix(float* stereo, int frames);

    int sampleRate() const { return m_clips->sampleRate(); }
    // Voices that would be heard now.
    int audibleVoiceCount() const;
    // The tune and ambience playing now (empty for none).
    std::string music() const;
    std::string ambience() const;

  private:
    struct Target {
        AudioSource* source;
        int clip;
        float gainLeft, gainRight, pitch;
        bool loop, wantsPlay;
        int playCount;
    };
    struct Voice {
        Ref<AudioSource> source;
        const AudioSource* key = nullptr;
        int clip = -1;
        float gainLeft = 0, gainRight = 0, pitch = 1;
        bool loop = false, wantsPlay = false, finished = false, seen = false;
        int playCount = 0;
        double position = 0;
        float appliedLeft = 0, appliedRight = 0; // the gain the last buffer ended on (no clicks)
    };

    static void DeviceCallback(void* self, std::uint8_t* stream, int length);
    void Gather(const Engine& engine, const ViewPose& listener);
    void Merge();
    void MergeBackground(float musicGain, float ambienceGain, bool paused);
    static void Follow(Voice& bed, int clip, float gain, bool paused, std::vector<Voice>& fading);
    void MixVoice(Voice& voice, float* stereo, int frames);
    int ClipIndex(const std::string& name);

    std::unique_ptr<SoundClips> m_clips;
    std::uint32_t m_device = 0;
    std::vector<Target> m_targets;
    std::vector<Voice> m_voices;
    // Not tied to a source: the tune, the ambience, and the cues and old tunes playing out.
    Voice m_music, m_ambience;
    std::vector<Voice> m_loose;
    int m_wantedMusic = -1, m_wantedAmbience = -1;
    struct Cue {
        int clip;
        float volume;
    };
    std::vector<Cue> m_cues;
    float m_effectsGain = 1;
    std::set<std::string> m_unknownClips;
};

} // namespace kerbside
