/*
 * Checks when destroyed objects and components really go away, and what a Ref to them reports
 * afterwards. The probes write a "label.Hook" line to the journal for each hook they get, so a
 * test destroys something, runs a frame, then reads the journal, the Refs and the engine's object
 * list. Object::Destroy only marks its target; the removal happens at the end of the frame, which
 * is why an engine.Frame call stands between the two. The last tests cover an engine that goes
 * away with objects still in it, and the Ref type itself.
 */
#include "core/Engine.hpp"

#include "RuntimeFixture.hpp"
#include "core/Ref.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kerbside {
namespace {

using Lines = std::vector<std::string>;
using Destroying = RuntimeFixture;

TEST_F(Destroying, TakesEffectAtTheEndOfTheFrame) {
    HookProbe& killer = AddProbe("killer");
    HookProbe& victim = AddProbe("victim");
    // Both Refs are taken before the frame because the plain reference `victim` dangles once the
    // frame has ended.
    Ref<HookProbe> toVictim = &victim;
    Ref<SceneObject> toVictimObject = &victim.gameObject();
    bool validLaterInFrame = false;
    killer.onUpdate = [&](HookProbe&) { Object::Destroy(&toVictim->gameObject()); };
    // OnGUI runs after Update in the same frame, so this sees the victim between the Destroy call
    // and its removal: still reachable, marked as pending, with no OnDestroy yet.
    killer.onGUI = [&](HookProbe&) {
        validLaterInFrame = toVictim && toVictimObject && toVictimObject->name == "victim" &&
                            toVictimObject->isDestroyPending() && Count("victim.OnDestroy") == 0;
    };
    engine.Frame(0.02);
    EXPECT_TRUE(validLaterInFrame);
    EXPECT_FALSE(toVictim);
    EXPECT_FALSE(toVictimObject);
    EXPECT_EQ(toVictim.get(), nullptr);
    EXPECT_EQ(Count("victim.OnDestroy"), 1);
    EXPECT_EQ(journal.back(), "victim.OnDestroy"); // after every hook of the frame
    EXPECT_EQ(engine.objects().size(), 1u);

    size_t mark = journal.size();
    // The hook goes through toVictim, which is empty by now; running it once more would stop the
    // process.
    killer.onUpdate = nullptr;
    engine.Frame(0.02);
    EXPECT_EQ(Since(mark),
              (Lines{"killer.FixedUpdate", "killer.Update", "killer.LateUpdate", "killer.OnGUI"}));
}

TEST_F(Destroying, AComponentAloneLeavesItsObjectAndNeighbours) {
    HookProbe& doomed = AddProbe("doomed");
    SceneObject& object = doomed.gameObject();
    HookProbe& neighbour = object.AddComponent<HookProbe>("neighbour", journal);
    Ref<HookProbe> toDoomed = &doomed, toNeighbour = &neighbour;
    Ref<SceneObject> toObject = &object;
    Object::Destroy(&doomed);
    engine.Frame(kFrame);
    EXPECT_FALSE(toDoomed);
    EXPECT_TRUE(toNeighbour);
    EXPECT_TRUE(toObject);
    EXPECT_EQ(Count("doomed.OnDestroy"), 1);
    // The component was marked before its first frame, and a marked component is not started.
    EXPECT_EQ(Count("doomed.Start"), 0);
    EXPECT_EQ(object.components().size(), 1u);
    // `doomed` was added first, so a lookup by type would return it if it were still attached to
    // the object.
    EXPECT_EQ(object.GetComponent<HookProbe>(), &neighbour);
    engine.Frame(kFrame);
    EXPECT_EQ(Count("neighbour.Update"), 2);
}

TEST_F(Destroying, ChildrenGoWithTheirParent) {
    HookProbe& parent = AddProbe("parent");
    HookProbe& child = AddProbe("child", &parent.transform());
    HookProbe& grandchild = AddProbe("grandchild", &child.transform());
    HookProbe& sibling = AddProbe("sibling");
    Ref<HookProbe> refs[] = {&parent, &child, &grandchild};
    Ref<HookProbe> toSibling = &sibling;
    Object::Destroy(&parent.gameObject());
    // Hung under the parent after the call, in the same frame: it goes too.
    HookProbe& late = AddProbe("late", &parent.transform());
    Ref<HookProbe> toLate = &late;
    engine.Frame(kFrame);
    for (const Ref<HookProbe>& ref : refs)
        EXPECT_FALSE(ref);
    EXPECT_FALSE(toLate);
    EXPECT_TRUE(toSibling);
    for (const char* line : {"parent.OnDestroy", "child.OnDestroy", "grandchild.OnDestroy", "late.OnDestroy"})
        EXPECT_EQ(Count(line), 1) << line;
    EXPECT_EQ(Count("sibling.OnDestroy"), 0);
    // Four of the five objects hang under `parent`, directly or through `child`; only the
    // sibling's is left.
    EXPECT_EQ(engine.objects().size(), 1u);
}

// The object is marked twice and its component once more, yet the journal must show one OnDestroy.
// A null target is ignored.
TEST_F(Destroying, TwiceOrNothingIsHarmless) {
    HookProbe& probe = AddProbe("probe");
    Object::Destroy(&probe.gameObject());
    Object::Destroy(&probe.gameObject());
    Object::Destroy(&probe);
    Object::Destroy(static_cast<Object*>(nullptr));
    engine.Frame(kFrame);
    EXPECT_EQ(Count("probe.OnDestroy"), 1);
    EXPECT_TRUE(engine.objects().empty());
}

// `second` is marked while the end-of-frame removal is already under way. A single frame must
// still clear it, so the removal has to go on until nothing newly marked is left.
TEST_F(Destroying, WhatOnDestroyDestroysGoesInTheSameFrame) {
    HookProbe& first = AddProbe("first");
    HookProbe& second = AddProbe("second");
    Ref<HookProbe> toSecond = &second;
    first.onDestroy = [&](HookProbe&) { Object::Destroy(&toSecond->gameObject()); };
    Object::Destroy(&first.gameObject());
    engine.Frame(kFrame);
    EXPECT_FALSE(toSecond);
    EXPECT_EQ(Count("second.OnDestroy"), 1);
}

TEST_F(Destroying, AnObjectQueuedByOnDestroyThatFallsWithItsParentFirstIsNotTouchedAgain) {
    // `doomedParent` is destroyed first; `stray` is hung under it afterwards, so it is not marked.
    // Destroying `trigger` queues `stray` and its component from OnDestroy, but `stray` is freed
    // with `doomedParent` before its own turn comes.
    HookProbe& trigger = AddProbe("trigger");
    HookProbe& doomedParent = AddProbe("doomedParent");
    // The order of these two calls matters. The hook on `trigger` uses toStray, so it has to run
    // while `stray` is alive, which means before `doomedParent` takes `stray` down with it.
    Object::Destroy(&trigger.gameObject());
    Object::Destroy(&doomedParent.gameObject());
    HookProbe& stray = AddProbe("stray", &doomedParent.transform());
    Ref<HookProbe> toStray = &stray;
    trigger.onDestroy = [&](HookProbe&) {
        Object::Destroy(toStray.get());
        Object::Destroy(&toStray->gameObject());
    };
    engine.Frame(kFrame);
    EXPECT_FALSE(toStray);
    EXPECT_EQ(Count("stray.OnDestroy"), 1);
    EXPECT_TRUE(engine.objects().empty());
}

TEST_F(Destroying, TheEngineDestroysWhatIsLeftWhenItGoes) {
    // This engine lives beside the fixture's and never runs a frame, so its destructor alone has
    // to call OnDestroy and empty the Ref. The journal belongs to the fixture and outlives it.
    auto own = std::make_unique<Engine>();
    Ref<HookProbe> toProbe = &own->CreateObject("left").AddComponent<HookProbe>("left", journal);
    own.reset();
    EXPECT_FALSE(toProbe);
    EXPECT_EQ(Count("left.OnDestroy"), 1);
}

using References = RuntimeFixture;

TEST_F(References, ConvertToBaseAndCompareByTarget) {
    HookProbe& probe = AddProbe("probe");
    Ref<HookProbe> exact = &probe;
    Ref<Component> base = exact;
    EXPECT_EQ(base.get(), static_cast<Component*>(&probe));
    EXPECT_TRUE(exact == &probe);
    EXPECT_TRUE(Ref<HookProbe>() == Ref<HookProbe>(nullptr));
    EXPECT_FALSE(Ref<HookProbe>());
}

TEST_F(References, UsingAnEmptyOneStopsTheGameWithAMessage) {
    HookProbe& probe = AddProbe("probe");
    Ref<HookProbe> ref = &probe;
    Object::Destroy(&probe);
    engine.Frame(kFrame);
    // EXPECT_DEATH runs the block in a child process, so the log changes do not reach later tests.
    // They are needed there because the message is matched against the child's stderr.
    EXPECT_DEATH(
        {
            Log::SetSink(nullptr);
            Log::SetQuiet(false);
            ref->setting = 1;
        },
        "destroyed or missing");
}

} // namespace
} // namespace kerbside
