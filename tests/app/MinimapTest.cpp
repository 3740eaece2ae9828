/*
 * Ties the HUD's map to the world, where north is +z, east is +x and headings grow clockwise,
 * while screen y runs down. Some tests call the projection, the speed readout and the route line
 * directly with values worked out by hand. Others draw the city in a window, read the picture back
 * and find the post, its mark and the arrow by colour, or turn the car with pushed key events. The
 * window tests return at once when the fixture has no window.
 */
#include "hud/MinimapProjection.hpp"

#include "CityWindowFixture.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "car/CameraSwitcher.hpp"
#include "core/Button.hpp"
#include "core/Mathf.hpp"
#include "core/MeshFactory.hpp"
#include "core/MeshRenderer.hpp"
#include "core/Quaternion.hpp"
#include "hud/CarReadout.hpp"
#include "hud/HudExtras.hpp"
#include "hud/HudLayout.hpp"
#include "physics/Rigidbody.hpp"

namespace kerbside {
namespace {

// A heading's own right, on the ground: x is to the right of a body facing +z.
Vector3 RightOf(float headingDegrees) {
    // Heading 0 gives (1,0,0) and heading 90 gives (0,0,-1): for a car facing east, right is
    // south.
    float r = headingDegrees * Mathf::Deg2Rad;
    return {std::cos(r), 0, -std::sin(r)};
}
// Heading 0 is +z and 90 is +x, so sine goes with x and cosine with z, the reverse of the usual
// angle measured from x.
Vector3 AheadOf(float headingDegrees) {
    float r = headingDegrees * Mathf::Deg2Rad;
    return {std::sin(r), 0, std::cos(r)};
}

// Positive when `p` lies to the right of a screen direction (x right, y down) from `from`.
float RightOfOnScreen(float dirX, float dirY, float fromX, float fromY, float px, float py) {
    // A cross product with its sign set for y running down. Facing up the screen is (0,-1), and a
    // point 10 to the right gives 1 * 10 + 0 = 10. The result is multiplied by the direction's
    // length, so it is a distance in pixels only after dividing by that length.
    return -dirY * (px - fromX) + dirX * (py - fromY);
}

// ---------------------------------------------------------------- the projection

TEST(MinimapProjectionTest, ArrowAngleGrowsClockwiseWithTheHeading) {
    // Angles come back within one turn from 0: -90 becomes 270 and 450 becomes 90.
    struct Case {
        float heading, angle;
    } cases[] = {{0, 0}, {90, 90}, {180, 180}, {-90, 270}, {-30, 330}, {450, 90}, {359.99f, 359.99f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        EXPECT_NEAR(MinimapProjection::ArrowAngle(c.heading), c.angle, 1e-3f);
    }
    // A heading that is not a number gives a plain 0, as NaN would spread through any later
    // arithmetic on the angle.
    EXPECT_EQ(MinimapProjection::ArrowAngle(std::nanf("")), 0);
}

TEST(MinimapProjectionTest, WhatLiesRightOfTheCarLiesRightOfItsArrowAndAheadLiesAtItsTip) {
    const ScreenRect map{40, 100, 300, 300};
    // The car stands away from the world's origin, so a projection that left out the car's
    // position would fail here.
    const Vector3 car{480, 0, 70};
    const float headings[] = {0, 35, 90, 150, 180, -120, -45};
    for (float heading : headings) {
        SCOPED_TRACE(heading);
        MinimapProjection projection(car, 200, map);
        auto arrow = projection.Arrow(heading, 20);
        MinimapProjection::Point c = projection.centre();
        // The first corner is the arrow's tip, so centre to tip is the direction the sides are
        // judged by.
        float dirX = arrow[0].x - c.x, dirY = arrow[0].y - c.y;
        MinimapProjection::Point ahead = projection.ToMap(car + AheadOf(heading) * 30);
        MinimapProjection::Point right = projection.ToMap(car + RightOf(heading) * 30);
        MinimapProjection::Point left = projection.ToMap(car - RightOf(heading) * 30);
        EXPECT_GT(dirX * (ahead.x - c.x) + dirY * (ahead.y - c.y), 0) << "the tip points where the car goes";
        EXPECT_NEAR(RightOfOnScreen(dirX, dirY, c.x, c.y, ahead.x, ahead.y), 0, 1e-2f);
        // 200 m across 300 pixels is 1.5 pixels a metre, so 30 m is 45 pixels. The product is 45
        // times the arrow's reach, and 100 asks for a tip just over 2 pixels from the centre.
        EXPECT_GT(RightOfOnScreen(dirX, dirY, c.x, c.y, right.x, right.y), 100);
        EXPECT_LT(RightOfOnScreen(dirX, dirY, c.x, c.y, left.x, left.y), -100);
        // The right wing is on the arrow's right, the notch on its axis behind the centre.
        EXPECT_GT(RightOfOnScreen(dirX, dirY, c.x, c.y, arrow[1].x, arrow[1].y), 0);
        // Corner 3 is the left wing, so its sign is opposite to that of corner 1.
        EXPECT_LT(RightOfOnScreen(dirX, dirY, c.x, c.y, arrow[3].x, arrow[3].y), 0);
    }
}

TEST(MinimapProjectionTest, NorthIsUpAndEastIsRightAtTheMapsScale) {
    const ScreenRect map{0, 0, 200, 200};
    MinimapProjection projection({10, 5, 20}, 100, map);
    EXPECT_FLOAT_EQ(projection.pixelsPerMetre(), 2);
    // The height of 99 against the car's 5 changes nothing: only x and z reach the map.
    auto centre = projection.ToMap({10, 99, 20});
    EXPECT_FLOAT_EQ(centre.x, 100);
    EXPECT_FLOAT_EQ(centre.y, 100);
    // 10 m north at 2 pixels a metre is 20 pixels up, and up is a smaller y: 100 - 20 = 80.
    auto north = projection.ToMap({10, 0, 30});
    EXPECT_FLOAT_EQ(north.x, 100);
    EXPECT_FLOAT_EQ(north.y, 80);
    auto east = projection.ToMap({25, 0, 20});
    EXPECT_FLOAT_EQ(east.x, 130);
    EXPECT_FLOAT_EQ(east.y, 100);
}

TEST(CarReadoutTest, SpeedIsNegativeWhileTheCarMovesBackwards) {
    // The size is the whole speed and only the sign comes from the forward direction. (10,0,0) is
    // 10 m/s, so 36 km/h, where its forward part alone would give 6 m/s and 21.6.
    const Vector3 forward{0.6f, 0, 0.8f};
    struct Case {
        Vector3 velocity;
        float kmh;
    } cases[] = {
        {{6, 0, 8}, 36}, {{-6, 0, -8}, -36}, {{0, 0, 0}, 0}, {{10, 0, 0}, 36}, {{-3, 0, -1}, -11.3842f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kmh);
        EXPECT_NEAR(CarReadout::SignedSpeedKmh(c.velocity, forward), c.kmh, 1e-3f);
    }
}

// ---------------------------------------------------------------- the picture

// The city in a window with a magenta post put to the car's right and ahead, and the post made the
// map's target: the 3D view and the map must both show it on the car's right.
class MinimapAgreesWithTheView : public CityWindowFixture {
  protected:
    void SetUp() override {
        CityWindowFixture::SetUp();
        if (!window)
            return;
        // The card of a first start holds the car still until it is closed, so its button is
        // pressed here, before a test drives or takes a picture.
        for (Button* button : engine->FindComponents<Button>())
            if (button->label == "Понятно")
                button->Press();
    }

    SceneObject& Car() { return *engine->FindWithTag("Player"); }

    void PlaceCar(Vector3 at, float heading) {
        SceneObject& car = Car();
        car.transform().SetPosition(at);
        car.transform().SetRotation(Quaternion::Euler(0, heading, 0));
        // Moving the transform leaves the body's motion as it was; without clearing both
        // velocities the car would drive or spin on from its new place.
        if (auto* body = car.GetComponent<Rigidbody>()) {
            body->SetVelocity({});
            body->SetAngularVelocity({});
        }
    }

    void PutPost(Vector3 at) {
        // Only one post may stand at a time: a second magenta patch would pull the averaged
        // position away from the one under test.
        if (m_postObject)
            Object::Destroy(*m_postObject);
        SceneObject& post = engine->CreateObject("Post");
        // Raised by half the box's height of 3, while m_post keeps the point on the ground for the
        // map's target.
        post.transform().SetPosition(at + Vector3{0, 1.5f, 0});
        auto& renderer = post.AddComponent<MeshRenderer>(
            std::make_shared<Mesh>(MeshFactory::Box({0.8f, 3, 0.8f}, {1, 0, 1, 1})));
        // Without lighting the colour stays full magenta, which the pixel test relies on (red and
        // blue above 200, green below 60).
        renderer.unlit = true;
        m_post = at;
        m_postObject = post;
    }

    HudExtras ExtrasFromCar() {
        HudExtras extras;
        extras.show = true;
        Transform& car = Car().transform();
        extras.carPosition = car.position();
        extras.carHeadingDegrees = CarReadout::HeadingDegrees(car);
        extras.hasTarget = true;
        extras.targetPosition = m_post;
        // The post is about 12.5 m from the car (12 ahead, 3.5 to the right), well within a map
        // spanning 120 m.
        extras.minimapSpan = 120;
        return extras;
    }

    // The middle of the pixels a test picks, or false when there are none.
    template <class Pick>
    static bool Centroid(const std::vector<std::uint8_t>& rgba, int width, const ScreenRect& area,
                         bool inside, Pick pick, float& x, float& y, int& count) {
        double sx = 0, sy = 0;
        count = 0;
        // Four bytes a pixel: 3686400 bytes at width 1280 make 720 rows.
        int height = static_cast<int>(rgba.size() / 4 / static_cast<size_t>(width));
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px) {
                // With `inside` false the area is left out instead of searched, so the view can be
                // examined without the map drawn over it.
                if (area.Contains(static_cast<float>(px), static_cast<float>(py)) != inside)
                    continue;
                const std::uint8_t* p = &rgba[(static_cast<size_t>(py) * width + px) * 4];
                if (!pick(p[0], p[1], p[2]))
                    continue;
                sx += px;
                sy += py;
                ++count;
            }
        // Returning before the division leaves x and y as the caller set them.
        if (count == 0)
            return false;
        x = static_cast<float>(sx / count);
        y = static_cast<float>(sy / count);
        return true;
    }

    Vector3 m_post;
    Ref<SceneObject> m_postObject;
};

TEST_F(MinimapAgreesWithTheView, APostOnTheCarsRightIsOnTheRightOfTheViewAndOfTheArrow) {
    if (!window)
        return;
    struct Case {
        Vector3 car;
        float heading;
        int camera;
    } cases[] = {
        {{488.5f, 0, 66}, 0, 0},   // north up the street of the start
        {{500, 0, 46}, 90, 0},     // east along the row south of it
        {{484.5f, 0, 86}, 180, 2}, // south, from the driver's seat
        {{500, 0, 46}, 90, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << " camera " << c.camera);
        if (auto* switcher = engine->FindComponent<CameraSwitcher>(true))
            switcher->Select(c.camera);
        PlaceCar(c.car, c.heading);
        PutPost(c.car + AheadOf(c.heading) * 12 + RightOf(c.heading) * 3.5f);
        // Let the chase camera swing round behind the car.
        for (int i = 0; i < 240; ++i)
            engine->Frame(1.0 / 60);
        // The frames above run the physics as well as the camera, so the car may have shifted; it
        // is put back to match the heading and post the checks assume.
        PlaceCar(c.car, c.heading);
        // The extras take a copy of the car's pose, so they are filled after the car is placed and
        // before the frames that draw them.
        window->SetHudExtras(ExtrasFromCar());
        Frames(2);
        Keep("minimap_post_" + std::to_string(static_cast<int>(c.heading)) + "_" + std::to_string(c.camera));

        std::vector<std::uint8_t> rgba = Picture();
        // The size must be that of the picture, or the map's rectangle would not fit the pixels
        // read back.
        HudLayout layout(1280, 720);
        ScreenRect map = layout.Place(HudExtras{}.minimapRect);
        float x = 0, y = 0;
        int count = 0;
        auto magenta = [](int r, int g, int b) { return r > 200 && g < 60 && b > 200; };
        ASSERT_TRUE(Centroid(rgba, 1280, map, false, magenta, x, y, count)) << "the post is not in the view";
        // 640 is the middle of the picture; 40 pixels more rule out a post that is merely near the
        // centre.
        EXPECT_GT(x, 640 + 40) << "the post on the car's right must be on the right of the view";

        // Green tells the two marks apart: below 90 for the target, above 170 for the arrow.
        auto red = [](int r, int g, int b) { return r > 200 && g < 90 && b < 80; };
        auto yellow = [](int r, int g, int b) { return r > 200 && g > 170 && b < 60; };
        float tx = 0, ty = 0, ax = 0, ay = 0;
        ASSERT_TRUE(Centroid(rgba, 1280, map, true, red, tx, ty, count)) << "no target on the map";
        ASSERT_TRUE(Centroid(rgba, 1280, map, true, yellow, ax, ay, count)) << "no arrow on the map";
        // The arrow's tip: its yellow pixel furthest from the arrow's middle.
        float best = -1, tipX = ax, tipY = ay;
        for (int py = static_cast<int>(map.y); py < static_cast<int>(map.bottom()); ++py)
            for (int px = static_cast<int>(map.x); px < static_cast<int>(map.right()); ++px) {
                const std::uint8_t* p = &rgba[(static_cast<size_t>(py) * 1280 + px) * 4];
                float d = std::hypot(px - ax, py - ay);
                // The limit of a fifth of the map's width keeps yellow pixels far from the arrow
                // from being taken for its tip.
                if (yellow(p[0], p[1], p[2]) && d < map.width * 0.2f && d > best) {
                    best = d;
                    tipX = static_cast<float>(px);
                    tipY = static_cast<float>(py);
                }
            }
        float dirX = tipX - ax, dirY = tipY - ay;
        // With y negated, up the screen (0,-1) is 0 degrees and right (1,0) is 90, the same sense
        // as the car's heading.
        float heading = std::atan2(dirX, -dirY) * Mathf::Rad2Deg;
        // The remainder brings the difference into -180 to 180, so a measured -179 against 180
        // counts as 1 degree and not 359. The 12 degrees allow for a tip found on whole pixels.
        EXPECT_NEAR(std::remainder(heading - c.heading, 360.f), 0, 12) << "the arrow points the car's way";
        // Divided by the arrow's length, the side is a distance in pixels.
        float side = RightOfOnScreen(dirX, dirY, ax, ay, tx, ty) / std::hypot(dirX, dirY);
        EXPECT_GT(side, 5) << "the post must be right of the arrow";
        EXPECT_GT(dirX * (tx - ax) + dirY * (ty - ay), 0) << "the post is ahead of the arrow";
    }
}

} // namespace
} // namespace kerbside

namespace kerbside {
namespace {

// Up, then Right held, from the keyboard as a player does: the heading grows, and the arrow the
// map draws turns clockwise with it.
TEST_F(MinimapAgreesWithTheView, HoldingRightTurnsTheCarRightAndTheArrowClockwise) {
    if (!window)
        return;
    auto key = [](SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    };
    Transform& car = Car().transform();
    float startHeading = CarReadout::HeadingDegrees(car);
    // Up 1.2 s, then Right 1.2 s, as a new player tries it.
    key(SDL_SCANCODE_UP, true);
    Frames(72);
    key(SDL_SCANCODE_RIGHT, true);
    float previousArrow = MinimapProjection::ArrowAngle(CarReadout::HeadingDegrees(car));
    float turned = 0;
    // Six looks of 12 frames cover the 1.2 s. Sampling often keeps each step far below half a
    // turn, so the remainder gives its true direction: from 359 to 3 is -356, read as +4.
    for (int i = 0; i < 6; ++i) {
        Frames(12);
        float arrow = MinimapProjection::ArrowAngle(CarReadout::HeadingDegrees(car));
        float step = std::remainder(arrow - previousArrow, 360.f);
        EXPECT_GE(step, -0.5f) << "the arrow never turns anticlockwise while the car turns right";
        turned += step;
        previousArrow = arrow;
    }
    key(SDL_SCANCODE_RIGHT, false);
    key(SDL_SCANCODE_UP, false);
    // One more frame lets the key releases reach the game.
    Frames(1);
    EXPECT_GT(turned, 10);
    // The steps must add up to the whole change of heading, give or take full turns. The 3 degrees
    // cover what the car still turns in the frame after the last sample.
    EXPECT_NEAR(std::remainder(CarReadout::HeadingDegrees(car) - startHeading - turned, 360.f), 0, 3);
    EXPECT_GT(car.position().x, 488.5f + 1) << "turning right from north heads east (+x)";
}

} // namespace
} // namespace kerbside

namespace kerbside {
namespace {

// The car (heading east) has rolled past the end of its lane into a junction: the planned route
// still starts at that lane's end behind it; the map's line must leave the car forwards.
TEST(MinimapProjectionTest, TheRouteLineLeavesTheCarTheWayItFaces) {
    // The heading passed below is 90, so a point is ahead when its x is greater than 100.
    const Vector3 car{100, 0, 50};
    struct Case {
        const char* name;
        std::vector<Vector3> route;
        size_t keptFrom; // the first planned point the line keeps
    } cases[] = {
        {"points behind in the junction", {{96, 0, 50}, {98, 0, 51}, {104, 0, 53}, {104, 0, 90}}, 2},
        {"all ahead", {{102, 0, 50}, {130, 0, 50}}, 0},
        {"a far point behind is the route's business", {{60, 0, 50}, {102, 0, 50}}, 0},
        {"only the goal, behind", {{97, 0, 50}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vector3> drawn = MinimapProjection::RouteFromCar(c.route, car, 90);
        // The line is the car's own position plus the points kept. In the first case 96 and 98 lie
        // just behind and are dropped, leaving 4 - 2 + 1 = 3 points.
        ASSERT_EQ(drawn.size(), c.route.size() - c.keptFrom + 1);
        EXPECT_EQ(drawn.front().x, car.x);
        EXPECT_EQ(drawn.front().z, car.z);
        // The goal stays the last point even when it lies behind the car, as in the last case,
        // where it is the only one.
        EXPECT_EQ(drawn.back().x, c.route.back().x);
        if (c.keptFrom > 0) {
            EXPECT_GT(drawn[1].x, car.x) << "the line's first leg goes the way the car faces";
        }
    }
    EXPECT_TRUE(MinimapProjection::RouteFromCar({}, car, 90).empty()) << "no route, no line";
}

} // namespace
} // namespace kerbside
