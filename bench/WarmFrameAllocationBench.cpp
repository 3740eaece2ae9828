// Allocations per warm frame of whole runs of the game, as the executable plays them: scenes 1, 2
// and 3, headless with the autopilot, with the keyboard player model, with nobody at the wheel and
// replaying a recording of the autopilot's run, and drawn in a window with the autopilot. A frame is
// warm when it builds nothing new: no object made, no body fitted, no timed sequence started, no
// game event, no route planned, no scene loaded, no setting changed (it is saved), and in a replay
// no key, button or pointer pressed. Exits 1 when any warm frame allocates, drawn or headless.
//
// What counts: every C++ allocation the game asks for, on any thread. The C libraries under the
// window (SDL, Mesa, ImGui) allocate with malloc and are not seen at all; Mesa's shader compiler
// (LLVM, C++) does reach operator new, now and then inside a warm frame when the rasteriser meets a
// state it has not compiled for yet. So from the end of the warm-up each allocation's backtrace is
// looked at: when its first caller past operator new and libstdc++ is in another shared library
// than this program, it is that library's and is reported beside the game's ("driver's own"),
// never counted as the game's; when it is in the program it is the game's, and must be 0.
//   build/release/bench/WarmFrameAllocationBench            every case
//   build/release/bench/WarmFrameAllocationBench --where    also a backtrace of each allocation
//   build/release/bench/WarmFrameAllocationBench --headless the headless cases only
//   build/release/bench/WarmFrameAllocationBench --only N   the N-th case of the list alone (from 0)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.hpp"
#include "app/CommandLine.hpp"
#include "app/GameRunner.hpp"
#include "core/AdvertCard.hpp"
#include "core/Engine.hpp"
#include "core/EventLog.hpp"
#include "core/MemorySettingsStore.hpp"
#include "physics/PhysicsWorld.hpp"
#include "scenes/CityRoutes.hpp"

namespace kerbside {
namespace {

enum class Driver { Autopilot, Keys, Nobody, Replay };

struct Case {
    int scene;
    Driver driver;
    bool drawn;
};

const char* DriverName(Driver driver) {
    switch (driver) {
    case Driver::Autopilot:
        return "autopilot";
    case Driver::Keys:
        return "autopilot keys";
    case Driver::Nobody:
        return "nobody driving";
    case Driver::Replay:
        return "replay";
    }
    return "?";
}

// What changes when a frame builds something new; a frame that changes none of it is warm.
struct Growth {
    std::uint64_t objects = 0;
    std::uint64_t sequences = 0;
    std::uint64_t bodyRebuilds = 0;
    long long routeSearches = 0;
    long long replayedEvents = 0;
    std::uint64_t settingsChanged = 0;
    long events = 0;
    int scene = -1;
    bool advertShowing = false;

    static Growth Of(const GameRunner& runner, long events) {
        Growth g;
        g.events = events;
        g.advertShowing = AdvertCard::showing();
        g.settingsChanged = MemorySettingsStore::changesMade();
        if (const Engine* engine = runner.engine()) {
            g.objects = engine->createdObjects();
            g.sequences = engine->startedSequences();
            g.scene = engine->activeSceneIndex();
            if (const PhysicsWorld* physics = PhysicsWorld::Of(*engine))
                g.bodyRebuilds = physics->bodyRebuilds();
        }
        if (const CityRoutes* routes = runner.cityRoutes())
            g.routeSearches = routes->searches();
        if (const InputRecording* replay = runner.replay())
            g.replayedEvents = replay->framesWithEvents();
        return g;
    }
    bool operator==(const Growth&) const = default;
};

struct Result {
    long warmFrames = 0;
    long allocations = 0;
    long driverAllocations = 0;
    long worstFrame = 0;
    int exitCode = 0;
};

class Measurement {
  public:
    Measurement(long warmUpFrames, bool showWhere) : m_warmUpFrames(warmUpFrames), m_showWhere(showWhere) {
        m_sink = EventLog::AddSink([this](const EventLog::Event&) { ++m_events; });
    }
    ~Measurement() {
        AllocationCounter::ShowWhere(false);
        AllocationCounter::SetTellDriversApart(false);
        EventLog::RemoveSink(m_sink);
    }
    Measurement(const Measurement&) = delete;
    Measurement& operator=(const Measurement&) = delete;

    // Called before each frame: the frame before it has ended.
    void BeforeFrame(const GameRunner& runner, long long played) {
        const long driverMade = m_counter.driverMade();
        const long made = m_counter.made() - driverMade;
        Growth now = Growth::Of(runner, m_events);
        const bool warm = played > m_warmUpFrames && now == m_before;
        if (warm) {
            ++m_result.warmFrames;
            m_result.allocations += made;
            m_result.driverAllocations += driverMade;
            m_result.worstFrame = std::max(m_result.worstFrame, made);
        }
        // Each frame's backtraces are followed by whether it was a warm one.
        if (m_showWhere && played > m_warmUpFrames && made > 0)
            std::fprintf(stderr, "== %s frame %lld: %ld allocations\n", warm ? "warm" : "cold", played - 1,
                         made);
        AllocationCounter::ShowWhere(m_showWhere && played >= m_warmUpFrames);
        AllocationCounter::SetTellDriversApart(played >= m_warmUpFrames);
        m_before = now;
        m_counter.Restart();
    }
    Result& result() { return m_result; }

  private:
    long m_warmUpFrames;
    bool m_showWhere;
    int m_sink = 0;
    long m_events = 0;
    Growth m_before;
    AllocationCounter m_counter;
    Result m_result;
};

class AllocationBench {
  public:
    explicit AllocationBench(bool showWhere) : m_showWhere(showWhere) {
        m_folder = std::filesystem::temp_directory_path() /
                   ("kerbside-allocation-bench-" + std::to_string(static_cast<long>(getpid())));
        std::filesystem::create_directories(m_folder);
    }
    ~AllocationBench() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    Result Play(const Case& c) {
        const std::string tag = "scene" + std::to_string(c.scene) + (c.drawn ? "-drawn" : "");
        RunOptions options;
        options.scene = c.scene;
        options.sceneGiven = true;
        options.headless = !c.drawn;
        options.seed = 1;
        options.seedGiven = true;
        options.frames = c.drawn ? kDrawnWarmUp + kDrawnFrames : kWarmUp + kFrames;
        options.store = (m_folder / (tag + "-" + std::to_string(++m_runs) + ".sqlite3")).string();
        options.autopilot = c.driver == Driver::Autopilot || c.driver == Driver::Keys;
        options.autopilotKeys = c.driver == Driver::Keys;
        if (c.driver == Driver::Replay) {
            options.replay = Record(c.scene);
            options.frames = -1;
        }
        Measurement measurement(c.drawn ? kDrawnWarmUp : kWarmUp, m_showWhere);
        GameRunner runner(options);
        runner.SetBeforeEvents([&](long long played) { measurement.BeforeFrame(runner, played); });
        measurement.result().exitCode = runner.Run();
        return measurement.result();
    }

  private:
    static constexpr long kWarmUp = 600;
    static constexpr long kFrames = 3600;
    static constexpr long kDrawnWarmUp = 120;
    static constexpr long kDrawnFrames = 240;

    // The autopilot's run of the scene, recorded, for a replay to play.
    std::string Record(int scene) {
        RunOptions options;
        options.scene = scene;
        options.sceneGiven = true;
        options.headless = true;
        options.autopilot = true;
        options.seed = 1;
        options.seedGiven = true;
        options.frames = kWarmUp + kFrames;
        options.store = (m_folder / ("recorded-" + std::to_string(++m_runs) + ".sqlite3")).string();
        options.record = (m_folder / ("scene" + std::to_string(scene) + ".rec")).string();
        GameRunner runner(options);
        if (runner.Run() != 0)
            std::fprintf(stderr, "the recording of scene %d failed\n", scene);
        return options.record;
    }

    bool m_showWhere;
    std::filesystem::path m_folder;
    int m_runs = 0;
};

bool CanDraw() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

} // namespace
} // namespace kerbside

int main(int argc, char** argv) {
    using namespace kerbside;
    bool showWhere = false, headlessOnly = false;
    int only = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--where")
            showWhere = true;
        else if (arg == "--headless")
            headlessOnly = true;
        else if (arg == "--only" && i + 1 < argc)
            only = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: WarmFrameAllocationBench [--where] [--headless] [--only CASE]\n");
            return 2;
        }
    }
    std::vector<Case> cases;
    for (int scene : {1, 2, 3})
        for (Driver driver : {Driver::Autopilot, Driver::Keys, Driver::Nobody, Driver::Replay})
            if (scene == 1 || scene == 2 || driver != Driver::Keys) // the keyboard model plays the city
                cases.push_back({scene, driver, false});
    if (!headlessOnly && CanDraw())
        for (int scene : {1, 2, 3})
            cases.push_back({scene, Driver::Autopilot, true});

    AllocationBench bench(showWhere);
    std::vector<std::string> lines;
    bool allWarmFramesFree = true;
    if (only >= 0 && only < static_cast<int>(cases.size()))
        cases = {cases[static_cast<size_t>(only)]};
    for (const Case& c : cases) {
        Result r = bench.Play(c);
        char line[260];
        const double frames = r.warmFrames ? static_cast<double>(r.warmFrames) : 1.0;
        std::snprintf(line, sizeof line,
                      "scene %d %-15s %-8s %6ld warm frames %8.3f allocations each, %4ld at most"
                      " (driver's own %.3f each)%s",
                      c.scene, DriverName(c.driver), c.drawn ? "drawn" : "headless", r.warmFrames,
                      static_cast<double>(r.allocations) / frames, r.worstFrame,
                      static_cast<double>(r.driverAllocations) / frames,
                      r.exitCode ? " (the run failed)" : "");
        lines.push_back(line);
        allWarmFramesFree = allWarmFramesFree && r.allocations == 0 && r.warmFrames > 0 && r.exitCode == 0;
    }
    std::printf("\nAllocations per warm frame\n");
    for (const std::string& line : lines)
        std::printf("%s\n", line.c_str());
    if (!headlessOnly && !CanDraw())
        std::printf("(no display: the drawn cases were not played)\n");
    std::printf("%s\n",
                allWarmFramesFree ? "every warm frame allocates nothing" : "FAILED: warm frames allocate");
    return allWarmFramesFree ? 0 : 1;
}
