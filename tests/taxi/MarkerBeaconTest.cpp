#include "taxi/MarkerBeacon.hpp"

#include "core/Engine.hpp"
#include "core/MeshRenderer.hpp"

#include <gtest/gtest.h>

namespace kerbside {
namespace {

struct DistanceCase {
    float metres;
    bool drawn;
    float minOpacity, maxOpacity;
};

// Clear from afar, gone at the kerb: the column fades out as the taxi comes to it, whichever way
// it comes from, and only the distance on the ground counts (the column is tall).
TEST(MarkerBeacon, FadesOutAsTheTaxiComesNear) {
    Engine engine;
    SceneObject& taxi = engine.CreateObject("PlayerCar");
    taxi.tag = "Player";
    SceneObject& beacon = engine.CreateObject("Beacon");
    beacon.transform().SetPosition({100, 0, 50});
    auto& renderer = beacon.AddComponent<MeshRenderer>();
    auto& fade = beacon.AddComponent<MarkerBeacon>();
    const DistanceCase cases[] = {
        {200, true, fade.opacity, fade.opacity},
        {fade.fullFrom, true, fade.opacity - 1e-3f, fade.opacity},
        {30, true, 0.05f, fade.opacity - 0.05f},
        {fade.goneWithin - 1, false, 0, 0},
        {3, false, 0, 0},
    };
    for (Vector3 way : {Vector3{1, 0, 0}, Vector3{0, 0, -1}}) {
        for (const DistanceCase& c : cases) {
            SCOPED_TRACE(c.metres);
            taxi.transform().SetPosition(Vector3{100, 40, 50} + way * c.metres);
            engine.Frame(1.0 / 60);
            EXPECT_EQ(renderer.enabled, c.drawn);
            EXPECT_GE(renderer.tint.a, c.minOpacity);
            EXPECT_LE(renderer.tint.a, c.maxOpacity);
        }
    }
}

} // namespace
} // namespace kerbside
