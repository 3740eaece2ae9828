/*
 * Checks that of several hubs only the first to run Awake is registered in the static Ref, and
 * that later ones lose their component but not their object. A Ref reads empty once its target is
 * destroyed, so a hub in a new scene finds the place free without anyone clearing it. Several
 * tests run a frame before looking, because the removal is complete only after it.
 */
#include "core/SingleInstance.hpp"

#include "RuntimeFixture.hpp"
#include "core/SceneManager.hpp"

#include <gtest/gtest.h>

namespace kerbside {
namespace {

// A hub the way the game's hubs register: in Awake, through the one helper.
class Hub : public Component {
  public:
    static Ref<Hub> I;
    bool registered = false;
    void Awake() override { registered = RegisterSingleInstance(*this, I); }
};
Ref<Hub> Hub::I;

class SingleInstance : public RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        Hub::I.reset();
    }
    void TearDown() override {
        Hub::I.reset();
        RuntimeFixture::TearDown();
    }
};

TEST_F(SingleInstance, TheFirstRegistersAndTheSecondDestroysOnlyItsComponent) {
    Hub& first = engine.CreateObject("first").AddComponent<Hub>();
    SceneObject& secondObject = engine.CreateObject("second");
    HookProbe& alongside = secondObject.AddComponent<HookProbe>("alongside", journal);
    Hub& second = secondObject.AddComponent<Hub>();
    // The references to the second hub are of no use once the frame has removed it; these Refs can
    // still be asked.
    Ref<Hub> toSecond = &second;
    Ref<SceneObject> toSecondObject = &secondObject;
    EXPECT_TRUE(first.registered);
    EXPECT_FALSE(second.registered);
    EXPECT_EQ(Hub::I.get(), &first);
    engine.Frame(kFrame);
    EXPECT_FALSE(toSecond);
    EXPECT_TRUE(toSecondObject);
    // The component next to the removed hub stays and gets its Update as usual.
    EXPECT_EQ(secondObject.GetComponent<HookProbe>(), &alongside);
    EXPECT_EQ(Count("alongside.Update"), 1);
    EXPECT_EQ(Hub::I.get(), &first);
}

TEST_F(SingleInstance, ANewScenesFirstInstanceReplacesTheDestroyedOne) {
    Engine::RegisterScene(1, [](Engine& e) { e.CreateObject("hub").AddComponent<Hub>(); });
    Engine::RegisterScene(2, [](Engine& e) {
        e.CreateObject("hub A").AddComponent<Hub>();
        e.CreateObject("hub B").AddComponent<Hub>();
    });
    engine.LoadSceneNow(1);
    Ref<Hub> old = Hub::I;
    ASSERT_TRUE(old);
    SceneManager::LoadScene(2);
    engine.Frame(kFrame);
    EXPECT_FALSE(old);
    ASSERT_TRUE(Hub::I);
    // The old hub is destroyed before the new scene's Awake calls, so "hub A", created first,
    // finds the place empty and "hub B" finds it taken.
    EXPECT_EQ(Hub::I->gameObject().name, "hub A");
    // The Awake of "hub B" ran at the end of the previous frame; one more frame lets its removal
    // finish.
    engine.Frame(kFrame);
    SceneObject* b = engine.Find("hub B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetComponent<Hub>(), nullptr);
}

TEST_F(SingleInstance, ReadsEmptyOnceItsSceneIsGoneAndNoNewInstanceCame) {
    Engine::RegisterScene(1, [](Engine& e) { e.CreateObject("hub").AddComponent<Hub>(); });
    Engine::RegisterScene(0, [](Engine& e) { e.CreateObject("menu"); });
    engine.LoadSceneNow(1);
    ASSERT_TRUE(Hub::I);
    SceneManager::LoadScene(0);
    engine.Frame(kFrame);
    EXPECT_FALSE(Hub::I);
    // An instance made later in the hub-less scene takes the empty place.
    Hub& late = engine.CreateObject("late hub").AddComponent<Hub>();
    EXPECT_TRUE(late.registered);
    EXPECT_EQ(Hub::I.get(), &late);
}

} // namespace
} // namespace kerbside
