/*
 * Checks when the engine calls each lifecycle hook, from Awake at creation to OnDestroy at the end
 * of a frame. Probes, a physics system and a sequence all append to one journal, so the order of
 * its lines is the order of the calls. The table-driven tests use a fresh engine and a cleared
 * journal for each case. Frames are mostly 0.02 s long so that FixedUpdate runs exactly once, and
 * a mark taken from the journal's length separates one frame's lines from those before it.
 */
#include "core/Engine.hpp"

#include "RuntimeFixture.hpp"
#include "core/PhysicsSystem.hpp"
#include "core/SceneManager.hpp"
#include "core/Template.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kerbside {
namespace {

using Lines = std::vector<std::string>;

// Shows where the physics step falls among the hooks; the length of the step does not matter here.
class JournalPhysics : public PhysicsSystem {
  public:
    explicit JournalPhysics(Lines& journal) : m_journal(&journal) {}
    void Step(float) override { m_journal->push_back("physics.Step"); }

  private:
    Lines* m_journal;
};

class SequenceOwner : public Component {
  public:
    explicit SequenceOwner(Lines& journal) : m_journal(&journal) {}
    // Runs up to co_await when it is started and finishes in the following frame. The second half
    // reads m_journal through the component, which must therefore still exist when the sequence
    // resumes.
    TimedSequence NoteNextFrame() {
        m_journal->push_back("sequence.first");
        co_await NextFrame();
        m_journal->push_back("sequence.resumed");
    }

  private:
    Lines* m_journal;
};

using Lifecycle = RuntimeFixture;

TEST_F(Lifecycle, AwakeRunsAtCreationOutsideABuild) {
    HookProbe& probe = AddProbe("a");
    EXPECT_EQ(journal, Lines{"a.Awake"});
    // The object was finished earlier, yet a component added to it later gets its own Awake at
    // once.
    probe.gameObject().AddComponent<HookProbe>("b", journal);
    EXPECT_EQ(journal, (Lines{"a.Awake", "b.Awake"}));
}

// Three ways a tree of objects is built: a scene, a template, and a template inside a scene.
struct BuildCase {
    const char* name;
    // Has to call buildTree once, from inside the kind of build the case is about.
    std::function<void(Engine&, const std::function<void()>& buildTree)> build;
};

TEST_F(Lifecycle, AwakeWaitsUntilTheWholeTreeIsBuilt) {
    const std::vector<BuildCase> cases = {
        {"scene",
         [](Engine& engine, const std::function<void()>& buildTree) {
             Engine::RegisterScene(3, [buildTree](Engine&) { buildTree(); });
             engine.LoadSceneNow(3);
         }},
        {"template",
         [](Engine&, const std::function<void()>& buildTree) {
             Template("tree", [buildTree](SceneObject&) { buildTree(); }).Instantiate();
         }},
        {"template inside a scene",
         [](Engine& engine, const std::function<void()>& buildTree) {
             Engine::RegisterScene(3, [buildTree](Engine&) {
                 Template("tree", [buildTree](SceneObject&) { buildTree(); }).Instantiate();
             });
             engine.LoadSceneNow(3);
         }},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh;
        journal.clear();
        int settingSeen = -1;
        bool sawSecond = false;
        // 99 cannot pass for a good result: if the tree were never built, the check for 0 would
        // fail.
        size_t linesDuringBuild = 99;
        // Refers to locals of this round, so the function registered for scene 3 may be run only
        // within the round that registered it.
        auto buildTree = [&] {
            // A template's build function is handed no engine, so the tree goes into the current
            // one.
            Engine& current = Engine::Current();
            auto& first =
                current.CreateObject("first").AddComponent<HookProbe>("first", journal, [&](HookProbe& self) {
                    settingSeen = self.setting;
                    sawSecond = Engine::Current().Find("second") != nullptr;
                });
            // Set after AddComponent has returned. An Awake called from inside AddComponent would
            // miss both this 7 and the second object, and settingSeen and sawSecond would show it.
            first.setting = 7;
            current.CreateObject("second").AddComponent<HookProbe>("second", journal);
            linesDuringBuild = journal.size();
        };
        c.build(fresh, buildTree);
        EXPECT_EQ(linesDuringBuild, 0u);
        EXPECT_EQ(settingSeen, 7);
        EXPECT_TRUE(sawSecond);
        EXPECT_EQ(journal, (Lines{"first.Awake", "second.Awake"}));
    }
}

TEST_F(Lifecycle, EveryStartComesBeforeAnyFixedUpdateOrUpdate) {
    AddProbe("a");
    AddProbe("b");
    size_t mark = journal.size();
    engine.Frame(0.02); // exactly one physics step
    EXPECT_EQ(Since(mark), (Lines{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                  "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnGUI", "b.OnGUI"}));
    mark = journal.size();
    engine.Frame(0.02);
    // Start happens only once, so the second frame opens with FixedUpdate.
    EXPECT_EQ(Count("a.Start"), 1);
    EXPECT_EQ(Since(mark).front(), "a.FixedUpdate");
}

TEST_F(Lifecycle, AFrameRunsInTheDocumentedOrder) {
    engine.SetPhysics(std::make_unique<JournalPhysics>(journal));
    AddProbe("a");
    HookProbe& b = AddProbe("b");
    auto& sequences = engine.CreateObject("sequences").AddComponent<SequenceOwner>(journal);
    // The first half of the sequence runs before the mark is taken, which is why only
    // sequence.resumed appears among the frame's lines.
    sequences.StartSequence(sequences.NoteNextFrame());
    Engine::RegisterScene(5, [this](Engine& e) {
        journal.push_back("scene5.build");
        e.CreateObject("c").AddComponent<HookProbe>("c", journal);
    });
    // The last OnGUI of the frame destroys its own object and asks for another scene: the destroy
    // comes after every hook, and the scene loads after the destroys.
    b.onGUI = [](HookProbe& self) {
        Object::Destroy(&self.gameObject());
        SceneManager::LoadScene(5);
    };
    size_t mark = journal.size();
    engine.Frame(0.02);
    // b is destroyed first, by its own request; a follows because the old scene is cleared before
    // scene 5 is built. c awakes once the build is over and waits for the next frame to start.
    EXPECT_EQ(Since(mark),
              (Lines{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "physics.Step", "a.Update",
                     "b.Update", "sequence.resumed", "a.LateUpdate", "b.LateUpdate", "a.OnGUI", "b.OnGUI",
                     "b.OnDestroy", "a.OnDestroy", "scene5.build", "c.Awake"}));
    mark = journal.size();
    engine.Frame(0.02);
    // Physics was given to the engine, not to a scene, so it carries on, while nothing from the
    // old scene writes any more.
    EXPECT_EQ(Since(mark),
              (Lines{"c.Start", "c.FixedUpdate", "physics.Step", "c.Update", "c.LateUpdate", "c.OnGUI"}));
}

struct CreateDuringCase {
    // Also the second half of the journal line to look for, as in maker.Update.
    const char* hook;
    std::function<void(HookProbe&, HookProbe::Action)> install;
};

TEST_F(Lifecycle, AnObjectMadeDuringAFrameAwakesAtOnceAndStartsAtTheNextFrame) {
    const std::vector<CreateDuringCase> cases = {
        {"Start", [](HookProbe& p, HookProbe::Action a) { p.onStart = std::move(a); }},
        {"FixedUpdate", [](HookProbe& p, HookProbe::Action a) { p.onFixedUpdate = std::move(a); }},
        {"Update", [](HookProbe& p, HookProbe::Action a) { p.onUpdate = std::move(a); }},
        {"LateUpdate", [](HookProbe& p, HookProbe::Action a) { p.onLateUpdate = std::move(a); }},
        {"OnGUI", [](HookProbe& p, HookProbe::Action a) { p.onGUI = std::move(a); }},
    };
    for (const CreateDuringCase& c : cases) {
        SCOPED_TRACE(c.hook);
        Engine fresh;
        journal.clear();
        HookProbe& maker = fresh.CreateObject("maker").AddComponent<HookProbe>("maker", journal);
        bool made = false;
        c.install(maker, [&](HookProbe&) {
            // Most of these hooks come round again in the second frame; the flag keeps it to one
            // new object.
            if (made)
                return;
            made = true;
            fresh.CreateObject("new").AddComponent<HookProbe>("new", journal);
        });
        fresh.Frame(0.02);
        const std::string makerLine = std::string("maker.") + c.hook;
        // The probe writes its line before it runs the action, so the line right after the maker's
        // has to be the new object's Awake.
        auto at = std::find(journal.begin(), journal.end(), makerLine);
        ASSERT_NE(at, journal.end());
        ASSERT_NE(at + 1, journal.end());
        EXPECT_EQ(*(at + 1), "new.Awake");
        // rfind from position 0 tests for the prefix. A single hit means Awake alone: even an
        // object made during Start is not started in that same pass.
        EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                                [](const std::string& line) { return line.rfind("new.", 0) == 0; }),
                  1)
            << "the new object got more than Awake in the frame it was made";
        size_t mark = journal.size();
        fresh.Frame(0.02);
        Lines next = Since(mark);
        ASSERT_FALSE(next.empty());
        // The maker already started a frame ago, so nothing may come ahead of the new object's
        // Start.
        EXPECT_EQ(next.front(), "new.Start");
        auto startAt = std::find(next.begin(), next.end(), "new.Start");
        auto fixedAt = std::find(next.begin(), next.end(), "maker.FixedUpdate");
        EXPECT_LT(startAt, fixedAt);
        EXPECT_NE(std::find(next.begin(), next.end(), "new.Update"), next.end());
    }
}

struct SilenceCase {
    const char* name;
    // Passing true for quiet silences the probe and false brings it back; the cases negate it
    // because SetActive and enabled work the other way round.
    std::function<void(HookProbe& probe, SceneObject& parent, bool quiet)> set;
};

TEST_F(Lifecycle, HiddenObjectsAndDisabledComponentsGetNoHooksUntilBack) {
    const std::vector<SilenceCase> cases = {
        {"own object hidden",
         [](HookProbe& p, SceneObject&, bool quiet) { p.gameObject().SetActive(!quiet); }},
        {"parent hidden", [](HookProbe&, SceneObject& parent, bool quiet) { parent.SetActive(!quiet); }},
        {"component disabled", [](HookProbe& p, SceneObject&, bool quiet) { p.enabled = !quiet; }},
    };
    for (const SilenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh;
        journal.clear();
        SceneObject& parent = fresh.CreateObject("parent");
        HookProbe& probe = fresh.CreateObject("p", &parent.transform()).AddComponent<HookProbe>("p", journal);
        c.set(probe, parent, true);
        for (int i = 0; i < 3; ++i)
            fresh.Frame(0.02);
        // Awake ran at creation, before the silencing. The three quiet frames add nothing, not
        // even Start.
        EXPECT_EQ(journal, Lines{"p.Awake"});
        c.set(probe, parent, false);
        fresh.Frame(0.02);
        // Start was held back, not lost: the first frame after the return runs it and then every
        // other hook, which makes six lines in all.
        EXPECT_EQ(journal,
                  (Lines{"p.Awake", "p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate", "p.OnGUI"}));
        // Silenced again after it has started: nothing more.
        c.set(probe, parent, true);
        fresh.Frame(0.02);
        EXPECT_EQ(journal.size(), 6u);
    }
}

TEST_F(Lifecycle, ATemplateBuildsAFreshTreeAtItsStoredPose) {
    Template marker(
        "marker",
        [this](SceneObject& root) {
            root.AddComponent<HookProbe>("root", journal);
            engine.CreateObject("ring", &root.transform()).AddComponent<HookProbe>("ring", journal);
        },
        {4, 0, 9}, Quaternion::Euler(-90, 0, 0));
    SceneObject* first = marker.Instantiate();
    SceneObject* second = marker.Instantiate();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, second);
    EXPECT_EQ(first->name, "marker(Clone)");
    EXPECT_EQ(first->transform().position(), (Vector3{4, 0, 9}));
    // The stored -90 degrees reads back as the equivalent 270, with a small tolerance for the trip
    // through a quaternion.
    EXPECT_NEAR(first->transform().eulerAngles().x, 270.f, 1e-3f);
    ASSERT_EQ(first->transform().children().size(), 1u);
    EXPECT_EQ(first->transform().children()[0]->gameObject().name, "ring");
    // One for each copy. Instantiate has awoken the tree by the time it returns, while Start waits
    // for a frame.
    EXPECT_EQ(Count("root.Awake"), 2);
    EXPECT_EQ(Count("root.Start"), 0);
    engine.Frame(kFrame);
    EXPECT_EQ(Count("ring.Start"), 2);

    // A template with no build function makes nothing and logs a line. A count of 1 also means
    // that the two copies above logged none.
    EXPECT_EQ(Template().Instantiate(), nullptr);
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(Lifecycle, FindSeesOnlyShownObjectsThatAreNotBeingDestroyed) {
    SceneObject& a = engine.CreateObject("car");
    a.tag = "Player";
    EXPECT_EQ(engine.Find("car"), &a);
    EXPECT_EQ(engine.FindWithTag("Player"), &a);
    a.SetActive(false);
    EXPECT_EQ(engine.Find("car"), nullptr);
    a.SetActive(true);
    // No frame runs after this, so the destroy has not been carried out yet; the searches have to
    // leave the object out from the moment of the call.
    Object::Destroy(&a);
    EXPECT_EQ(engine.Find("car"), nullptr);
    EXPECT_TRUE(engine.FindObjectsWithTag("Player").empty());
}

} // namespace
} // namespace kerbside
