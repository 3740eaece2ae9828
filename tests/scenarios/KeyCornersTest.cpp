#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "car/PlayerCar.hpp"
#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "core/Mathf.hpp"
#include "core/Quaternion.hpp"
#include "physics/Collider.hpp"
#include "physics/Collision.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/CityLayout.hpp"
#include "scenes/CityScene.hpp"
#include "support/HeadlessCityFixture.hpp"

namespace kerbside {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr float kDegrees = 57.2958f;

// Everything solid the taxi's body touches: a building, a post, a tree, a parked car.
class TouchRecorder : public Component {
  public:
    void OnCollisionEnter(const Collision& collision) override {
        // The ground and the kerbs meet the body low down; what stands on the pavement higher.
        if (collision.point.y < kAboveTheKerb)
            return;
        touched.push_back(collision.collider ? collision.collider->gameObject().name : std::string("?"));
    }
    static constexpr float kAboveTheKerb = 0.3f;
    std::vector<std::string> touched;
};

float HeadingOf(const Transform& t) {
    Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * kDegrees;
}

// The approach runs north along b.col2 (8 m, one lane each way) in its kerb lane; the crossing
// street is b.row3 (8 m, one lane) or b.row5 (14 m, two lanes).
constexpr float kApproachX = 532;
constexpr float kApproachHalf = 4;
constexpr float kKerbLaneX = kApproachX + 2;

struct Corner {
    const char* name;
    float crossingZ;    // the junction's centre along the approach
    float crossingHalf; // half the crossing street's width, kerb to kerb
    float direction;    // +1 right (east), -1 left (west)
    float kmh;
};

// The body's corners, as the builder makes it: 1.76 m across, 4.2 m long.
constexpr float kHalfBodyWidth = 0.88f;
constexpr float kHalfBodyLength = 2.1f;
// A bumper may hang over the kerb this far: posts stand further back than that.
constexpr float kOverhang = 0.4f;

class KeyCorners : public HeadlessCityFixture<testing::TestWithParam<Corner>> {
  protected:
    void SetUp() override {
        HeadlessCityFixture<testing::TestWithParam<Corner>>::SetUp();
        car = engine->FindComponent<PlayerCar>(true);
        ASSERT_NE(car, nullptr);
        Transform* shell = car->transform().Find("CarBody");
        ASSERT_NE(shell, nullptr);
        touches = &shell->gameObject().AddComponent<TouchRecorder>();
        for (int i = 0; i < 30; ++i)
            engine->Frame(kFrame);
    }

    // Whether a point lies on the roadway of the approach or of the crossing street, give or
    // take the overhang.
    bool OnRoadway(Vector3 p, const Corner& c) const {
        bool approach = std::fabs(p.x - kApproachX) <= kApproachHalf + kOverhang && p.z < c.crossingZ + 20;
        bool crossing = std::fabs(p.z - c.crossingZ) <= c.crossingHalf + kOverhang &&
                        (p.x - kApproachX) * c.direction > -kApproachHalf - kOverhang;
        return approach || crossing;
    }
    bool BodyOnRoadway(const Corner& c) const {
        const Transform& t = car->transform();
        for (float across : {-kHalfBodyWidth, kHalfBodyWidth})
            for (float along : {-kHalfBodyLength, kHalfBodyLength})
                if (!OnRoadway(t.position() + t.right() * across + t.forward() * along, c))
                    return false;
        return true;
    }

    // Sets the taxi in the approach's kerb lane well before the junction and drives it up to
    // the corner's speed, as a player does with the throttle.
    void DriveUpToTheMouth(const Corner& c, float mouthZ) {
        Transform& t = car->transform();
        t.SetPosition({kKerbLaneX, 0.05f, mouthZ - 70});
        t.SetRotation(Quaternion::Euler(0, 0, 0));
        car->body()->SetVelocity({});
        car->body()->SetAngularVelocity({});
        for (int i = 0; i < 30; ++i)
            engine->Frame(kFrame);
        for (int i = 0; i < 60 * 20 && t.position().z < mouthZ; ++i) {
            Input::drive().SetPedal(car->forwardSpeed() < c.kmh ? 1.f : 0.f);
            engine->Frame(kFrame);
        }
        ASSERT_GE(t.position().z, mouthZ) << "the taxi never reached the junction";
        ASSERT_NEAR(car->forwardSpeed(), c.kmh, 3);
    }
    void HoldSteerKeys(float direction) {
        Input::drive().steerKeys = direction;
        Input::drive().steer = direction;
    }

    PlayerCar* car = nullptr;
    TouchRecorder* touches = nullptr;
};

// A new player holds Right or Left from the junction's mouth (where the crossing street's
// pavement begins), keeps the throttle down and lets go once the taxi faces along the crossing
// street: it is round, on the roadway, still moving, without touching anything on the way.
TEST_P(KeyCorners, AHeldKeyFromTheJunctionMouthTakesTheCorner) {
    const Corner& c = GetParam();
    const Transform& t = car->transform();
    const float mouthZ = c.crossingZ - c.crossingHalf - CityScene::Layout().PavementWidth();
    DriveUpToTheMouth(c, mouthZ);
    ASSERT_FALSE(HasFatalFailure());
    touches->touched.clear();

    Input::drive().SetPedal(1);
    HoldSteerKeys(c.direction);
    bool onRoadway = true;
    float slowest = 1e9f;
    int frames = 0;
    for (; frames < 60 * 5 && HeadingOf(t) * c.direction < 85; ++frames) {
        engine->Frame(kFrame);
        onRoadway = onRoadway && BodyOnRoadway(c);
        slowest = std::min(slowest, car->forwardSpeed());
    }
    HoldSteerKeys(0);
    float furthest = 0;
    for (int i = 0; i < 60; ++i) {
        engine->Frame(kFrame);
        onRoadway = onRoadway && BodyOnRoadway(c);
        furthest = std::max(furthest, HeadingOf(t) * c.direction);
    }
    const Vector3 at = t.position();
    EXPECT_LT(frames, 60 * 5) << "the taxi turned round";
    EXPECT_NEAR(HeadingOf(t) * c.direction, 90.f, 12.f) << "along the crossing street, not spun";
    EXPECT_LT(std::fabs(at.z - c.crossingZ), c.crossingHalf - kHalfBodyWidth) << "on its roadway";
    EXPECT_TRUE(onRoadway) << "the body left the roadway on the way round";
    EXPECT_TRUE(touches->touched.empty()) << "it touched " << touches->touched.front();
    EXPECT_GT(slowest, std::min(12.f, c.kmh * 0.6f)) << "it kept going through the corner";
    EXPECT_LT(furthest, 95.f) << "let go, the taxi stops turning: no swing past the street";
}

INSTANTIATE_TEST_SUITE_P(
    LeftAndRightIntoOneAndTwoLaneStreets, KeyCorners,
    testing::Values(Corner{"RightOneLane40", 160.7f, 4, 1, 40}, Corner{"RightOneLane30", 160.7f, 4, 1, 30},
                    Corner{"LeftOneLane40", 160.7f, 4, -1, 40}, Corner{"LeftOneLane30", 160.7f, 4, -1, 30},
                    Corner{"RightTwoLanes40", 281, 7, 1, 40}, Corner{"RightTwoLanes30", 281, 7, 1, 30},
                    Corner{"LeftTwoLanes40", 281, 7, -1, 40}, Corner{"LeftTwoLanes30", 281, 7, -1, 30},
                    Corner{"RightOneLane20", 160.7f, 4, 1, 20}, Corner{"LeftOneLane20", 160.7f, 4, -1, 20}),
    [](const testing::TestParamInfo<Corner>& tested) { return std::string(tested.param.name); });

} // namespace
} // namespace kerbside
