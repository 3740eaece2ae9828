#include "CityWindowFixture.hpp"

#include <gtest/gtest.h>

#include "core/Button.hpp"
#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "core/MeshRenderer.hpp"
#include "hub/CityButtons.hpp"
#include "hub/Controller.hpp"
#include "physics/Rigidbody.hpp"
#include "render/PropRenderer.hpp"
#include "scenes/CityLayout.hpp"
#include "scenes/CityScene.hpp"
#include "scenes/PassengerFigure.hpp"
#include "scenes/PedestrianCrowd.hpp"
#include "scenes/StreetGraph.hpp"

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
    if (hub.cityButtons)
        hub.cityButtons->CloseInformationText();
    ASSERT_TRUE(hub.requestButton->Press());
    Frames(90);
    ASSERT_TRUE(hub.passengerMarker);
    auto* figure = hub.passengerMarker->GetComponent<PassengerFigure>();
    ASSERT_NE(figure, nullptr);
    SceneObject& rightArm = *figure->parts()[FigurePose::RightArm];
    Quaternion armBefore = rightArm.transform().rotation();
    Frames(10);
    EXPECT_GT(Quaternion::Angle(armBefore, rightArm.transform().rotation()), 3.f) << "the arm waves";

    // Coming up the kerb lane towards the passenger (the picture kept shows the wave).
    Vector3 place = hub.passengerMarker->transform().position();
    SceneObject& car = hub.rb->gameObject();
    StreetGraph streets(CityScene::Layout(), {0});
    auto lane = streets.NearestLane(place);
    ASSERT_TRUE(lane);
    const Vector3 along = streets.Lanes()[static_cast<size_t>(lane->lane)].direction;
    hub.rb->SetVelocity({});
    car.transform().SetPosition(lane->point + Vector3{0, 0.6f, 0} - along * 10.f);
    car.transform().SetRotation(Quaternion::Euler(0, CityLayout::HeadingOf(along), 0));
    Frames(90);
    Keep("pickup-passenger");
    ASSERT_FALSE(hub.trip.toDestination()) << "not yet picked up";

    // Pull up beside the passenger, as a driver does.
    hub.rb->SetVelocity({});
    car.transform().SetPosition(place + Vector3{0, 0.6f, 0} +
                                (hub.passengerMarker->transform().rotation() * Vector3::right()) * 2.f);
    SceneObject& torso = *figure->parts()[FigurePose::Torso];
    Frames(5);
    ASSERT_TRUE(hub.trip.toDestination()) << "picked up";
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

namespace kerbside {
namespace {

// Scene 2: the city with its traffic, seen from the taxi standing before a junction.
class StreetTraffic : public CityWindowFixture {
  protected:
    StreetTraffic() { scene = 2; }

    std::vector<SceneObject*> Bodies() {
        std::vector<SceneObject*> bodies;
        for (const auto& object : engine->objects())
            if (object->name == "Body" && object->GetComponent<MeshRenderer>())
                bodies.push_back(object.get());
        return bodies;
    }

    struct Seen {
        float length = 0, height = 0;
        int triangles = 0;
    };
    // The traffic's bodies within a distance ahead of the taxi.
    std::vector<Seen> AheadOfTheTaxi(float reach) {
        std::vector<Seen> seen;
        SceneObject& taxi = Controller::I->rb->gameObject();
        Vector3 forward = taxi.transform().rotation() * Vector3::forward();
        for (SceneObject* body : Bodies()) {
            Vector3 to = body->transform().position() - taxi.transform().position();
            auto* look = body->GetComponent<MeshRenderer>();
            if (!look || !body->activeInHierarchy() || to.magnitude() > reach ||
                Vector3::Dot(to, forward) < 5)
                continue;
            Vector3 min, max;
            look->mesh->Bounds(min, max);
            seen.push_back({max.z - min.z, max.y - min.y, static_cast<int>(look->mesh->triangleCount())});
        }
        return seen;
    }
};

// Cars, vans and buses each have a model of their own, a shape told apart at a glance: the bus
// longest, the van taller than the car, and each more than a box.
TEST_F(StreetTraffic, CarsVansAndBusesEachHaveTheirOwnModel) {
    if (Controller::I->cityButtons)
        Controller::I->cityButtons->CloseInformationText();
    Frames(60 * 12);
    // Behind the bus with the most traffic round it, as a taxi waiting in the queue at a junction.
    SceneObject* busiest = nullptr;
    int busiestCount = -1;
    for (SceneObject* body : Bodies()) {
        Vector3 min, max;
        body->GetComponent<MeshRenderer>()->mesh->Bounds(min, max);
        if (max.z - min.z < 7 || !body->activeInHierarchy())
            continue;
        int near = 0;
        for (SceneObject* other : Bodies())
            near += other->activeInHierarchy() &&
                    Vector3::Distance(other->transform().position(), body->transform().position()) < 60;
        if (near > busiestCount) {
            busiestCount = near;
            busiest = body;
        }
    }
    ASSERT_NE(busiest, nullptr) << "a bus in the traffic";
    SceneObject& taxi = Controller::I->rb->gameObject();
    Vector3 busForward = busiest->transform().rotation() * Vector3::forward();
    busForward.y = 0;
    busForward = busForward.normalized();
    Controller::I->rb->SetVelocity({});
    taxi.transform().SetPosition(busiest->transform().position() - busForward * 12.f + Vector3{0, 0.6f, 0});
    taxi.transform().SetRotation(Quaternion::Euler(0, CityLayout::HeadingOf(busForward), 0));
    Frames(100); // the chase camera swings round behind the taxi
    Keep("city-with-traffic");
    std::vector<Seen> best = AheadOfTheTaxi(90);
    std::vector<Seen> all;
    for (SceneObject* body : Bodies())
        if (auto* look = body->GetComponent<MeshRenderer>()) {
            Vector3 min, max;
            look->mesh->Bounds(min, max);
            all.push_back({max.z - min.z, max.y - min.y, static_cast<int>(look->mesh->triangleCount())});
        }
    ASSERT_FALSE(all.empty());
    auto kind = [](const Seen& s) { return s.length > 7 ? 2 : s.height > 1.5f ? 1 : 0; };
    int kinds[3] = {0, 0, 0};
    for (const Seen& s : all) {
        ++kinds[kind(s)];
        EXPECT_GT(s.triangles, 12 * 3) << "more than a box";
    }
    EXPECT_GT(kinds[0], 0) << "cars";
    EXPECT_GT(kinds[1], 0) << "vans";
    EXPECT_GT(kinds[2], 0) << "buses";
    EXPECT_FALSE(best.empty()) << "traffic came past the taxi";
}

} // namespace
} // namespace kerbside
