/*
 * Crashes a car twice from the same start, drawn and headless, and checks that the effects appear
 * without changing the game. Crash builds its own engine and, when asked, a window, turns the car
 * to the heading from NearestWallHeading, launches it and records car and camera positions for 120
 * frames. The test then compares the two recordings frame by frame, which works only if both runs
 * begin alike and take the same steps.
 */
#include "app/feedback/GameFeedbackSource.hpp"
#include "core/AdvertCard.hpp"
#include "core/Camera.hpp"
#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/Random.hpp"
#include "core/SettingsStore.hpp"
#include "districts/Saves.hpp"
#include "physics/Physics.hpp"
#include "physics/Rigidbody.hpp"
#include "platform/GameWindow.hpp"
#include "scenes/GameScenes.hpp"
#include "services/OperatorSettings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kerbside {
namespace {

// The taxi sent hard into the nearest wall of the real city, once headless and once in a window
// that shows the crash (sparks, dust, the shaken view).
class CrashFeedbackTest : public testing::Test {
  protected:
    // The shake and spark fields stay zero in a headless run, as only the window supplies them.
    struct Run {
        std::vector<Vector3> car, camera;
        float strongestShake = 0;
        int mostSparks = 0;
        int framesWithSparks = 0;
        bool skipped = false;
    };

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AdvertCard::Clear();
        std::string error;
        OperatorSettings::Load(GameScenes::DefaultOperatorSettingsPath(), error);
        GameScenes::RegisterAll();
    }
    void TearDown() override {
        AdvertCard::Clear();
        Input::Reset();
        SettingsStore::Install(nullptr);
    }

    Run Crash(bool drawn) {
        Run run;
        // Declared ahead of the engine and the window, the source and the store outlive both on an
        // early return, since locals are destroyed in reverse order.
        GameFeedbackSource source;
        MemorySettingsStore store;
        SettingsStore::Install(&store);
        // The first run ends with the pedal at 1, so the input is reset and the random seed set
        // again for the second to begin alike.
        Input::Reset();
        Random::Seed(1);
        auto engine = std::make_unique<Engine>();
        Physics::Install(*engine);
        engine->LoadSceneNow(1);
        std::unique_ptr<GameWindow> window;
        if (drawn) {
            WindowOptions options;
            options.vsync = false;
            options.keepFrames = true;
            std::string error;
            window = GameWindow::Open(options, error);
            if (!window) {
                run.skipped = true;
                return run;
            }
            // The test holds the throttle, not the (absent) player's keys.
            window->SetPlayerInput(false);
            window->SetFeedbackSource(&source);
        }
        // One step for both runs: the engine advances by the same 1/60 s, and the parts under the
        // window checks are all that differs.
        auto frame = [&] {
            if (window)
                window->PollEvents();
            engine->Frame(1.0 / 60);
            if (window) {
                window->Render(*engine);
                run.strongestShake = std::max(run.strongestShake, window->feedback().shake().amplitude());
                int sparks = window->feedback().particles().Count(ParticleField::Kind::Spark);
                if (sparks > 0)
                    ++run.framesWithSparks;
                // KERBSIDE_PICTURES keeps a picture of the sparks flying a moment after the crash.
                if (const char* folder = std::getenv("KERBSIDE_PICTURES");
                    folder && run.framesWithSparks == 6)
                    window->SaveScreenshot(std::string(folder) + "/crash-sparks.png");
                run.mostSparks = std::max(run.mostSparks, sparks);
            }
        };
        for (int i = 0; i < 20; ++i)
            frame();
        // A new player's first panel, read and closed.
        if (Saves* saves = engine->FindComponent<Saves>())
            saves->CloseInformationText();
        SceneObject* car = engine->FindWithTag("Player");
        // Crash returns a value, so GoogleTest's fatal ASSERT macros cannot be used here; the
        // failure is recorded and the function returns by hand.
        EXPECT_NE(car, nullptr);
        if (!car)
            return run;
        float heading = NearestWallHeading(car->transform().position());
        car->transform().SetRotation(Quaternion::Euler(0, heading, 0));
        // The camera comes round behind the car before it goes.
        for (int i = 0; i < 60; ++i)
            frame();
        // 60 km/h is 60 / 3.6 = 16.7 m/s. At that speed a wall 20 m off is reached in 1.2 s,
        // within the 2 s that the 120 frames below record.
        car->GetComponent<Rigidbody>()->SetVelocity(car->transform().forward() * (60 / 3.6f));
        Input::drive().SetPedal(1);
        for (int i = 0; i < 120; ++i) {
            frame();
            run.car.push_back(car->transform().position());
            if (const Camera* camera = Camera::Active())
                run.camera.push_back(camera->transform().position());
        }
        window.reset();
        engine.reset();
        SettingsStore::Install(nullptr);
        return run;
    }

    // The heading of the nearest wall 8 to 40 m away.
    static float NearestWallHeading(Vector3 carAt) {
        Vector3 from = carAt + Vector3{0, 0.8f, 0};
        float bestDistance = 1e9f, bestHeading = 0;
        // Tries 24 directions, 15 degrees apart. With hits at 5, 12 and 30 m the one at 12 m wins:
        // 5 m is too close to count, and 30 m is farther.
        for (int heading = 0; heading < 360; heading += 15) {
            Vector3 along = Quaternion::Euler(0, static_cast<float>(heading), 0) * Vector3::forward();
            RaycastHit hit;
            if (Physics::RaycastScenery(from, along, hit, 40) && hit.distance > 8 &&
                hit.distance < bestDistance) {
                bestDistance = hit.distance;
                bestHeading = static_cast<float>(heading);
            }
        }
        // With no hit the distance is still 1e9, so this fails the test, but heading 0 is returned
        // and the run goes on.
        EXPECT_LT(bestDistance, 40.f) << "no wall near the start";
        return bestHeading;
    }
};

TEST_F(CrashFeedbackTest, TheCrashIsShownAndTheGameRunsExactlyAsWithoutAWindow) {
    Run shown = Crash(true);
    if (shown.skipped)
        GTEST_SKIP() << "no offscreen GL here";
    Run headless = Crash(false);
    EXPECT_GT(shown.mostSparks, 5) << "a crash at 60 km/h throws sparks";
    EXPECT_GT(shown.strongestShake, 0.3f) << "and shakes the view";
    // The loop indexes both runs with the same i, so unequal lengths must stop the test first.
    ASSERT_EQ(shown.car.size(), headless.car.size());
    ASSERT_EQ(shown.camera.size(), headless.camera.size());
    for (size_t i = 0; i < shown.car.size(); ++i) {
        ASSERT_EQ(shown.car[i], headless.car[i]) << "the car went elsewhere at frame " << i;
        ASSERT_EQ(shown.camera[i], headless.camera[i]) << "the camera itself moved at frame " << i;
    }
}

} // namespace
} // namespace kerbside
