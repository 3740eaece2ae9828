#include "CityWindowFixture.hpp"

#include <gtest/gtest.h>

#include "app/window/PropRenderer.hpp"
#include "core/Button.hpp"
#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "hub/Controller.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/PassengerFigure.hpp"
#include "scenes/PedestrianCrowd.hpp"

namespace kerbside {
namespace {

class StreetLife : public CityWindowFixture {};

// A street full of lamps, trees, signs and people costs a call per kind of prop and per part of
// a figure, however many copies there are.
TEST_F(StreetLife, EachKindOfPropIsOneDrawCallHoweverManyStandInView) {
    Frames(20);
    const PropRenderer::Stats& props = window->propStats();
    EXPECT_GT(props.props, 40) << "furniture in view of the start street";
    EXPECT_GT(props.figures, 2) << "people in view";
    const int shadowKinds = 4;
    EXPECT_LE(props.drawCalls, PropRenderer::kMeshKinds + shadowKinds);
    EXPECT_GT(props.triangles, props.props * 10);
}

// Taken up at a kerb spot, the waiting passenger waves at the car, and when the car pulls up walks
// over to it and gets in.
TEST_F(StreetLife, ThePassengerWavesAndWalksToTheCarAtThePickUp) {
    Controller& hub = *Controller::I;
    Frames(10);
    ASSERT_TRUE(hub.getRequestBut->Press());
    Frames(90);
    ASSERT_TRUE(hub.circleAndPassanger);
    auto* figure = hub.circleAndPassanger->GetComponent<PassengerFigure>();
    ASSERT_NE(figure, nullptr);
    SceneObject& rightArm = *figure->parts()[FigurePose::RightArm];
    Quaternion armBefore = rightArm.transform().rotation();
    Frames(10);
    EXPECT_GT(Quaternion::Angle(armBefore, rightArm.transform().rotation()), 3.f) << "the arm waves";

    // Pull up beside the passenger, as a driver does.
    Vector3 place = hub.circleAndPassanger->transform().position();
    SceneObject& car = hub.rb->gameObject();
    hub.rb->SetVelocity({});
    car.transform().SetPosition(place + Vector3{0, 0.6f, 0} + (hub.circleAndPassanger->transform().rotation() * Vector3::right()) * 2.f);
    SceneObject& torso = *figure->parts()[FigurePose::Torso];
    Frames(5);
    ASSERT_EQ(hub.flagForTrigger, 1) << "picked up";
    Vector3 carAt = car.transform().position();
    float before = Vector3::Distance(torso.transform().position(), carAt);
    Frames(20);
    float after = Vector3::Distance(torso.transform().position(), carAt);
    EXPECT_LT(after, before - 0.3f) << "the passenger walks towards the car";
    Frames(120);
    EXPECT_FALSE(torso.activeInHierarchy()) << "and gets in";
}

} // namespace
} // namespace kerbside
