#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "car/PlayerCar.hpp"
#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "core/Log.hpp"
#include "core/Time.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Physics.hpp"
#include "scenes/PlayerCarBuilder.hpp"

namespace kerbside::test {

// A headless world for the vehicle pieces: an engine with physics, flat ground where a test asks
// for it and, when wanted, the player's taxi standing at the origin facing +z.
class VehicleWorld {
  public:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr float kTile = 400;

    VehicleWorld() { Physics::Install(engine); }

    // Square ground tiles (top at y = 0) covering x and z from -extent to extent.
    void AddGround(float extent = 800, const std::string& tag = "Untagged") {
        for (float x = -extent; x < extent; x += kTile)
            for (float z = -extent; z < extent; z += kTile)
                AddGroundBox({x + kTile / 2, -0.5f, z + kTile / 2}, {kTile, 1, kTile}, tag);
    }
    SceneObject& AddGroundBox(Vector3 centre, Vector3 size, const std::string& tag = "Untagged") {
        SceneObject& box = engine.CreateObject("Ground");
        box.tag = tag;
        box.isStatic = true;
        box.transform().SetPosition(centre);
        box.AddComponent<BoxCollider>().size = size;
        return box;
    }
    PlayerCarParts& AddCar(Vector3 at = {}, float heading = 0) {
        car = PlayerCarBuilder::Build(engine, at, heading, false);
        return car;
    }

    void Frame(double seconds = kFrame) { engine.Frame(seconds); }
    void Run(double seconds) {
        for (long i = 0; i < std::lround(seconds / kFrame); ++i)
            Frame();
    }
    // Frames of exactly one physics step each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            Frame(Time::kFixedStep);
    }
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        for (long i = 0; i < std::lround(maxSeconds / kFrame); ++i) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }

    Engine engine;
    PlayerCarParts car;
};

// Fresh input and a captured debug log for every test.
class VehicleTest : public testing::Test {
  protected:
    void SetUp() override {
        Input::Reset();
        Time::SetTimeScale(1);
        Log::SetQuiet(true);
        Log::SetSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        Log::SetSink(nullptr);
        Log::SetQuiet(false);
        Input::Reset();
        Time::SetTimeScale(1);
    }
    bool Logged(const std::string& fragment) const {
        for (const auto& line : logLines)
            if (line.find(fragment) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> logLines;
};

} // namespace kerbside::test
