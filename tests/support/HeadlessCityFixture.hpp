#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/SettingsStore.hpp"
#include "physics/Physics.hpp"
#include "scenes/GameScenes.hpp"

namespace kerbside {

// The real city scene, headless, on a fresh memory store, for a plain or a parameterised test.
template <class Base = testing::Test> class HeadlessCityFixture : public Base {
  protected:
    void SetUp() override {
        SettingsStore::Install(&store);
        Input::Reset();
        GameScenes::RegisterAll();
        engine = std::make_unique<Engine>();
        Physics::Install(*engine);
        engine->LoadSceneNow(1);
    }
    void TearDown() override {
        engine.reset();
        Input::Reset();
        SettingsStore::Install(nullptr);
    }

    MemorySettingsStore store;
    std::unique_ptr<Engine> engine;
};

} // namespace kerbside
