// One frame of the city scene, headless and drawn, with the autopilot driving the taxi on its trips.
//   build/release/bench/CitySceneFrameBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/autopilot/Autopilot.hpp"
#include "app/feedback/GameFeedbackSource.hpp"
#include "core/AdvertCard.hpp"
#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "core/Log.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/Random.hpp"
#include "physics/Physics.hpp"
#include "platform/GameWindow.hpp"
#include "render/WorldRenderer.hpp"
#include "scenes/CityRoutes.hpp"
#include "scenes/CityScene.hpp"
#include "scenes/GameScenes.hpp"
#include "services/OperatorSettings.hpp"

#include <epoxy/gl.h>

namespace kerbside {
namespace {

// The city with the taxi under way: a minute of autopilot driving first, so the frames measured
// are those of a trip, not of the standing start.
struct DrivingCity {
    MemorySettingsStore store;
    std::unique_ptr<Engine> engine;
    CityRoutes routes{CityScene::Layout()};
    Autopilot autopilot;

    DrivingCity() {
        Log::SetQuiet(true);
        SettingsStore::Install(&store);
        std::string error;
        OperatorSettings::Load(GameScenes::DefaultOperatorSettingsPath(), error);
        Random::Seed(1);
        GameScenes::RegisterAll();
        engine = std::make_unique<Engine>();
        Physics::Install(*engine);
        engine->LoadSceneNow(1);
        autopilot.SetRouteFinder(
            [this](Vector3 from, float heading, Vector3 to) { return routes.Find(from, to, heading); });
        for (int i = 0; i < 60 * 60; ++i)
            Step();
    }
    ~DrivingCity() {
        engine.reset();
        SettingsStore::Install(nullptr);
    }
    void Step() {
        if (AdvertCard::showing()) {
            AdvertCard::Advance(1.0 / 60);
            autopilot.HandleAdvert();
            return;
        }
        autopilot.Drive(*engine);
        engine->Frame(1.0 / 60);
    }
};

// Fragment-shader runs per window pixel over a few frames drawn after the timed ones (Mesa counts
// them for a pipeline-statistics query), or -1 where the driver does not count them.
double ShadedPerPixel(GameWindow& window, DrivingCity& city) {
    if (!epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query"))
        return -1;
    constexpr int kFrames = 20;
    GLuint query = 0;
    glGenQueries(1, &query);
    GLuint64 runs = 0;
    for (int i = 0; i < kFrames; ++i) {
        window.PollEvents();
        city.Step();
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
        window.Render(*city.engine);
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        GLuint64 frameRuns = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &frameRuns);
        runs += frameRuns;
    }
    glDeleteQueries(1, &query);
    const double pixels = static_cast<double>(window.width()) * window.height();
    return static_cast<double>(runs) / kFrames / pixels;
}

// The city as it was before its street life: no furniture or people drawn (their solids stay).
void HideStreetLife(Engine& engine) {
    for (const char* name : {"StreetFurniture", "Pedestrians"})
        if (SceneObject* object = engine.Find(name))
            object->SetActive(false);
}

void HeadlessCityFrame(benchmark::State& state) {
    DrivingCity city;
    for (auto _ : state)
        city.Step();
}
BENCHMARK(HeadlessCityFrame)->Unit(benchmark::kMillisecond)->MinTime(3);

// The same frames drawn at 1280×720 (SDL_VIDEODRIVER=offscreen: Mesa's software renderer), with the
// medium preset and with the automatic quality mode.
void DrawnCityFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    DrivingCity city;
    std::string error;
    WindowOptions options;
    options.vsync = false;
    auto window = GameWindow::Open(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    // As in the game: knocks and deliveries show in the picture.
    GameFeedbackSource feedback;
    window->SetFeedbackSource(&feedback);
    // Argument 0: the medium preset; 1: the automatic mode starting from it; 2: the medium preset
    // without the street furniture and people, to set against 0 in the same run; 3: the medium
    // preset with its shadow map drawn in every frame, as the high preset does; 4: the medium preset
    // with the high preset's edge smoothing, to set against 0.
    RenderQuality quality = RenderQuality::Preset(RenderQuality::Level::Medium);
    if (state.range(0) == 3)
        quality.shadowEvery = 1;
    if (state.range(0) == 4)
        quality.smoothEdges = true;
    window->SetQuality(quality, state.range(0) == 1);
    if (state.range(0) == 2)
        HideStreetLife(*city.engine);
    double drawCalls = 0, triangles = 0, props = 0, figures = 0;
    std::vector<double> frames;
    frames.reserve(20000);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        window->PollEvents();
        city.Step();
        window->Render(*city.engine);
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        drawCalls += window->renderStats().drawCalls;
        triangles += window->renderStats().triangles;
        props += window->propStats().props;
        figures += window->propStats().figures;
    }
    // The median frame, and the median of the average frame of each 30 frames running (as a frame
    // counter shows it): the software renderer draws behind the frame loop, so single frames are
    // uneven, and a few stalls of a shared machine do not move either median as they move the mean.
    auto median = [](std::vector<double> v) {
        if (v.empty())
            return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    std::vector<double> halfSeconds;
    for (size_t i = 30; i <= frames.size(); i += 30) {
        double sum = 0;
        for (size_t j = i - 30; j < i; ++j)
            sum += frames[j];
        halfSeconds.push_back(sum / 30);
    }
    state.counters["medianFrameMs"] = median(frames);
    state.counters["medianOf30Ms"] = median(halfSeconds);
    // Per frame, for the record next to the frame time.
    state.counters["drawCalls"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
    state.counters["triangles"] = benchmark::Counter(triangles, benchmark::Counter::kAvgIterations);
    state.counters["renderScale"] = window->quality().renderScale;
    state.counters["props"] = benchmark::Counter(props, benchmark::Counter::kAvgIterations);
    state.counters["people"] = benchmark::Counter(figures, benchmark::Counter::kAvgIterations);
    state.counters["shadedPerPixel"] = ShadedPerPixel(*window, city);
    // Shadow maps drawn per frame.
    state.counters["shadowMaps"] =
        benchmark::Counter(window->renderStats().shadowMapsDrawn, benchmark::Counter::kAvgIterations);
}
BENCHMARK(DrawnCityFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The renderer's own processor work for one of those frames (the scene walk, culling, sorting,
// the sun's view), without the GL: it must stay well under a millisecond.
void RendererCpuFrame(benchmark::State& state) {
    DrivingCity city;
    WorldRenderer renderer;
    renderer.Prepare(*city.engine, renderer.ChooseView(*city.engine), 1280, 720);
    for (auto _ : state) {
        state.PauseTiming();
        city.Step();
        state.ResumeTiming();
        renderer.Prepare(*city.engine, renderer.ChooseView(*city.engine), 1280, 720);
    }
    state.counters["objectsCulled"] = renderer.stats().culledObjects;
    state.counters["props"] = renderer.propStats().props;
    state.counters["people"] = renderer.propStats().figures;
}
BENCHMARK(RendererCpuFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

} // namespace
} // namespace kerbside

BENCHMARK_MAIN();
