/*
 * Plays sources from an Engine through SoundMixer and measures the stereo samples that come out.
 * Hear does the work for most tests: one Update takes in the scene and the listener's view, then
 * Mix fills the buffer piece by piece, and Loudness and ZeroCrossings read what it left there.
 * Changes fade over the first piece, so many tests call Hear twice and measure only the second
 * stretch. The listener's state and the player's settings live outside the fixture and are reset
 * around the tests.
 */
#include "audio/SoundMixer.hpp"
#include "hud/TurnCueBell.hpp"
#include "services/GameSettings.hpp"

#include "core/AudioListener.hpp"
#include "core/AudioSource.hpp"
#include "core/Engine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace kerbside {
namespace {

// The mixer heard without a device: the test pulls buffers as the device would.
class SoundMixerTest : public testing::Test {
  protected:
    // Pause and volume are static in AudioListener, so without this a value left by one test would
    // carry over into the next.
    void SetUp() override {
        AudioListener::SetPause(false);
        AudioListener::SetVolume(1);
    }
    void TearDown() override {
        AudioListener::SetPause(false);
        GameSettings::Current() = GameSettings();
    }

    // Gives the source an object of its own, named after the clip, and leaves it stopped until the
    // test calls Play. Looping is the default so that a long stretch does not run off the end of a
    // short clip.
    AudioSource& AddSource(const char* clip, Vector3 position = {}, bool loop = true) {
        SceneObject& o = engine.CreateObject(clip);
        o.transform().SetPosition(position);
        AudioSource& s = o.AddComponent<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        return s;
    }
    // Updates from a listener at the origin facing +z, then mixes `seconds` of sound.
    void Hear(float seconds) {
        // One Update serves the whole stretch, so a change made to a source, a setting or the
        // listener is heard from the next Hear on.
        mixer.Update(engine, ViewPose{});
        // Two floats a frame, left then right: 0.1 s at 48000 Hz would be 4800 frames and 9600
        // floats.
        buffer.assign(static_cast<size_t>(seconds * static_cast<float>(mixer.sampleRate())) * 2, 0.f);
        // In device-sized pieces, as the callback would ask for them.
        const int piece = 512;
        int frames = static_cast<int>(buffer.size() / 2);
        // The last piece is cut to what remains: 4800 frames make nine pieces of 512 and one of
        // 192.
        for (int done = 0; done < frames; done += piece)
            mixer.Mix(buffer.data() + 2 * done, std::min(piece, frames - done));
    }
    // Root mean square of one channel, 0 for left and 1 for right. It steps over the other
    // channel's samples and divides by the number of frames, so it needs a buffer that Hear has
    // filled.
    float Loudness(int channel) const {
        double sum = 0;
        for (size_t i = static_cast<size_t>(channel); i < buffer.size(); i += 2)
            sum += buffer[i] * buffer[i];
        return static_cast<float>(std::sqrt(sum / static_cast<double>(buffer.size() / 2)));
    }
    float Loudness() const { return (Loudness(0) + Loudness(1)) / 2; }
    // Counts the sign changes in the left channel, as a measure of pitch: a plain tone crosses
    // zero twice a cycle, so 440 Hz over half a second gives about 440. Zero counts as positive,
    // so silence gives none.
    int ZeroCrossings() const {
        int n = 0;
        for (size_t i = 2; i < buffer.size(); i += 2)
            n += (buffer[i - 2] < 0) != (buffer[i] < 0);
        return n;
    }

    Engine engine;
    SoundMixer mixer;
    std::vector<float> buffer;
};

TEST_F(SoundMixerTest, PlayingSourceIsHeardAndStoppedOneIsNot) {
    AudioSource& engineSound = AddSource("engine");
    Hear(0.2f);
    EXPECT_EQ(Loudness(), 0) << "not playing yet";
    engineSound.Play();
    Hear(0.2f);
    EXPECT_GT(Loudness(), 0.05f);
    engineSound.Stop();
    Hear(0.1f); // fades out over one piece
    Hear(0.1f);
    EXPECT_EQ(Loudness(), 0);
}

TEST_F(SoundMixerTest, NothingIsHeardWhileTheListenerIsPausedAndPlayResumes) {
    AddSource("engine").Play();
    Hear(0.1f);
    AudioListener::SetPause(true);
    // This short stretch takes up the fade, so the next one can be compared with exactly zero.
    Hear(0.05f);
    Hear(0.2f);
    EXPECT_EQ(Loudness(), 0);
    AudioListener::SetPause(false);
    Hear(0.2f);
    EXPECT_GT(Loudness(), 0.05f);
}

TEST_F(SoundMixerTest, SourceOnAHiddenObjectIsSilent) {
    AudioSource& s = AddSource("engine");
    s.Play();
    s.gameObject().SetActive(false);
    Hear(0.2f);
    EXPECT_EQ(Loudness(), 0);
}

TEST_F(SoundMixerTest, HigherPitchPlaysFaster) {
    AudioSource& s = AddSource("countdown");
    s.Play();
    Hear(0.1f);
    int normal = ZeroCrossings();
    s.pitch = 2;
    // Starts the beep over, so that 0.05 s at double pitch runs through the same part of the clip
    // as 0.1 s did before, with about as many crossings.
    s.Play();
    Hear(0.05f); // the same beep in half the time
    EXPECT_NEAR(static_cast<double>(ZeroCrossings()), normal, normal * 0.15);
}

TEST_F(SoundMixerTest, EngineHumFollowsThePitchOfItsSource) {
    AudioSource& s = AddSource("engine");
    s.pitch = 0.5f;
    s.Play();
    Hear(0.5f);
    int low = ZeroCrossings();
    // Changed with no new Play, so the voice already sounding has to take up the pitch. The hum
    // should then cross zero 1.5 / 0.5 = 3 times as often.
    s.pitch = 1.5f;
    Hear(0.5f);
    EXPECT_NEAR(static_cast<double>(ZeroCrossings()) / low, 3.0, 0.4);
}

TEST_F(SoundMixerTest, OneShotEndsAndPlaysAgainFromTheStart) {
    AudioSource& chime = AddSource("pickup", {}, false);
    chime.Play();
    Hear(0.3f);
    float first = Loudness();
    EXPECT_GT(first, 0.02f);
    // Long enough to outlast the chime, so the stretch after it should hold nothing at all.
    Hear(2.f);
    Hear(0.3f);
    EXPECT_EQ(Loudness(), 0) << "the chime is over";
    chime.Play();
    Hear(0.3f);
    EXPECT_NEAR(Loudness(), first, first * 0.05f);
}

TEST_F(SoundMixerTest, VolumeScalesTheSound) {
    AudioSource& s = AddSource("engine");
    s.Play();
    Hear(0.2f);
    Hear(0.2f);
    float full = Loudness();
    s.volume = 0.25f;
    // Lets the change of volume settle before the level is measured.
    Hear(0.02f);
    Hear(0.2f);
    EXPECT_NEAR(Loudness(), full * 0.25f, full * 0.02f);
}

// The player's volumes: master and mute over everything, the engine's and the effects' each over its own.
TEST_F(SoundMixerTest, PlayersVolumeSettingsScaleTheirSoundsAtOnce) {
    // One change to the settings, and the share of its full loudness that each of the two sounds
    // should keep.
    struct Case {
        const char* what;
        void (*set)(GameSettings&);
        float engineShare, effectShare;
    };
    const Case cases[] = {
        {"master at a half", [](GameSettings& s) { s.masterVolume = 0.5f; }, 0.5f, 0.5f},
        {"muted", [](GameSettings& s) { s.mute = true; }, 0, 0},
        {"engine off", [](GameSettings& s) { s.engineVolume = 0; }, 0, 1},
        {"effects at a quarter", [](GameSettings& s) { s.effectsVolume = 0.25f; }, 1, 0.25f},
    };
    AudioSource& engineSound = AddSource("engine");
    AudioSource& effect = AddSource("crash");
    engineSound.Play();
    effect.Play();
    // Measures one source alone by disabling the other. The silenced one is enabled again before
    // returning, as the next call may be the one that listens to it.
    auto loudnessOf = [&](AudioSource& heard, AudioSource& silenced) {
        silenced.enabled = false;
        heard.enabled = true;
        heard.Play(); // from its start, so every case hears the same stretch of it
        Hear(0.02f);
        Hear(0.1f);
        silenced.enabled = true;
        return Loudness();
    };
    // The full levels come from the default settings, and every share in the table is a fraction
    // of these.
    const float engineFull = loudnessOf(engineSound, effect);
    const float effectFull = loudnessOf(effect, engineSound);
    ASSERT_GT(engineFull, 0.01f);
    ASSERT_GT(effectFull, 0.01f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from the defaults; otherwise "muted" would silence the cases after it.
        GameSettings::Current() = GameSettings();
        c.set(GameSettings::Current());
        // The tolerance is a part of the full level, not of the expected one, because the expected
        // one can be zero.
        EXPECT_NEAR(loudnessOf(engineSound, effect), engineFull * c.engineShare, engineFull * 0.03f);
        EXPECT_NEAR(loudnessOf(effect, engineSound), effectFull * c.effectShare, effectFull * 0.03f);
    }
}

TEST_F(SoundMixerTest, PlacedSoundFadesWithDistanceAndPansToItsSide) {
    AudioSource& near = AddSource("engine", {0, 0, 5});
    near.spatialBlend = 1;
    near.minDistance = 5;
    near.Play();
    Hear(0.2f);
    Hear(0.2f);
    float nearLoudness = Loudness();

    // At a distance of 5 the gain was 5 / 5 = 1; here it should be 5 / 50 = 0.1.
    near.transform().SetPosition({0, 0, 50});
    Hear(0.02f);
    Hear(0.2f);
    EXPECT_NEAR(Loudness(), nearLoudness * 0.1f, nearLoudness * 0.02f) << "min distance / distance";

    near.transform().SetPosition({0, 0, 600}); // beyond its max distance of 500
    Hear(0.02f);
    Hear(0.2f);
    EXPECT_EQ(Loudness(), 0);

    // Back at the minimum distance, so the difference between the channels comes from the panning
    // and not from the fading.
    near.transform().SetPosition({5, 0, 0}); // to the listener's right
    Hear(0.02f);
    Hear(0.2f);
    EXPECT_GT(Loudness(1), 4 * Loudness(0));
}

TEST_F(SoundMixerTest, UnplacedSoundIgnoresDistance) {
    AudioSource& s = AddSource("engine", {0, 0, 5});
    s.Play();
    Hear(0.2f);
    Hear(0.2f);
    float here = Loudness();
    // Far off and to one side: a placed sound would be both quieter and mostly in the right
    // channel, while this one keeps its level and stays even.
    s.transform().SetPosition({300, 0, 0});
    Hear(0.2f);
    Hear(0.2f);
    EXPECT_NEAR(Loudness(), here, here * 0.01f);
    EXPECT_NEAR(Loudness(0), Loudness(1), here * 0.01f);
}

TEST_F(SoundMixerTest, UnknownClipAndDestroyedSourceAreSilent) {
    // Keeps playing beside the real source, so an unknown name must not disturb the other voices
    // either.
    AddSource("no such clip").Play();
    AudioSource& s = AddSource("engine");
    s.Play();
    Hear(0.1f);
    EXPECT_GT(Loudness(), 0);
    Object::Destroy(s.gameObject());
    // Runs a frame of no length after Destroy, before the mixer looks at the scene again. The
    // reference `s` is not to be used from here on.
    engine.Frame(0);
    Hear(0.05f);
    Hear(0.1f);
    EXPECT_EQ(Loudness(), 0);
}

// The tune and the ambience under everything: each by its own volume, silent while paused, and a
// new tune starts from its beginning.
TEST_F(SoundMixerTest, MusicAndAmbienceFollowTheirOwnVolumes) {
    struct Case {
        const char* what;
        void (*set)(GameSettings&);
        float musicShare, ambienceShare;
    };
    const Case cases[] = {
        {"as they come", [](GameSettings&) {}, 1, 1},
        {"music off", [](GameSettings& s) { s.musicVolume = 0; }, 0, 1},
        {"city sounds at a half", [](GameSettings& s) { s.ambienceVolume = 0.5f; }, 1, 0.5f},
        {"muted", [](GameSettings& s) { s.mute = true; }, 0, 0},
        {"effects and engine off leave them be",
         [](GameSettings& s) {
             s.effectsVolume = 0;
             s.engineVolume = 0;
         },
         1, 1},
    };
    // Clears both sounds and lets them fade before setting the new ones, so each call starts them
    // afresh and measures the same second of the tune or the ambience.
    const auto loudnessOf = [&](const char* music, const char* ambience) {
        mixer.SetMusic("");
        mixer.SetAmbience("");
        Hear(0.05f);
        mixer.SetMusic(music);
        mixer.SetAmbience(ambience);
        Hear(0.02f);
        Hear(1.f);
        return Loudness();
    };
    // Both volumes are set to full here and again after each reset below, so the shares are
    // fractions of full volume whatever the defaults are.
    GameSettings::Current().musicVolume = 1;
    GameSettings::Current().ambienceVolume = 1;
    const float music = loudnessOf("music.menu", ""), ambience = loudnessOf("", "ambience.city");
    ASSERT_GT(music, 0.02f);
    ASSERT_GT(ambience, 0.005f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSettings::Current() = GameSettings();
        GameSettings::Current().musicVolume = 1;
        GameSettings::Current().ambienceVolume = 1;
        c.set(GameSettings::Current());
        EXPECT_NEAR(loudnessOf("music.menu", ""), music * c.musicShare, music * 0.03f);
        EXPECT_NEAR(loudnessOf("", "ambience.city"), ambience * c.ambienceShare, ambience * 0.03f);
    }
    EXPECT_EQ(mixer.music(), "");
    mixer.SetMusic("music.snake");
    AudioListener::SetPause(true);
    Hear(0.05f);
    Hear(0.2f);
    EXPECT_EQ(Loudness(), 0) << "paused";
    // Pausing silences the tune but does not drop it: the mixer still holds its name.
    EXPECT_EQ(mixer.music(), "music.snake");
}

TEST_F(SoundMixerTest, ChangedTuneStartsFromItsBeginningAndTheOldOneFadesOut) {
    GameSettings::Current().musicVolume = 1;
    mixer.SetMusic("music.snake");
    Hear(0.3f);
    // A copy, because the next Hear overwrites the buffer.
    const std::vector<float> snakeStart = buffer;
    mixer.SetMusic("music.menu");
    Hear(0.3f);
    mixer.SetMusic("music.snake");
    Hear(0.3f);
    // Past the first piece, where the menu's tune fades out, the snake's plays from its start again.
    double difference = 0;
    // Skips 512 frames of two floats each, 1024 values in all. After them the two recordings
    // should agree sample for sample, which a tune resumed from where it left off would not.
    for (size_t i = 2 * 512; i < buffer.size(); ++i)
        difference = std::max(difference, std::fabs(static_cast<double>(buffer[i] - snakeStart[i])));
    EXPECT_LT(difference, 1e-4);
}

TEST_F(SoundMixerTest, CueSoundsOnceAtTheEffectsVolumeEvenWhilePaused) {
    // A cue goes straight to the mixer and needs no AudioSource in the scene.
    mixer.PlayCue("click", 1);
    Hear(0.05f);
    const float click = Loudness();
    EXPECT_GT(click, 0.01f);
    Hear(0.2f);
    EXPECT_EQ(Loudness(), 0) << "over and not repeated";

    GameSettings::Current().effectsVolume = 0.5f;
    AudioListener::SetPause(true); // the pause screen's buttons click too
    mixer.PlayCue("click", 0.5f);
    Hear(0.05f);
    // The cue's own volume and the effects' volume multiply: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(Loudness(), click * 0.25f, click * 0.02f);
    mixer.PlayCue("no such clip", 1);
    Hear(0.05f);
    EXPECT_EQ(Loudness(), 0);
}

TEST_F(SoundMixerTest, OpensTheDummyDeviceAndFailsCleanlyWithoutOne) {
    // SDL picks its audio driver from this variable, so it has to be set before Open. The last
    // argument replaces a value that is already there.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        SoundMixer silent;
        std::string error;
        EXPECT_FALSE(silent.Open(error));
        EXPECT_FALSE(error.empty());
        // This source goes on playing after the block ends, and it is the one voice counted at the
        // end of the test.
        AddSource("engine").Play();
        silent.Update(engine, ViewPose{}); // and the game runs on
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundMixer heard;
    std::string error;
    ASSERT_TRUE(heard.Open(error)) << error;
    heard.Update(engine, ViewPose{});
    EXPECT_EQ(heard.audibleVoiceCount(), 1);
}

// The turn cue's sound: heard once as the cue comes up, from no place in the world, at the
// effects' volume, and gone when it has played out (nothing in the scene holds it).
TEST_F(SoundMixerTest, TheHudsTurnCueIsHeardOnceAsTheCueComesUp) {
    TurnCueBell bell;
    HudReadout none;
    none.shown = true;
    HudReadout cue = none;
    cue.turn = HudReadout::TurnCue{true, 25};
    HudReadout hidden = cue;
    hidden.shown = false;
    // Goes through one bell in order, since its answer depends on the frames before. A cue that
    // stays up rings only on its first frame, and one that comes back after a gap rings again.
    const struct {
        const HudReadout* readout;
        bool rings;
    } frames[] = {{&none, false}, {&cue, true}, {&cue, false},
                  {&none, false}, {&cue, true}, {&hidden, false}};
    for (const auto& f : frames)
        EXPECT_EQ(bell.Rings(*f.readout), f.rings);

    mixer.PlayCue(TurnCueBell::kClip, 1);
    Hear(0.1f);
    const float loud = Loudness();
    EXPECT_GT(loud, 0.02f);
    Hear(1.f);
    Hear(0.1f);
    EXPECT_EQ(Loudness(), 0) << "played out";
    // Silence alone would not show this: the mixer has also let go of the finished voice.
    EXPECT_EQ(mixer.audibleVoiceCount(), 0);

    GameSettings::Current().effectsVolume = 0.5f;
    mixer.PlayCue(TurnCueBell::kClip, 1);
    Hear(0.1f);
    EXPECT_NEAR(Loudness(), loud * 0.5f, loud * 0.05f);
}

} // namespace
} // namespace kerbside
