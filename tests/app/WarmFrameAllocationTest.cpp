#include "AllocationCounter.hpp"

#include "app/autopilot/Autopilot.hpp"
#include "core/AdvertCard.hpp"
#include "core/Engine.hpp"
#include "core/EventLog.hpp"
#include "core/Input.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/Random.hpp"
#include "physics/Physics.hpp"
#include "physics/PhysicsWorld.hpp"
#include "scenes/CityRoutes.hpp"
#include "scenes/CityScene.hpp"
#include "scenes/GameScenes.hpp"
#include "services/OperatorSettings.hpp"
#include "traffic/TrafficStats.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace kerbside {
namespace {

// A headless run of one scene with the autopilot at the wheel, as the executable plays it.
class HeadlessRun {
  public:
    explicit HeadlessRun(int scene) {
        GameScenes::RegisterAll();
        std::string error;
        EXPECT_TRUE(OperatorSettings::Load(GameScenes::DefaultOperatorSettingsPath(), error)) << error;
        m_routes = std::make_unique<CityRoutes>(CityScene::Layout());
        Random::Seed(1);
        TrafficStats::Current().Reset();
        SettingsStore::Install(&m_store);
        m_engine = std::make_unique<Engine>();
        Physics::Install(*m_engine);
        m_autopilot.SetRouteFinder(
            [this](Vector3 from, float heading, Vector3 to) { return m_routes->Find(from, to, heading); });
        m_sink = EventLog::AddSink([this](const EventLog::Event&) { ++m_events; });
        m_engine->LoadSceneNow(scene);
    }
    ~HeadlessRun() {
        EventLog::RemoveSink(m_sink);
        m_engine.reset();
        SettingsStore::Install(nullptr);
    }

    // Plays one frame, the autopilot's part in it too, and returns how many allocations it made if
    // it was a warm one.
    long Frame() {
        constexpr double kFrame = 1.0 / 60.0;
        if (AdvertCard::showing()) {
            AdvertCard::Advance(kFrame);
            m_autopilot.HandleAdvert();
            return 0;
        }
        const PhysicsWorld& physics = *PhysicsWorld::Of(*m_engine);
        std::uint64_t created = m_engine->createdObjects();
        std::uint64_t rebuilds = physics.bodyRebuilds();
        std::uint64_t sequences = m_engine->startedSequences();
        std::uint64_t settings = MemorySettingsStore::changesMade();
        long long routes = m_routes->searches();
        long events = m_events;
        AllocationCounter counter;
        m_autopilot.Drive(*m_engine);
        m_engine->Frame(kFrame);
        long made = counter.made();
        // A frame that makes objects (a track piece laid), brings a car into the world (a spawn) or fits its
        // wheels, starts a timed sequence (its coroutine frame is allocated), tells of a game event (a
        // pick-up, a delivery), saves a changed setting or plans a new route is not a warm one.
        bool warm = m_engine->createdObjects() == created && physics.bodyRebuilds() == rebuilds &&
                    m_engine->startedSequences() == sequences && m_events == events &&
                    MemorySettingsStore::changesMade() == settings && m_routes->searches() == routes;
        if (warm)
            ++m_warmFrames;
        return warm ? made : 0;
    }
    int warmFrames() const { return m_warmFrames; }

  private:
    MemorySettingsStore m_store;
    std::unique_ptr<CityRoutes> m_routes;
    std::unique_ptr<Engine> m_engine;
    Autopilot m_autopilot;
    int m_sink = 0;
    long m_events = 0;
    int m_warmFrames = 0;
};

class WarmFrameAllocationTest : public testing::TestWithParam<int> {};

TEST_P(WarmFrameAllocationTest, AWarmHeadlessFrameWithTheAutopilotAtTheWheelAllocatesNothing) {
    HeadlessRun run(GetParam());
    for (int i = 0; i < 600; ++i)
        run.Frame(); // ten seconds to warm up: buffers reach their size
    const int warmBefore = run.warmFrames();
    long made = 0;
    for (int i = 0; i < 1200; ++i)
        made += run.Frame();
    const int warm = run.warmFrames() - warmBefore;
    EXPECT_GT(warm, 1000) << "most frames of play are warm ones";
    EXPECT_EQ(made, 0) << "allocations in " << warm << " warm frames";
}

INSTANTIATE_TEST_SUITE_P(Scenes, WarmFrameAllocationTest, testing::Values(1, 2, 3));

// The autopilot and the window feed the controls every frame; once a button's name has been fed,
// feeding and reading it again costs nothing, its first press included, and the drive never does.
TEST(InputFeeding, AllocatesNothingOnceANameIsKnown) {
    Input::Reset();
    Input::SetButton("Nitro", false);
    AllocationCounter counter;
    for (int frame = 0; frame < 10; ++frame) {
        Input::drive().SetPedal(static_cast<float>(frame % 2));
        Input::SetButton("Nitro", frame % 3 == 0);
        EXPECT_EQ(Input::GetButtonDown("Nitro"), frame % 3 == 0);
        EXPECT_FALSE(Input::GetButton("Pause")); // never fed: reads up
        Input::EndFrame();
    }
    EXPECT_EQ(counter.made(), 0);
    Input::Reset();
}

} // namespace
} // namespace kerbside
