#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.hpp"
#include "core/MemorySettingsStore.hpp"
#include "platform/GameWindow.hpp"

namespace kerbside {

// The real city (scene 1) in an offscreen window, stepped a frame at a time and drawn, with a memory
// store and the shipped operator settings. Set KERBSIDE_PICTURES to a folder to keep the pictures
// that Keep() names.
class CityWindowFixture : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Frames of 1/60 s: events, the engine's frame, the drawing, then AfterFrame().
    void Frames(int n);
    virtual void AfterFrame() {}
    void Keep(const std::string& name);
    std::vector<std::uint8_t> Picture();

    // The window SetUp opens (a test's constructor may change its size), and the scene it loads.
    WindowOptions windowOptions;
    int scene = 1;
    MemorySettingsStore store;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GameWindow> window;
};

} // namespace kerbside
