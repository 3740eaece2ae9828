/*
 * Checks the lists and indexes the engine answers from: components per frame hook, activity in the
 * hierarchy, objects by tag and components by type. Tickers and probes write a line to a shared
 * journal whenever a hook runs, and the tests compare that journal, or the engine's list counts,
 * with what is expected. In hook passes and searches alike, creation order must survive hiding,
 * destroying, retagging and late starts. A destroyed object drops out of searches at once but
 * leaves the indexes only when the frame ends.
 */
#include "RuntimeFixture.hpp"

namespace kerbside {
namespace {

using Lines = std::vector<std::string>;
using HookLists = RuntimeFixture;

// Overrides Update only.
class Ticker : public Component {
  public:
    // A started component is listed under the hooks named here, so a Ticker is expected on the
    // Update list and on no other hook list.
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    explicit Ticker(Lines& journal, std::string label) : m_journal(&journal), m_label(std::move(label)) {}
    void Update() override { m_journal->push_back(m_label); }

  private:
    Lines* m_journal;
    std::string m_label;
};

TEST_F(HookLists, ComponentsThatOverrideNothingLeaveEveryPassAfterTheirFirstFrame) {
    for (int i = 0; i < 200; ++i)
        engine.CreateObject("idle " + std::to_string(i)).AddComponent<Component>();
    AddProbe("probe");
    engine.CreateObject("ticker").AddComponent<Ticker>(journal, "ticker");
    // Until they start they wait on the start list only: no hook pass walks past them.
    EXPECT_EQ(engine.ListedComponents(ComponentList::kPendingStart), 202u);
    EXPECT_EQ(engine.ListedComponents(ComponentList::kUpdate), 0u);

    // A frame of 0.02 s holds exactly one fixed step, which gives one FixedUpdate line per frame
    // in the journal below.
    RunFrames(1, 0.02);
    EXPECT_EQ(engine.ListedComponents(ComponentList::kAll), 202u);
    EXPECT_EQ(engine.ListedComponents(ComponentList::kPendingStart), 0u);
    // These two are the probe and the ticker. The 200 idle components are on no hook list, and the
    // ticker is absent from the three lists below because it names only Update.
    EXPECT_EQ(engine.ListedComponents(ComponentList::kUpdate), 2u);
    EXPECT_EQ(engine.ListedComponents(ComponentList::kFixedUpdate), 1u);
    EXPECT_EQ(engine.ListedComponents(ComponentList::kLateUpdate), 1u);
    EXPECT_EQ(engine.ListedComponents(ComponentList::kOnGUI), 1u);

    // The components still listed keep getting their hooks, frame after frame.
    size_t mark = journal.size();
    RunFrames(2, 0.02);
    EXPECT_EQ(Since(mark),
              (Lines{"probe.FixedUpdate", "probe.Update", "ticker", "probe.LateUpdate", "probe.OnGUI",
                     "probe.FixedUpdate", "probe.Update", "ticker", "probe.LateUpdate", "probe.OnGUI"}));
}

// Overrides every frame hook and calls the base hook in each, as a subclass passing a hook on would.
class PassesHooksOn : public Component {
  public:
    static constexpr FrameHooks kFrameHooks =
        FrameHooks::kFixedUpdate | FrameHooks::kUpdate | FrameHooks::kLateUpdate | FrameHooks::kOnGUI;
    explicit PassesHooksOn(Lines& journal) : m_journal(&journal) {}
    void FixedUpdate() override {
        Pass("FixedUpdate", [this] { Component::FixedUpdate(); });
    }
    void Update() override {
        Pass("Update", [this] { Component::Update(); });
    }
    void LateUpdate() override {
        Pass("LateUpdate", [this] { Component::LateUpdate(); });
    }
    void OnGUI() override {
        Pass("OnGUI", [this] { Component::OnGUI(); });
    }

  private:
    // Writes the line first, then calls the base hook. It takes a lambda because a call spelled
    // Component::Update() is not virtual; a pointer to that member would dispatch back to the
    // override and recurse without end.
    template <class Base> void Pass(const char* hook, Base base) {
        m_journal->push_back(hook);
        base();
    }
    Lines* m_journal;
};

TEST_F(HookLists, AnOverrideThatCallsTheBaseHookKeepsGettingIt) {
    engine.CreateObject("passer").AddComponent<PassesHooksOn>(journal);
    RunFrames(3, 0.02);
    const Lines frame = {"FixedUpdate", "Update", "LateUpdate", "OnGUI"};
    Lines expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(journal, expected);
    // Reaching the base hook must not be taken to mean that nothing is overridden, so the
    // component still has to be on all four lists after three frames.
    for (ComponentList::Id list : {ComponentList::kFixedUpdate, ComponentList::kUpdate,
                                   ComponentList::kLateUpdate, ComponentList::kOnGUI})
        EXPECT_EQ(engine.ListedComponents(list), 1u) << "list " << static_cast<int>(list);
}

TEST_F(HookLists, UpdatesKeepCreationOrderWhileOthersComeAndGo) {
    std::vector<Ticker*> tickers;
    std::vector<SceneObject*> idle;
    for (int i = 0; i < 6; ++i) {
        tickers.push_back(&engine.CreateObject("t").AddComponent<Ticker>(journal, "t" + std::to_string(i)));
        // Idle objects sit between the tickers in creation order, so removing them or taking them
        // off the lists must not shift the tickers around them.
        idle.push_back(&engine.CreateObject("idle"));
        idle.back()->AddComponent<Component>();
    }
    RunFrames(1);
    Object::Destroy(&tickers[1]->gameObject());
    Object::Destroy(idle[3]);
    // Disabled, not destroyed: t4 has to return to its old place between t3 and t5 instead of
    // joining the end.
    tickers[4]->enabled = false;
    RunFrames(1); // t1 still runs this frame: destroying takes effect at its end
    // Throws away the frames in which t1 still ran, so that only the two frames below are
    // compared.
    journal.clear();
    engine.CreateObject("late").AddComponent<Ticker>(journal, "t6");
    tickers[4]->enabled = true;
    RunFrames(2);
    EXPECT_EQ(journal, (Lines{"t0", "t2", "t3", "t4", "t5", "t6", "t0", "t2", "t3", "t4", "t5", "t6"}));
}

TEST_F(HookLists, AComponentThatWaitsHiddenStaysListedUntilItRuns) {
    SceneObject& parent = engine.CreateObject("parent");
    parent.SetActive(false);
    engine.CreateObject("t", &parent.transform()).AddComponent<Ticker>(journal, "t");
    RunFrames(30);
    EXPECT_TRUE(journal.empty());
    // Thirty frames without a chance to start must not cost it its place on the start list, or it
    // would never run once shown.
    EXPECT_EQ(engine.ListedComponents(ComponentList::kPendingStart), 1u);
    parent.SetActive(true);
    RunFrames(1);
    // Start and the first Update fall in the same frame, so a single frame after showing the
    // parent is enough.
    EXPECT_EQ(journal, Lines{"t"});
}

TEST_F(HookLists, ComponentsThatStartLateTakeTheirPlaceInCreationOrder) {
    std::vector<SceneObject*> holders;
    for (int i = 0; i < 5; ++i) {
        holders.push_back(&engine.CreateObject("holder"));
        engine.CreateObject("t", &holders.back()->transform())
            .AddComponent<Ticker>(journal, "t" + std::to_string(i));
    }
    // Hiding the holder silences its child ticker before it has ever started, so t0, t2 and t4
    // miss the first pass.
    for (int i : {0, 2, 4})
        holders[static_cast<size_t>(i)]->SetActive(false);
    RunFrames(1);
    holders[2]->SetActive(true);
    RunFrames(1);
    holders[0]->SetActive(true);
    holders[4]->SetActive(true);
    engine.CreateObject("late").AddComponent<Ticker>(journal, "t5");
    RunFrames(1);
    // Three frames in a row: t1 and t3 alone, then t2 slotted in between them, then t0 at the
    // front, t4 behind t3 and the new t5 last.
    EXPECT_EQ(journal, (Lines{"t1", "t3", "t1", "t2", "t3", "t0", "t1", "t2", "t3", "t4", "t5"}));
}

struct ActivityCase {
    const char* name;
    // Arranges parent → child → grandchild and returns whether the grandchild should be active.
    std::function<bool(SceneObject& parent, SceneObject& child, SceneObject& grandchild, SceneObject& other)>
        arrange;
};

TEST_F(HookLists, ActivityInTheHierarchyFollowsShowHideAndReparenting) {
    const std::vector<ActivityCase> cases = {
        {"all shown", [](SceneObject&, SceneObject&, SceneObject&, SceneObject&) { return true; }},
        {"top hidden",
         [](SceneObject& p, SceneObject&, SceneObject&, SceneObject&) {
             p.SetActive(false);
             return false;
         }},
        {"top hidden and shown again",
         [](SceneObject& p, SceneObject&, SceneObject&, SceneObject&) {
             p.SetActive(false);
             p.SetActive(true);
             return true;
         }},
        {"middle hidden, top toggled",
         [](SceneObject& p, SceneObject& c, SceneObject&, SceneObject&) {
             // The middle object's own flag outlasts the toggling of the top one, so showing the
             // top must not wake everything below it.
             c.SetActive(false);
             p.SetActive(false);
             p.SetActive(true);
             return false;
         }},
        {"moved under a hidden object",
         [](SceneObject&, SceneObject& c, SceneObject&, SceneObject& o) {
             o.SetActive(false);
             // The grandchild itself is not touched; the change has to reach it through the child
             // that moved.
             c.transform().SetParent(&o.transform());
             return false;
         }},
        {"moved out from under a hidden object",
         [](SceneObject& p, SceneObject& c, SceneObject&, SceneObject&) {
             p.SetActive(false);
             // A null parent makes the child a root, so the hidden former parent no longer counts.
             c.transform().SetParent(nullptr);
             return true;
         }},
        {"own flag off under shown parents",
         [](SceneObject&, SceneObject&, SceneObject& g, SceneObject&) {
             g.SetActive(false);
             return false;
         }},
    };
    for (const ActivityCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine because arranging leaves flags and parents changed.
        Engine fresh;
        SceneObject& parent = fresh.CreateObject("parent");
        SceneObject& child = fresh.CreateObject("child", &parent.transform());
        SceneObject& grandchild = fresh.CreateObject("grandchild", &child.transform());
        SceneObject& other = fresh.CreateObject("other");
        bool expected = c.arrange(parent, child, grandchild, other);
        EXPECT_EQ(grandchild.activeInHierarchy(), expected);
        // The cached answer agrees with a walk up the parents.
        bool walked = true;
        // Works the answer out again from the objects' own flags: the grandchild is active only if
        // it and each ancestor up to the root are switched on. It also cross-checks the value the
        // case returned by hand.
        for (Transform* t = &grandchild.transform(); t; t = t->parent())
            walked = walked && t->gameObject().activeSelf();
        EXPECT_EQ(grandchild.activeInHierarchy(), walked);
    }
}

} // namespace
} // namespace kerbside

namespace kerbside {
namespace {

using TagIndex = RuntimeFixture;

TEST_F(TagIndex, FindingByTagFollowsEveryWriteOfTheTagInCreationOrder) {
    std::vector<SceneObject*> made;
    for (int i = 0; i < 6; ++i)
        made.push_back(&engine.CreateObject("o" + std::to_string(i)));
    // Tagged out of creation order, one retagged away and back, one moved to another tag.
    for (int i : {4, 1, 5, 2, 0})
        made[static_cast<size_t>(i)]->tag = "Particles";
    // Leaving the tag and coming back must neither list the object twice nor move it behind the
    // ones tagged in the meantime.
    made[1]->tag = "Nodes";
    made[1]->tag = "Particles";
    made[2]->tag = "Nodes";
    made[5]->SetActive(false);
    EXPECT_EQ(engine.FindObjectsWithTag("Particles"), (std::vector<SceneObject*>{made[0], made[1], made[4]}));
    EXPECT_EQ(engine.TaggedObjects("Particles"),
              (std::vector<SceneObject*>{made[0], made[1], made[4], made[5]}))
        << "hidden ones are indexed too";
    EXPECT_EQ(engine.FindWithTag("Nodes"), made[2]);
    // made[3] is the one object whose tag was never written, so this also pins the tag that new
    // objects start with.
    EXPECT_EQ(engine.FindWithTag("Untagged"), made[3]);

    Object::Destroy(made[0]);
    EXPECT_EQ(engine.FindWithTag("Particles"), made[1]) << "one being destroyed is not found";
    RunFrames(1);
    // The end of the frame carries out the destroy, and by then the index has let go of made[0].
    // The hidden made[5] stays.
    EXPECT_EQ(engine.TaggedObjects("Particles"), (std::vector<SceneObject*>{made[1], made[4], made[5]}));
    SceneObject& late = engine.CreateObject("late");
    late.tag = "Particles";
    EXPECT_EQ(engine.FindObjectsWithTag("Particles"), (std::vector<SceneObject*>{made[1], made[4], &late}));
}

} // namespace
} // namespace kerbside

namespace kerbside {
namespace {

using ComponentSearch = RuntimeFixture;

class Marker : public Component {};
// Derives from Marker so that a search for the base type has to return it too, while a search for
// SpecialMarker must leave plain markers out.
class SpecialMarker : public Marker {};

// Searches by type are answered from what the engine remembers between searches: every search
// must still see each component added or destroyed since the one before, in creation order.
TEST_F(ComponentSearch, FindingByTypeFollowsComponentsAddedAndDestroyedBetweenSearches) {
    Marker& first = engine.CreateObject("a").AddComponent<Marker>();
    // Searching this early, and once for a type that has no instances yet, gives the engine
    // answers to remember. The additions below put both out of date.
    EXPECT_EQ(engine.FindComponents<Marker>(), (std::vector<Marker*>{&first}));
    EXPECT_TRUE(engine.FindComponents<SpecialMarker>().empty());
    SpecialMarker& special = engine.CreateObject("b").AddComponent<SpecialMarker>();
    Marker& third = engine.CreateObject("c").AddComponent<Marker>();
    EXPECT_EQ(engine.FindComponents<Marker>(), (std::vector<Marker*>{&first, &special, &third}));
    EXPECT_EQ(engine.FindComponent<SpecialMarker>(), &special);
    third.gameObject().SetActive(false);
    EXPECT_EQ(engine.FindComponents<Marker>(), (std::vector<Marker*>{&first, &special}));
    EXPECT_EQ(engine.FindComponents<Marker>(true), (std::vector<Marker*>{&first, &special, &third}));
    // Destroys the component alone and leaves its object in place. Searches skip it from here on,
    // even though it is removed only by the frame that follows.
    Object::Destroy(&first);
    EXPECT_EQ(engine.FindComponent<Marker>(), &special) << "one being destroyed is not found";
    RunFrames(1);
    EXPECT_EQ(engine.FindComponents<Marker>(true), (std::vector<Marker*>{&special, &third}));
    {
        // Lives only inside this block, so the last check also shows that another engine's
        // searches, and its end, leave the first engine's answers alone.
        Engine other;
        EXPECT_TRUE(other.FindComponents<Marker>().empty()) << "another engine has its own";
        Marker& there = other.CreateObject("d").AddComponent<Marker>();
        EXPECT_EQ(other.FindComponents<Marker>(), (std::vector<Marker*>{&there}));
    }
    EXPECT_EQ(engine.FindComponents<Marker>(true), (std::vector<Marker*>{&special, &third}));
}

} // namespace
} // namespace kerbside
