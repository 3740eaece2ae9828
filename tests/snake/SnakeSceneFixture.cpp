/*
 * Puts the process-wide services and singletons into a known state for a snake test, then loads
 * scenes by index and steps them at a fixed frame time. Logged events pass through a sink into
 * m_events, stored with the frame they came in, and tests fetch them by name. SetUp has to run
 * before Load, since it makes the engine and registers the scenes. The accessors for the run, hub
 * and car dereference what they find without a check, so a scene holding them must be loaded
 * first.
 */
#include "SnakeSceneFixture.hpp"

#include "ads/Interstitials.hpp"
#include "core/AdvertCard.hpp"
#include "core/Input.hpp"
#include "core/Log.hpp"
#include "core/Random.hpp"
#include "core/SettingsStore.hpp"
#include "core/Time.hpp"
#include "hub/Controller.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Physics.hpp"
#include "scenes/SnakeSceneBuilder.hpp"
#include "snake/GameOver.hpp"
#include "snake/RunCountdown.hpp"
#include "snake/SnakeRun.hpp"
#include "snake/TrackMarkList.hpp"

namespace kerbside {

void SnakeSceneFixture::SetUp() {
    Log::SetQuiet(true);
    Input::Reset();
    AdvertCard::Clear();
    Random::Seed(7);
    Controller::I.reset();
    SnakeRun::I.reset();
    TrackMarkList::I.reset();
    UseStore(m_memoryStore);
    InterstitialService::Install(&m_ads);
    // The sink captures this fixture, so TearDown has to remove it before the fixture goes.
    m_sink = EventLog::AddSink([this](const EventLog::Event& e) {
        m_events.push_back({e, Time::frameCount()});
    });

    m_engine = std::make_unique<Engine>();
    Physics::Install(*m_engine);
    Engine::ClearSceneRegistry();
    SnakeSceneBuilder::RegisterSnakeScenes();
    Engine::RegisterScene(0, [](Engine& engine) { engine.CreateObject("Menu"); });
}

void SnakeSceneFixture::TearDown() {
    // The engine goes first, so that whatever scene objects do on their way out still meets the
    // installed store, advert service and sink.
    m_engine.reset();
    Engine::ClearSceneRegistry();
    EventLog::RemoveSink(m_sink);
    InterstitialService::Install(nullptr);
    SettingsStore::Install(nullptr);
    Log::SetQuiet(false);
}

void SnakeSceneFixture::UseStore(SettingsStore& store) {
    m_store = &store;
    SettingsStore::Install(&store);
}

void SnakeSceneFixture::Load(int sceneIndex) {
    m_engine->LoadSceneNow(sceneIndex);
    // The old pointer belongs to the replaced scene; clearing it makes StrangerCollider create a
    // fresh object in the new one.
    m_stranger = nullptr;
}

void SnakeSceneFixture::Frames(int count) {
    for (int i = 0; i < count; ++i)
        m_engine->Frame(kFrameSeconds);
}

void SnakeSceneFixture::RunToFrame(long long target) {
    // A target already reached runs no frame. From frame 1, a target of 121 runs 120 frames, two
    // seconds of game time.
    while (Time::frameCount() < target)
        m_engine->Frame(kFrameSeconds);
}

long long SnakeSceneFixture::frame() const {
    return Time::frameCount();
}

SnakeRun& SnakeSceneFixture::Run() {
    return *SnakeRun::I;
}

GameOver& SnakeSceneFixture::Over() {
    return *Run().gameOver;
}

RunCountdown& SnakeSceneFixture::Countdown() {
    return *m_engine->FindComponent<RunCountdown>();
}

Controller& SnakeSceneFixture::Hub() {
    return *Controller::I;
}

SceneObject& SnakeSceneFixture::Car() {
    return *m_engine->FindWithTag("Player");
}

Collider& SnakeSceneFixture::CarCollider() {
    return *m_engine->FindWithTag("P")->GetComponent<Collider>();
}

Collider& SnakeSceneFixture::StrangerCollider() {
    if (!m_stranger) {
        m_stranger = &m_engine->CreateObject("Stranger");
        m_stranger->transform().SetPosition({0, 200, 500});
        m_stranger->AddComponent<BoxCollider>();
    }
    return *m_stranger->GetComponent<Collider>();
}

std::vector<SnakeSceneFixture::SeenEvent> SnakeSceneFixture::Events(const std::string& name) const {
    std::vector<SeenEvent> found;
    for (const SeenEvent& e : m_events)
        if (e.event.name == name)
            found.push_back(e);
    return found;
}

int IntField(const EventLog::Event& event, const std::string& key) {
    const EventLog::Value* value = event.Find(key);
    // A missing or wrongly typed field marks the test as failed but lets it run on with 0.
    if (!value || !std::holds_alternative<int>(*value)) {
        ADD_FAILURE() << event.name << " has no int field " << key;
        return 0;
    }
    return std::get<int>(*value);
}

std::string StringField(const EventLog::Event& event, const std::string& key) {
    const EventLog::Value* value = event.Find(key);
    if (!value || !std::holds_alternative<std::string>(*value)) {
        ADD_FAILURE() << event.name << " has no text field " << key;
        return {};
    }
    return std::get<std::string>(*value);
}

} // namespace kerbside
