#pragma once

#include "app/window/SoundClips.hpp"
#include "app/window/ViewPoint.hpp"
#include "core/Ref.hpp"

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
// the game runs on.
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

    // Plays a clip of the HUD's own once, from no place in the world (at the effects' volume).
    void PlayHud(const std::string& clip);

    // Fills interleaved stereo frames. The device calls this; tests call it to hear the mix.
    void Mix(float* stereo, int frames);

    int sampleRate() const { return m_clips->sampleRate(); }
    // Voices that would be heard now.
    int audibleVoiceCount() const;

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
        // The HUD's: no source in the scene, kept until it has played out.
        bool hud = false;
        int playCount = 0;
        double position = 0;
        float appliedLeft = 0, appliedRight = 0; // the gain the last buffer ended on (no clicks)
    };

    static void DeviceCallback(void* self, std::uint8_t* stream, int length);
    void Gather(const Engine& engine, const ViewPose& listener);
    void Merge();
    void MixVoice(Voice& voice, float* stereo, int frames);
    int ClipIndex(const std::string& name);

    std::unique_ptr<SoundClips> m_clips;
    std::uint32_t m_device = 0;
    std::vector<Target> m_targets;
    std::vector<Voice> m_voices;
    std::set<std::string> m_unknownClips;
};

} // namespace kerbside
