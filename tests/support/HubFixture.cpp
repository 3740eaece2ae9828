/*
 * Runs a playing hub scene without a window and steps it by hand for the tests. SetUp resets
 * process-wide state and installs the fixture's own store, adverts and sinks before the engine
 * loads the scene; TearDown drops the engine first, while they are still in place. The waiting
 * helpers all advance through Frame, so time spent behind an advert card counts towards their
 * limits although the world stands still.
 */
#include "support/HubFixture.hpp"

#include "ads/InterstitialService.hpp"
#include "core/AdvertCard.hpp"
#include "core/Application.hpp"
#include "core/AudioListener.hpp"
#include "core/Input.hpp"
#include "core/Log.hpp"
#include "core/Random.hpp"
#include "core/SettingsStore.hpp"
#include "core/Time.hpp"
#include "physics/Physics.hpp"
#include "scenes/HubBuilder.hpp"
#include "scenes/MenuSceneBuilder.hpp"
#include "services/OperatorSettings.hpp"
#include "taxi/TaxiEvents.hpp"

#include <cmath>

namespace kerbside {

void HubFixture::SetUp() {
    Controller::I.reset();
    AdvertCard::Clear();
    AudioListener::SetPause(false);
    Application::ResetQuit();
    Input::Reset();
    // A fixed seed, so the random choices repeat from one run to the next.
    Random::Seed(20240611);
    Log::SetQuiet(true);
    Log::SetSink([this](const std::string& line) { logLines.push_back(line); });
    m_sink = EventLog::AddSink([this](const EventLog::Event& e) { events.push_back(e); });
    SettingsStore::Install(&store);
    InterstitialService::Install(&adverts);
    OperatorSettings settings;
    settings.interstitialApplicationId = "test-publisher-1111111111111111~2222222222";
    settings.interstitialAdvertUnitId = "test-publisher-1111111111111111/3333333333";
    settings.rewardedVideoGameId = "4444444";
    settings.privacyPolicyUrl = "https://privacy.example.org/kerbside";
    OperatorSettings::SetCurrent(settings);

    Engine::ClearSceneRegistry();
    Engine::RegisterScene(0, [](Engine& e) { MenuSceneBuilder::Build(e); });
    // Runs on each load of the hub scene, so a reload also replaces `car`. The car is built first
    // because it fills in the parts that HubBuilder::Build is then given.
    Engine::RegisterScene(kHubScene, [this](Engine& e) {
        HubBuilder::CarParts parts;
        car = StandInCar::Build(e, kCarStart, parts);
        HubBuilder::Build(e, parts);
    });
    engine = std::make_unique<Engine>();
    Physics::Install(*engine);
    engine->LoadSceneNow(kHubScene);
    Frame();
}

void HubFixture::TearDown() {
    engine.reset();
    AdvertCard::Clear();
    Controller::I.reset();
    // SetUp leaves the time scale alone, so a scale changed by a test has to be undone here.
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    Application::ResetQuit();
    Engine::ClearSceneRegistry();
    OperatorSettings::Reset();
    InterstitialService::Install(nullptr);
    SettingsStore::Install(nullptr);
    EventLog::RemoveSink(m_sink);
    Log::SetSink(nullptr);
    Log::SetQuiet(false);
}

void HubFixture::Frame() {
    if (AdvertCard::showing()) {
        AdvertCard::Advance(kFrame);
        if (closeAdverts && AdvertCard::canClose())
            AdvertCard::Close();
        // The engine is not stepped in this frame, even when the card has just been closed.
        return;
    }
    engine->Frame(kFrame);
}

void HubFixture::RunFor(double seconds) {
    // Rounded rather than cut off, since a quotient such as 0.2 / kFrame could land just under 12
    // and lose a frame.
    long long frames = std::llround(seconds / kFrame);
    for (long long i = 0; i < frames; ++i)
        Frame();
}

bool HubFixture::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    long long frames = std::llround(maxSeconds / kFrame);
    for (long long i = 0; i < frames; ++i) {
        if (done())
            return true;
        Frame();
    }
    return done();
}

// A failed ASSERT returns from this helper only; a test that must stop there has to check
// HasFatalFailure itself.
void HubFixture::Press(const Ref<Button>& button) {
    ASSERT_TRUE(button) << "no such button";
    ASSERT_TRUE(button->CanBePressed()) << "button \"" << button->label << "\" cannot be pressed now";
    button->Press();
}

void HubFixture::MoveCarTo(Vector3 position) {
    ASSERT_TRUE(car.root);
    car.root->transform().SetPosition(position);
}

void HubFixture::DriveInto(const Ref<SceneObject>& marker) {
    ASSERT_TRUE(marker) << "no marker to drive into";
    MoveCarTo(marker->transform().position());
    // Two frames of 1/60 s hold at least one physics step.
    RunFor(2 * kFrame);
}

void HubFixture::TakeRequest() {
    Press(hub().requestButton);
    // Either button ends the wait, as a request may or may not find a passenger. RunUntil checks
    // before its first frame, so this waits only if the press has already hidden the request
    // button.
    ASSERT_TRUE(
        RunUntil([this] { return Shown(hub().requestButton) || Shown(hub().cancelRequestButton); }, 5))
        << "the request fade did not end";
}

void HubFixture::PickUpPassenger() {
    // A request can end without a passenger, so it is cancelled and tried again, five times at
    // most. If a marker already stands, the loop is skipped and no request is made.
    for (int attempt = 0; attempt < 5 && !hub().passengerMarker; ++attempt) {
        TakeRequest();
        if (!hub().passengerMarker) {
            Press(hub().cancelRequestButton);
            ASSERT_TRUE(RunUntil([this] { return Shown(hub().requestButton); }, 5));
        }
    }
    ASSERT_TRUE(hub().passengerMarker) << "no passenger was placed";
    int pickUps = Count(TaxiEvents::kPickup.Name());
    DriveInto(hub().passengerMarker);
    ASSERT_EQ(Count(TaxiEvents::kPickup.Name()), pickUps + 1)
        << "driving into the passenger marker picked nobody up";
    ASSERT_TRUE(
        RunUntil([this] { return hub().cancelRequestButton && hub().cancelRequestButton->interactable; }, 10))
        << "the pick-up fade did not end";
}

int HubFixture::Count(const std::string& eventName) const {
    int count = 0;
    for (const auto& e : events)
        if (e.name == eventName)
            ++count;
    return count;
}

const EventLog::Event* HubFixture::Last(const std::string& eventName) const {
    // Searched from the back to find the newest. The pointer leads into `events`, so it may dangle
    // once another event is captured.
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->name == eventName)
            return &*it;
    return nullptr;
}

bool HubFixture::Logged(const std::string& fragment) const {
    for (const auto& line : logLines)
        if (line.find(fragment) != std::string::npos)
            return true;
    return false;
}

void HubFixture::UsePlaces(const std::vector<Vector3>& positions) {
    hub().passengerPositions = positions;
    // One rotation for each position keeps the two tables equally long.
    hub().passengerRotations.assign(positions.size(), Vector3{-90, 0, 0});
}

} // namespace kerbside
