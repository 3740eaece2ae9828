/*
 * Turns the game's sound sources, background loops and cues into one stereo stream. Each Update
 * gathers what the sources want into targets without holding the device lock, then merges them
 * into persistent voices under it, because the device callback reads and advances those same
 * voices on SDL's own thread. Requests for music, ambience and cues are only noted when made and
 * take effect in the next Update. Mix adds every voice into the buffer, sliding gains from where
 * the last buffer ended so that changes don't click.
 */
#include "audio/SoundMixer.hpp"

#include "audio/AudioDrivers.hpp"

#include "services/GameSettings.hpp"

#include "core/AudioListener.hpp"
#include "core/AudioSource.hpp"
#include "core/Engine.hpp"
#include "core/Log.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace kerbside {
namespace {

// Also bounds how many clip samples a voice steps over per output frame.
constexpr float kMaxPitch = 4;
// Headroom for overlapping sounds: a sum of 1.25 lands exactly on full scale, and anything louder
// is clipped in Mix.
constexpr float kMasterGain = 0.8f;
// The last part of a source's range over which it fades out instead of stopping dead.
constexpr float kEdgeFade = 0.2f;

// How much of a placed sound is heard at a distance: full inside minDistance, then falling as
// minDistance / distance, and gone at maxDistance.
float DistanceGain(float distance, float minDistance, float maxDistance) {
    // The floor keeps the numerator of the falloff above zero, and the next line keeps the range
    // from ending before it starts.
    minDistance = std::max(minDistance, 0.01f);
    maxDistance = std::max(maxDistance, minDistance);
    if (distance >= maxDistance)
        return 0;
    float gain = distance <= minDistance ? 1.f : minDistance / distance;
    // With a range of 2 to 50 the fade starts at 40; at 45 the gain is 2/45 halved, about 0.022.
    float fadeFrom = maxDistance * (1 - kEdgeFade);
    if (distance > fadeFrom)
        gain *= (maxDistance - distance) / (maxDistance - fadeFrom);
    return gain;
}

} // namespace

// Clips exist from construction, so lookups and Mix work before Open or without any device.
SoundMixer::SoundMixer() : m_clips(std::make_unique<SoundClips>(kDefaultSampleRate)) {
    m_targets.reserve(64);
    m_voices.reserve(64);
    m_loose.reserve(16);
    m_cues.reserve(8);
}

SoundMixer::~SoundMixer() {
    if (m_device) {
        // Closing comes first: it stops the callback before the members it reads are destroyed.
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SoundMixer::Open(std::string& error) {
    if (m_device)
        return true;
    const std::string allowed = AudioDrivers::Allowed();
    // With no restriction the hint stays untouched, and a failure below reports SDL's own reason
    // instead of the fixed text.
    if (!allowed.empty())
        SDL_SetHint(SDL_HINT_AUDIODRIVER, allowed.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = allowed.empty() ? std::string("no audio: ") + SDL_GetError()
                                : "there is no sound card and no sound server";
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kDefaultSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &SoundMixer::DeviceCallback;
    want.userdata = this;
    // Only the rate may differ from the request. SDL converts format and channels itself, so the
    // callback can rely on interleaved float stereo.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!m_device) {
        error = std::string("no audio device: ") + SDL_GetError();
        // Balances the init above; the destructor does so only when a device was opened.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device is still paused here, so the clips can be remade for its rate.
    if (have.freq != m_clips->sampleRate())
        m_clips = std::make_unique<SoundClips>(have.freq);
    // From here the callback may run at any moment, so voices may be touched only under the device
    // lock.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

// SDL counts bytes and Mix counts frames of two floats: 4096 bytes are 512 frames.
void SoundMixer::DeviceCallback(void* self, std::uint8_t* stream, int length) {
    static_cast<SoundMixer*>(self)->Mix(reinterpret_cast<float*>(stream),
                                        length / static_cast<int>(sizeof(float) * 2));
}

int SoundMixer::ClipIndex(const std::string& name) {
    int index = m_clips->IndexOf(name);
    // The insert succeeds only the first time, so a source asking every frame for an unknown clip
    // logs one line. An empty name is silently no clip.
    if (index < 0 && !name.empty() && m_unknownClips.insert(name).second)
        Log::Line("no sound is made for the clip \"" + name + "\"; its source stays silent");
    return index;
}

void SoundMixer::Update(const Engine& engine) {
    Update(engine, ViewPoint::Choose(engine, Vector3::zero(), 100));
}

void SoundMixer::SetMusic(const std::string& clip) {
    // An unknown name also gives −1, so it ends the current tune just as an empty one does.
    m_wantedMusic = clip.empty() ? -1 : ClipIndex(clip);
}

void SoundMixer::SetAmbience(const std::string& clip) {
    m_wantedAmbience = clip.empty() ? -1 : ClipIndex(clip);
}

void SoundMixer::PlayCue(const std::string& clip, float volume) {
    int index = ClipIndex(clip);
    // Cues wait here, outside the callback's reach, until MergeBackground turns them into voices.
    if (index >= 0 && volume > 0)
        m_cues.push_back({index, volume});
}

std::string SoundMixer::music() const {
    return m_wantedMusic < 0 ? std::string() : m_clips->at(m_wantedMusic).name;
}

std::string SoundMixer::ambience() const {
    return m_wantedAmbience < 0 ? std::string() : m_clips->at(m_wantedAmbience).name;
}

void SoundMixer::Update(const Engine& engine, const ViewPose& listener) {
    // Done before locking, since it fills only m_targets, which the callback never reads; the
    // audio thread is held up just for the merge.
    Gather(engine, listener);
    const GameSettings& settings = GameSettings::Current();
    const float master = settings.mute ? 0.f : std::max(0.f, AudioListener::volume()) * settings.masterVolume;
    const float musicGain = master * settings.musicVolume;
    const float ambienceGain = master * settings.ambienceVolume;
    // Must be set before MergeBackground, which scales the queued cues by it.
    m_effectsGain = master * settings.effectsVolume;
    if (m_device)
        SDL_LockAudioDevice(m_device);
    Merge();
    MergeBackground(musicGain, ambienceGain, AudioListener::pause());
    if (m_device)
        SDL_UnlockAudioDevice(m_device);
}

void SoundMixer::Gather(const Engine& engine, const ViewPose& listener) {
    m_targets.clear();
    const bool paused = AudioListener::pause();
    const GameSettings& settings = GameSettings::Current();
    const float master = settings.mute ? 0.f : std::max(0.f, AudioListener::volume()) * settings.masterVolume;
    const Vector3 right = listener.rotation * Vector3::right();
    for (const auto& object : engine.objects()) {
        if (object->isDestroyPending() || !object->activeInHierarchy())
            continue;
        for (const auto& component : object->components()) {
            auto* source = dynamic_cast<AudioSource*>(component.get());
            if (!source || !source->enabled || source->isDestroyPending())
                continue;
            int clip = ClipIndex(source->clip);
            if (clip < 0)
                continue;
            float blend = std::clamp(source->spatialBlend, 0.f, 1.f);
            Vector3 offset = source->transform().position() - listener.position;
            float distance = offset.magnitude();
            float placed = DistanceGain(distance, source->minDistance, source->maxDistance);
            // The player's settings: the engine's own volume, and one for every other sound.
            const float group = source->clip == kEngineClip ? settings.engineVolume : settings.effectsVolume;
            // Blend mixes the unplaced and the placed level: at blend 0.5 and a distance gain of
            // 0.2, the factor is 0.6.
            float gain = std::max(0.f, source->volume) * master * group * (1 - blend + blend * placed);
            // Equal-power panning by how far to the listener's right the source lies.
            float pan = distance > 1e-3f
                            ? std::clamp(Vector3::Dot(offset / distance, right), -1.f, 1.f) * blend
                            : 0.f;
            // Pan −1..1 becomes 0 to 90 degrees. At the centre, cos 45° times √2 gives 1 on both
            // sides; hard right gives 0 and about 1.41.
            float angle = (pan + 1) * 0.25f * 3.14159265f;
            const float kCentre = 1.41421356f;
            // A source that is paused or stopped still gets a target, so Merge keeps its voice and
            // position. A negative pitch plays forwards at the same speed.
            m_targets.push_back({source, clip, gain * std::cos(angle) * kCentre,
                                 gain * std::sin(angle) * kCentre,
                                 std::min(std::fabs(source->pitch), kMaxPitch), source->loop,
                                 source->isPlaying() && !paused, source->playCount()});
        }
    }
}

void SoundMixer::Merge() {
    for (Voice& v : m_voices)
        v.seen = false;
    for (const Target& t : m_targets) {
        // The address alone is not enough, as a new source can be allocated where a freed one was;
        // the voice's reference must still hold too.
        auto it = std::find_if(m_voices.begin(), m_voices.end(),
                               [&](const Voice& v) { return v.key == t.source && v.source; });
        if (it == m_voices.end()) {
            Voice v;
            v.source = Ref<AudioSource>(t.source);
            v.key = t.source;
            v.clip = t.clip;
            v.playCount = t.playCount;
            m_voices.push_back(v);
            // The push may have moved the storage, so the iterator is taken afresh.
            it = m_voices.end() - 1;
        }
        Voice& v = *it;
        // Play() again, or another clip: start from the beginning.
        if (v.playCount != t.playCount || v.clip != t.clip) {
            v.position = 0;
            v.finished = false;
        }
        v.clip = t.clip;
        v.playCount = t.playCount;
        v.gainLeft = t.gainLeft;
        v.gainRight = t.gainRight;
        v.pitch = t.pitch;
        v.loop = t.loop;
        // Looping switched on revives a voice that had ended; MixVoice wraps its position back
        // into the clip.
        if (v.loop)
            v.finished = false;
        v.wantsPlay = t.wantsPlay;
        v.seen = true;
    }
    // A source that was not gathered, for instance a disabled one, loses its voice and its place;
    // on return it starts from the beginning.
    std::erase_if(m_voices, [](const Voice& v) { return !v.seen; });
}

void SoundMixer::Follow(Voice& bed, int clip, float gain, bool paused, std::vector<Voice>& fading) {
    if (bed.clip != clip) {
        if (bed.clip >= 0) {
            bed.wantsPlay = false; // rings down to silence over the next buffer, then goes
            // The copy keeps its position and last applied gains, so the fade continues from what
            // was heard. The fresh bed has applied gains of 0 and fades in.
            fading.push_back(bed);
        }
        bed = Voice();
        bed.clip = clip;
        bed.loop = true;
    }
    bed.wantsPlay = clip >= 0 && !paused;
    bed.gainLeft = bed.gainRight = gain;
}

void SoundMixer::MergeBackground(float musicGain, float ambienceGain, bool paused) {
    // Runs before new voices are added. A fading tune stays until a buffer has brought it to 0;
    // testing the left side suffices because beds have equal gains.
    std::erase_if(m_loose, [](const Voice& v) { return v.finished || (!v.wantsPlay && v.appliedLeft == 0); });
    Follow(m_music, m_wantedMusic, musicGain, paused, m_loose);
    Follow(m_ambience, m_wantedAmbience, ambienceGain, paused, m_loose);
    for (const Cue& cue : m_cues) {
        Voice v;
        v.clip = cue.clip;
        v.wantsPlay = true; // the buttons of the pause screen click too
        // The gain is fixed when the cue starts; later volume changes don't reach it.
        v.gainLeft = v.gainRight = m_effectsGain * cue.volume;
        m_loose.push_back(v);
    }
    m_cues.clear();
}

void SoundMixer::MixVoice(Voice& v, float* out, int frames) {
    const std::vector<float>& samples = m_clips->at(v.clip).samples;
    const auto length = static_cast<double>(samples.size());
    bool playing = v.wantsPlay && !v.finished && length > 0;
    float targetLeft = playing ? v.gainLeft : 0, targetRight = playing ? v.gainRight : 0;
    // Returning without advancing is what holds a paused sound's place. A voice just told to stop
    // passes this test once more, to ramp down over one buffer.
    if (!playing && v.appliedLeft == 0 && v.appliedRight == 0)
        return;
    if (v.finished || length == 0) {
        v.appliedLeft = v.appliedRight = 0;
        return;
    }
    const float inverseFrames = 1.f / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        if (v.position >= length) {
            if (!v.loop) {
                v.finished = true;
                break;
            }
            // Keeps the overshoot so the loop stays in time: in a clip of 1000 samples, 1002.5
            // becomes 2.5.
            v.position = std::fmod(v.position, length);
        }
        auto index = static_cast<size_t>(v.position);
        double frac = v.position - static_cast<double>(index);
        // The neighbour for interpolation: past the last sample a loop blends into its first,
        // while a one-shot repeats its last.
        size_t next = index + 1 < samples.size() ? index + 1 : (v.loop ? 0 : index);
        float s = static_cast<float>(samples[index] + (samples[next] - samples[index]) * frac);
        // Reaches exactly 1 on the last frame: going from 0 to 0.8 over 512 frames, the gain is
        // 0.4 at i = 255.
        float k = static_cast<float>(i + 1) * inverseFrames;
        out[2 * i] += s * (v.appliedLeft + (targetLeft - v.appliedLeft) * k);
        out[2 * i + 1] += s * (v.appliedRight + (targetRight - v.appliedRight) * k);
        v.position += v.pitch;
    }
    v.appliedLeft = targetLeft;
    v.appliedRight = targetRight;
}

void SoundMixer::Mix(float* stereo, int frames) {
    std::fill(stereo, stereo + 2 * frames, 0.f);
    // MixVoice divides by the frame count.
    if (frames <= 0)
        return;
    for (Voice& v : m_voices)
        MixVoice(v, stereo, frames);
    // A bed without a clip holds −1, which MixVoice would use as an index.
    if (m_music.clip >= 0)
        MixVoice(m_music, stereo, frames);
    if (m_ambience.clip >= 0)
        MixVoice(m_ambience, stereo, frames);
    for (Voice& v : m_loose)
        MixVoice(v, stereo, frames);
    for (int i = 0; i < 2 * frames; ++i)
        stereo[i] = std::clamp(stereo[i] * kMasterGain, -1.f, 1.f);
}

int SoundMixer::audibleVoiceCount() const {
    if (m_device)
        SDL_LockAudioDevice(m_device);
    // Counts source voices only, by the gains they aim for; music, ambience and cues are left out.
    auto count = std::count_if(m_voices.begin(), m_voices.end(), [&](const Voice& v) {
        return v.wantsPlay && !v.finished && (v.gainLeft > 0 || v.gainRight > 0);
    });
    if (m_device)
        SDL_UnlockAudioDevice(m_device);
    return static_cast<int>(count);
}

} // namespace kerbside
