/*
 * Checks how a scene change is carried out: LoadScene only asks for it, and the current frame runs
 * to its end before the old objects are destroyed and the next scene is built. The fixture
 * registers a scene with one probe and another with two, loads the first and runs a frame, so the
 * old probe's Awake and Start are already past. The tests then compare the journal lines written
 * since a mark with the exact order expected.
 */
#include "core/SceneManager.hpp"

#include "RuntimeFixture.hpp"
#include "core/MemorySettingsStore.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kerbside {
namespace {

using Lines = std::vector<std::string>;

class SceneLoading : public RuntimeFixture {
  protected:
    void SetUp() override {
        // The base SetUp clears the scene registry, so it has to run before the scenes are
        // registered.
        RuntimeFixture::SetUp();
        Engine::RegisterScene(
            1, [this](Engine& e) { e.CreateObject("old").AddComponent<HookProbe>("old", journal); });
        Engine::RegisterScene(2, [this](Engine& e) {
            // This line and "built 2" bracket the builder. The Awake lines are expected after
            // both, so a builder can still fill in a component's fields before its Awake runs.
            journal.push_back("build 2");
            e.CreateObject("first").AddComponent<HookProbe>("first", journal);
            e.CreateObject("second").AddComponent<HookProbe>("second", journal);
            journal.push_back("built 2");
        });
        engine.LoadSceneNow(1);
        engine.Frame(kStep);
    }

    // One physics step a frame.
    static constexpr double kStep = 0.02;
};

TEST_F(SceneLoading, TakesEffectAtTheEndOfTheFrame) {
    auto* old = engine.Find("old")->GetComponent<HookProbe>();
    // The plain pointer dangles once the scene is gone; the Ref can still be asked, and reads as
    // false by then.
    Ref<HookProbe> toOld = old;
    old->onUpdate = [](HookProbe&) { EXPECT_TRUE(SceneManager::LoadScene(2)); };
    size_t mark = journal.size();
    engine.Frame(kStep);
    EXPECT_EQ(Since(mark), (Lines{"old.FixedUpdate", "old.Update", "old.LateUpdate", "old.OnGUI",
                                  "old.OnDestroy", "build 2", "built 2", "first.Awake", "second.Awake"}));
    EXPECT_FALSE(toOld);
    EXPECT_EQ(engine.Find("old"), nullptr);
    EXPECT_EQ(engine.activeSceneIndex(), 2);
    EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 2);
    mark = journal.size();
    engine.Frame(kStep);
    // Start waits for the first frame after the load, and both Starts come before any FixedUpdate.
    // Each hook runs for both objects before the next hook begins.
    EXPECT_EQ(Since(mark), (Lines{"first.Start", "second.Start", "first.FixedUpdate", "second.FixedUpdate",
                                  "first.Update", "second.Update", "first.LateUpdate", "second.LateUpdate",
                                  "first.OnGUI", "second.OnGUI"}));
}

// A store that notes in the journal when it is asked to write what it holds.
class FlushJournal : public MemorySettingsStore {
  public:
    // Install is given this object's address, so the destructor has to take it away again.
    explicit FlushJournal(Lines& journal) : m_journal(journal) { SettingsStore::Install(this); }
    ~FlushJournal() override { SettingsStore::Install(nullptr); }
    bool Flush() override {
        // Reads Coin at the moment of the flush, so the line shows whether the value saved in
        // OnDestroy was already there.
        m_journal.push_back("store.Flush Coin=" + std::to_string(GetInt("Coin")));
        return true;
    }

  private:
    Lines& m_journal;
};

TEST_F(SceneLoading, WhatTheOldSceneSavedIsFlushedBeforeTheNextIsBuilt) {
    FlushJournal store(journal);
    auto* old = engine.Find("old")->GetComponent<HookProbe>();
    old->onDestroy = [](HookProbe&) { SettingsStore::Current().SetInt("Coin", 25); };
    size_t mark = journal.size();
    ASSERT_TRUE(SceneManager::LoadScene(2));
    engine.Frame(kStep);
    EXPECT_EQ(Since(mark),
              (Lines{"old.FixedUpdate", "old.Update", "old.LateUpdate", "old.OnGUI", "old.OnDestroy",
                     "store.Flush Coin=25", "build 2", "built 2", "first.Awake", "second.Awake"}));
}

TEST_F(SceneLoading, AnUnknownIndexIsLoggedAndChangesNothing) {
    size_t mark = journal.size();
    EXPECT_FALSE(SceneManager::LoadScene(42));
    engine.Frame(kStep);
    EXPECT_EQ(Since(mark), (Lines{"old.FixedUpdate", "old.Update", "old.LateUpdate", "old.OnGUI"}));
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("42"), std::string::npos);
}

// Counts its steps in a counter of the test, which outlives the scene.
class Ticker : public Component {
  public:
    explicit Ticker(int& steps) : m_steps(&steps) {}
    // Never ends by itself. It reaches m_steps through the component, so resuming it after the
    // component is destroyed would read freed memory.
    TimedSequence Tick() {
        while (true) {
            ++*m_steps;
            co_await NextFrame();
        }
    }

  private:
    int* m_steps;
};

TEST_F(SceneLoading, TheOldScenesSequencesNeverRunAgain) {
    int steps = 0;
    Ticker& ticker = engine.CreateObject("ticker").AddComponent<Ticker>(steps);
    ticker.StartSequence(ticker.Tick());
    engine.Frame(kFrame);
    // One frame gives two steps: the body runs up to its first NextFrame without waiting for a
    // frame to pass, then once more.
    ASSERT_EQ(steps, 2);
    SceneManager::LoadScene(2);
    engine.Frame(kFrame); // its last step, then the scene goes
    EXPECT_EQ(steps, 3);
    for (int i = 0; i < 5; ++i)
        engine.Frame(kFrame);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(engine.Find("ticker"), nullptr);
}

} // namespace
} // namespace kerbside
