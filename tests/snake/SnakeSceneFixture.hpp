#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/InterstitialService.hpp"
#include "core/Engine.hpp"
#include "core/EventLog.hpp"
#include "core/MemorySettingsStore.hpp"

namespace kerbside {

class Collider;
class Controller;
class SnakeRun;
class GameOver;
class RunCountdown;
class SceneObject;

// An interstitial service that always has an advert ready and counts how often one is shown.
class CountingInterstitials : public InterstitialService {
  public:
    int shows = 0;

    bool Initialise(const std::string&) override { return true; }
    AdHandle Create(const std::string&) override { return ++m_next; }
    void Load(AdHandle, const AdRequest&) override {}
    bool IsLoaded(AdHandle) override { return true; }
    void Show(AdHandle) override { ++shows; }
    void Destroy(AdHandle) override {}
    Subscription Subscribe(AdHandle, AdEvent, Handler) override { return ++m_next; }
    void Unsubscribe(AdHandle, AdEvent, Subscription) override {}

  private:
    int m_next = 0;
};

// A memory store that also remembers every int written, so that a rewrite of the value a key
// already holds can be seen.
class RecordingStore : public MemorySettingsStore {
  public:
    std::vector<std::pair<std::string, int>> intWrites;

    void SetInt(const std::string& key, int value) override {
        intWrites.emplace_back(key, value);
        MemorySettingsStore::SetInt(key, value);
    }
    bool Wrote(const std::string& key, int value) const {
        for (const auto& [k, v] : intWrites)
            if (k == key && v == value)
                return true;
        return false;
    }
};

// A snake scene built by the real builder, stepped frame by frame at 60 frames a second with
// physics. Frame 1 is the frame in which the scene starts (its Start calls run).
class SnakeSceneFixture : public ::testing::Test {
  protected:
    struct SeenEvent {
        EventLog::Event event;
        long long frame;
    };

    static constexpr double kFrameSeconds = 1.0 / 60;

    void SetUp() override;
    void TearDown() override;

    // Builds scene `sceneIndex` now; the next frame is its start.
    void Load(int sceneIndex);
    void Frames(int count);
    // Runs frames until `frame` frames have passed since the load.
    void RunToFrame(long long frame);
    long long frame() const;

    SnakeRun& Run();
    GameOver& Over();
    RunCountdown& Countdown();
    Controller& Hub();
    SceneObject& Car();
    // The car's body collider, tagged "P".
    Collider& CarCollider();
    // A collider of something else, tagged "Untagged", far from the track.
    Collider& StrangerCollider();
    SettingsStore& Store() { return *m_store; }
    // Uses another store from now on (it must outlive the test's use of it).
    void UseStore(SettingsStore& store);

    std::vector<SeenEvent> Events(const std::string& name) const;
    const EventLog::Value* Field(const SeenEvent& seen, const std::string& key) const {
        return seen.event.Find(key);
    }

    std::unique_ptr<Engine> m_engine;
    RecordingStore m_memoryStore;
    CountingInterstitials m_ads;

  private:
    SettingsStore* m_store = nullptr;
    std::vector<SeenEvent> m_events;
    int m_sink = 0;
    SceneObject* m_stranger = nullptr;
};

int IntField(const EventLog::Event& event, const std::string& key);
std::string StringField(const EventLog::Event& event, const std::string& key);

} // namespace kerbside
