#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "car/CameraSwitcher.hpp"
#include "car/ChaseCamera.hpp"
#include "car/OrbitChaseCamera.hpp"
#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "core/Mathf.hpp"
#include "core/MemorySettingsStore.hpp"
#include "hub/Controller.hpp"
#include "physics/Physics.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/CityLayout.hpp"
#include "scenes/CityScene.hpp"
#include "scenes/GameScenes.hpp"
#include "support/HeadlessCityFixture.hpp"

namespace kerbside {
namespace {

// Whether a point is inside one of the city's building blocks (or within `skin` of its walls).
bool InsideABuilding(const CityLayout& layout, Vector3 p, float skin = 0) {
    for (const auto& b : layout.Buildings()) {
        if (p.y < -skin || p.y > b.height + skin)
            continue;
        // Into the block's own axes: it is turned by its rotation about y.
        float r = -b.rotation * Mathf::Deg2Rad;
        float dx = p.x - b.centre.x, dz = p.z - b.centre.z;
        float lx = dx * std::cos(r) + dz * std::sin(r);
        float lz = -dx * std::sin(r) + dz * std::cos(r);
        if (std::fabs(lx) < b.sizeX * 0.5f + skin && std::fabs(lz) < b.sizeZ * 0.5f + skin)
            return true;
    }
    return false;
}

struct Leg {
    float vertical, horizontal;
    double seconds;
};

// The real city, headless, and a drive that backs the taxi into the buildings beside the start
// street, pulls out and backs in again, with each chase view in turn.
class CameraCollision : public HeadlessCityFixture<testing::TestWithParam<int>> {};

TEST_P(CameraCollision, NoChaseCameraPositionIsInsideABuildingWhileReversingIntoWalls) {
    const int view = GetParam();
    auto* switcher = engine->FindComponent<CameraSwitcher>(true);
    ASSERT_NE(switcher, nullptr);
    switcher->Select(view);
    Transform& camera = switcher->cameras[view]->transform();
    CameraClearance* clearance = nullptr;
    if (auto* chase = switcher->cameras[view]->GetComponent<ChaseCamera>())
        clearance = &chase->clearance();
    if (auto* orbit = switcher->cameras[view]->GetComponent<OrbitChaseCamera>())
        clearance = &orbit->clearance();
    ASSERT_NE(clearance, nullptr);

    const CityLayout& layout = CityScene::Layout();
    const Leg legs[] = {
        {0, 0, 1},     // settle
        {-1, 1, 1.6},  // back up, swinging the tail towards the block on the left
        {-1, 0, 3},    // and on into its wall
        {1, -1, 1.2},  // pull out
        {-1, -1, 1.8}, // back into the block on the other side
        {-1, 0, 3},    {1, 1, 1}, {-1, 1, 3},
    };
    int blockedFrames = 0;
    for (const Leg& leg : legs) {
        Input::drive().SetPedal(leg.vertical);
        Input::drive().steer = leg.horizontal;
        for (int i = 0; i < static_cast<int>(std::lround(leg.seconds * 60)); ++i) {
            engine->Frame(1.0 / 60);
            Vector3 at = camera.position();
            ASSERT_FALSE(InsideABuilding(layout, at, 0.1f))
                << "camera at " << at.x << ", " << at.y << ", " << at.z;
            EXPECT_GT(at.y, 0.2f) << "under the street";
            if (InsideABuilding(layout, clearance->FollowPosition(camera)))
                ++blockedFrames;
        }
    }
    EXPECT_GT(blockedFrames, 30) << "the drive must put the unobstructed view inside a building";
}

INSTANTIATE_TEST_SUITE_P(Views, CameraCollision, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& view) {
                             return std::string(view.param == 0 ? "Chase" : "Orbit");
                         });

} // namespace
} // namespace kerbside
