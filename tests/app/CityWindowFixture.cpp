/*
 * Runs the engine and an offscreen window together for tests, one fixed step at a time. SetUp
 * installs the store and loads the operator settings before the scene, and opens the window last;
 * TearDown takes things down in the reverse order.
 */
#include "CityWindowFixture.hpp"

#include <cstdlib>

#include "core/AdvertCard.hpp"
#include "core/Input.hpp"
#include "physics/Physics.hpp"
#include "scenes/GameScenes.hpp"
#include "services/OperatorSettings.hpp"

namespace kerbside {

void CityWindowFixture::SetUp() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SettingsStore::Install(&store);
    Input::Reset();
    AdvertCard::Clear();
    std::string error;
    OperatorSettings::Load(GameScenes::DefaultOperatorSettingsPath(), error);
    GameScenes::RegisterAll();
    engine = std::make_unique<Engine>();
    Physics::Install(*engine);
    engine->LoadSceneNow(scene);
    windowOptions.vsync = false;
    windowOptions.keepFrames = true;
    window = GameWindow::Open(windowOptions, error);
    // A skip here leaves the window null; GoogleTest then leaves out the test body but still calls
    // TearDown.
    if (!window)
        GTEST_SKIP() << "no offscreen GL here: " << error;
}

void CityWindowFixture::TearDown() {
    window.reset();
    engine.reset();
    AdvertCard::Clear();
    Input::Reset();
    // The store is a member, so it is uninstalled before the fixture destroys it.
    SettingsStore::Install(nullptr);
}

void CityWindowFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        window->PollEvents();
        engine->Frame(1.0 / 60);
        window->Render(*engine);
        AfterFrame();
    }
}

void CityWindowFixture::Keep(const std::string& name) {
    if (const char* folder = std::getenv("KERBSIDE_PICTURES"))
        window->SaveScreenshot(std::string(folder) + "/" + name + ".png");
}

std::vector<std::uint8_t> CityWindowFixture::Picture() {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    window->ReadPixels(rgba, w, h);
    return rgba;
}

} // namespace kerbside
