#include "app/GameRunner.hpp"

#include <chrono>
#include <cstdio>

#include "app/Autopilot.hpp"
#include "app/EventWriter.hpp"
#include "app/PlayLog.hpp"
#include "app/window/GameWindow.hpp"
#include "app/window/SoundMixer.hpp"
#include "app/window/UrlOpener.hpp"
#include "scenes/CityLayout.hpp"
#include "core/AdvertCard.hpp"
#include "core/Application.hpp"
#include "core/Engine.hpp"
#include "core/EventLog.hpp"
#include "core/Log.hpp"
#include "core/Random.hpp"
#include "core/Time.hpp"
#include "core/Transform.hpp"
#include "hub/Controller.hpp"
#include "physics/Physics.hpp"
#include "platform/CameraSwitcher.hpp"
#include "platform/OperatorSettings.hpp"
#include "platform/SqliteSettingsStore.hpp"
#include "scenes/CityLayoutError.hpp"
#include "scenes/CityRoutes.hpp"
#include "scenes/CityScene.hpp"
#include "scenes/GameScenes.hpp"
#include "traffic/TrafficStats.hpp"

namespace kerbside {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

nlohmann::ordered_json TrafficSection(const TrafficStats& stats) {
    return {{"in_play_avg", stats.InPlayAverage()},
            {"in_play_max", stats.inPlayMax},
            {"spawned", stats.spawned},
            {"hidden_far", stats.hiddenFar},
            {"hidden_dead_end", stats.hiddenDeadEnd},
            {"destroyed", stats.destroyed},
            {"stops_at_red", stats.stopsAtRed},
            {"goes_at_green", stats.goesAtGreen},
            {"stopped_at_red", stats.stoppedAtRedSeconds},
            {"collisions_with_player", stats.collisionsWithPlayer}};
}

} // namespace

GameRunner::GameRunner(RunOptions options) : m_options(std::move(options)) {}

GameRunner::~GameRunner() {
    if (m_eventSink) EventLog::RemoveSink(m_eventSink);
    m_autopilot.reset();
    m_engine.reset();
    SettingsStore::Install(nullptr);
}

bool GameRunner::Prepare(std::string& error) {
    GameScenes::RegisterAll();
    if (!Engine::SceneExists(m_options.scene)) {
        error = "kerbside: there is no scene " + std::to_string(m_options.scene) + " (" + GameScenes::Describe() + ")";
        return false;
    }
    std::string configPath = m_options.config.empty() ? GameScenes::DefaultOperatorSettingsPath() : m_options.config;
    if (!OperatorSettings::Load(configPath, error)) {
        error = "kerbside: " + error;
        return false;
    }
    try {
        m_cityRoutes = std::make_unique<CityRoutes>(CityScene::Layout());
    } catch (const CityLayoutError& e) {
        error = std::string("kerbside: ") + e.what();
        return false;
    }
    Random::Seed(m_options.seed);
    TrafficStats::Current().Reset();
    m_store = std::make_unique<SqliteSettingsStore>(
        m_options.store.empty() ? SqliteSettingsStore::DefaultPath() : std::filesystem::path(m_options.store));
    SettingsStore::Install(m_store.get());

    m_engine = std::make_unique<Engine>();
    Physics::Install(*m_engine);
    m_eventSink = EventLog::AddSink([this](const EventLog::Event& e) {
        if (e.name == "delivery") ++m_deliveries;
        if (m_options.headless) {
            std::string line = PlayLog::LineFor(e, Time::timeAsDouble());
            if (!line.empty()) std::printf("%s\n", line.c_str());
        }
    });
    m_engine->SetSceneLoadedHook([](int index) { EventLog::Emit("scene_loaded", {{"scene", index}}); });
    if (m_options.autopilot) {
        m_autopilot = std::make_unique<Autopilot>();
        m_autopilot->SetRouteFinder([this](Vector3 from, float heading, Vector3 to) {
            return m_cityRoutes->Find(from, to, heading);
        });
    }
    return true;
}

int GameRunner::Run() {
    std::string error;
    auto events = std::make_unique<EventWriter>();
    if (!m_options.events.empty() && !events->Open(m_options.events)) {
        std::fprintf(stderr, "kerbside: cannot write the events file '%s'\n", m_options.events.c_str());
        return 2;
    }
    if (!Prepare(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    m_engine->LoadSceneNow(m_options.scene);
    if (m_options.camera >= 0)
        if (auto* switcher = m_engine->FindComponent<CameraSwitcher>(true))
            switcher->Select(m_options.camera);
    int code = m_options.headless ? RunHeadless() : RunWindowed();
    return code;
}

bool GameRunner::ShouldStop() const {
    if (Application::quitRequested()) return true;
    if (m_options.frames > 0 && m_frames >= m_options.frames) return true;
    if (m_options.seconds > 0 && Time::timeAsDouble() + 1e-9 >= m_options.seconds) return true;
    if (m_options.trips > 0 && m_deliveries >= m_options.trips) return true;
    if (m_autopilot && m_autopilot->finished()) return true;
    return false;
}

void GameRunner::StepFrame(double frameSeconds) {
    // While an advert card is up the world waits behind it, as on a phone.
    if (AdvertCard::showing()) {
        AdvertCard::Advance(frameSeconds);
        if (m_autopilot)
            m_autopilot->HandleAdvert();
        else if (m_options.headless && AdvertCard::canClose())
            AdvertCard::Close();  // nobody is watching a headless run: close as soon as it lets us
        return;
    }
    if (m_autopilot) m_autopilot->Drive(*m_engine);
    m_engine->Frame(frameSeconds);
    ++m_frames;
}

int GameRunner::RunHeadless() {
    constexpr double kFrame = 1.0 / 60.0;
    Clock::time_point start = Clock::now();
    while (!ShouldStop()) {
        Clock::time_point frameStart = Clock::now();
        StepFrame(kFrame);
        m_report.RecordFrame(SecondsSince(frameStart) * 1000.0);
        // A safety net for runs without any stop condition.
        if (m_options.frames < 0 && m_options.seconds < 0 && m_options.trips < 0 && !m_autopilot &&
            Time::timeAsDouble() > 600)
            break;
    }
    double wall = SecondsSince(start);
    bool hasHub = false;
    int coins = CoinsIfHub(hasHub);
    std::printf("%s\n", PlayLog::Summary(m_deliveries, coins, hasHub, Time::timeAsDouble(), wall).c_str());
    WriteReport(wall);
    return 0;
}

int GameRunner::RunWindowed() {
    std::string error;
    WindowOptions windowOptions;
    windowOptions.keepFrames = !m_options.screenshot.empty();
    std::unique_ptr<GameWindow> window = GameWindow::Open(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "kerbside: cannot open a window (%s); try --headless or SDL_VIDEODRIVER=offscreen\n",
                     error.c_str());
        return 2;
    }
    const std::string& quality = m_options.quality;
    window->SetQuality(RenderQuality::Preset(quality == "low"    ? RenderQuality::Level::Low
                                             : quality == "high" ? RenderQuality::Level::High
                                                                 : RenderQuality::Level::Medium),
                       quality == "auto");
    SoundMixer sound;
    if (!sound.Open(error)) Log::Line("no sound: " + error);
    Application::SetUrlOpener([](const std::string& address) { UrlOpener::Open(address); });

    Clock::time_point start = Clock::now();
    HudExtras extras;
    while (!ShouldStop()) {
        if (!window->PollEvents()) break;
        double frameSeconds = window->FrameSeconds();
        StepFrame(frameSeconds);
        FillHudExtras(extras);
        window->SetHudExtras(extras);
        window->Render(*m_engine);
        sound.Update(*m_engine);
        m_report.RecordFrame(window->lastRealFrameSeconds() * 1000.0);
    }
    if (!m_options.screenshot.empty() && !window->SaveScreenshot(m_options.screenshot))
        std::fprintf(stderr, "kerbside: cannot write the screenshot '%s'\n", m_options.screenshot.c_str());
    Application::SetUrlOpener(nullptr);
    WriteReport(SecondsSince(start));
    return 0;
}

void GameRunner::FillHudExtras(HudExtras& extras) {
    int scene = m_engine->activeSceneIndex();
    extras.show = (scene == 1 || scene == 2) && Controller::I && Controller::I->rb;
    if (!extras.show) return;
    Controller& hub = *Controller::I;
    Transform& car = hub.rb->gameObject().transform();
    extras.carPosition = car.position();
    extras.carHeadingDegrees = CityLayout::HeadingOf(car.forward());
    extras.speedKmh = hub.rb->velocity().magnitude() * 3.6f;

    // The target the arrow points at, and the street route to it.
    Ref<SceneObject> target = hub.flagForTrigger == 0 ? hub.circleAndPassanger : hub.destination;
    extras.hasTarget = target && target->activeInHierarchy() && hub.arrow && hub.arrow->activeInHierarchy();
    if (extras.hasTarget) extras.targetPosition = target->transform().position();
    if (m_autopilot) {
        extras.route = m_autopilot->route();
    } else if (extras.hasTarget && Time::unscaledTimeAsDouble() - m_playerRouteAt > 1.0) {
        m_playerRoute = m_cityRoutes->Find(extras.carPosition, extras.targetPosition, extras.carHeadingDegrees);
        m_playerRouteAt = Time::unscaledTimeAsDouble();
    }
    if (!m_autopilot) extras.route = extras.hasTarget ? m_playerRoute : std::vector<Vector3>{};

    if (extras.streets.empty())
        for (const auto& street : m_cityRoutes->layout().Streets())
            extras.streets.push_back({street.start, street.end, street.width});
}

int GameRunner::CoinsIfHub(bool& hasHub) const {
    hasHub = static_cast<bool>(Controller::I);
    return hasHub ? Controller::I->coin : 0;
}

void GameRunner::WriteReport(double wallSeconds) {
    if (m_options.report.empty()) return;
    bool hasHub = false;
    int coins = CoinsIfHub(hasHub);
    if (m_autopilot) m_autopilot->FillReport(m_report.extra());
    if (TrafficStats::Current().active) m_report.extra()["traffic"] = TrafficSection(TrafficStats::Current());
    auto json = m_report.ToJson(m_frames, Time::timeAsDouble(), wallSeconds, m_engine->physicsSteps(),
                                m_engine->activeSceneIndex(), hasHub ? &coins : nullptr);
    if (!m_report.Write(m_options.report, json))
        std::fprintf(stderr, "kerbside: cannot write the report '%s'\n", m_options.report.c_str());
}

} // namespace kerbside
