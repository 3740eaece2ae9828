/*
 * Runs the real game window end to end: SDL events go in through the queue, and pixels, input
 * state and callbacks are checked at the other end. For a picture, a test fills the engine with
 * objects, Draw renders and reads the frame back, and At and Count examine it. For input, a test
 * queues events with SDL_PushEvent, and nothing happens until PollEvents hands them to the window.
 * Input, the advert card, the settings and the key bindings are static, so tests that change them
 * must put them back for the next one.
 */
#include "platform/GameWindow.hpp"

#include "AllocationCounter.hpp"
#include "core/AdvertCard.hpp"
#include "core/Button.hpp"
#include "core/Camera.hpp"
#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/MeshFactory.hpp"
#include "core/MeshRenderer.hpp"
#include "core/SettingsStore.hpp"
#include "core/Text.hpp"
#include "hud/HudLayout.hpp"
#include "render/Matrix4.hpp"
#include "render/WorldRenderer.hpp"
#include "scenes/BuildingMeshes.hpp"
#include "services/GameSettings.hpp"
#include "services/KeyBindings.hpp"
#include "support/TempDir.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kerbside {
namespace {

constexpr Color kSky{0.62f, 0.76f, 0.9f, 1};

struct Pixel {
    int r, g, b;
};

// Draws small scenes into a window on the offscreen video driver (no display needed) and looks at
// the pixels.
class GameWindowTest : public testing::Test {
  protected:
    // The driver variables have to be set before the window opens, and the final 1 overrides
    // values from the developer's own shell. Input and the advert card are static, so they are
    // cleared here in case an earlier test left something behind. If no window can be opened, the
    // skip raised in OpenWindow keeps the test body from running.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Input::Reset();
        AdvertCard::Clear();
        OpenWindow(640, 360);
    }
    void TearDown() override {
        window.reset();
        AdvertCard::Clear();
        Input::Reset();
    }
    // Closes the window already open before making the new one, so two are not alive at the same
    // time. A test can call it again for another size or for OpenGL ES. Vsync is off so that
    // rendering does not wait for a display, and keepFrames is on because Draw reads the picture
    // after Render has returned.
    void OpenWindow(int width, int height, bool openGlEs = false) {
        window.reset();
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.openGlEs = openGlEs;
        options.vsync = false;
        options.keepFrames = true;
        std::string error;
        window = GameWindow::Open(options, error);
        if (!window)
            GTEST_SKIP() << "no offscreen GL here: " << error;
    }

    // The engine owns the object, and the reference lasts until the object is destroyed. isStatic
    // decides how the mesh is drawn: static ones are merged into a batch, others are uploaded and
    // drawn on their own.
    SceneObject& AddMesh(const char* name, Mesh mesh, Vector3 position, bool isStatic) {
        SceneObject& o = engine.CreateObject(name);
        o.isStatic = isStatic;
        o.transform().SetPosition(position);
        o.AddComponent<MeshRenderer>(std::make_shared<const Mesh>(std::move(mesh)));
        return o;
    }
    // A camera 2 m up looking along +z over a ground, a red box to its right, a blue one to its left.
    void BuildStreet() {
        SceneObject& eye = engine.CreateObject("camera");
        eye.transform().SetPosition({0, 2, 0});
        Camera& camera = eye.AddComponent<Camera>();
        camera.backgroundColor = kSky;
        AddMesh("ground", MeshFactory::Quad(200, 200, {0.35f, 0.45f, 0.3f, 1}), {0, 0, 60}, true);
        // Red is dynamic and blue is static, so one street exercises both ways of drawing.
        // HidingAStaticObjectRebuildsTheBatch relies on blue being in the batch, and the
        // allocation test moves red without touching it.
        redBox = &AddMesh("red box", MeshFactory::Box({2, 2, 2}, {1, 0, 0, 1}), {4, 2, 12}, false);
        blueBox = &AddMesh("blue box", MeshFactory::Box({2, 2, 2}, {0, 0, 1, 1}), {-4, 2, 12}, true);
    }
    Text& AddText(const std::string& words) {
        Text& t = engine.CreateObject("label").AddComponent<Text>();
        t.text = words;
        t.fontSize = 90;
        // These are layout units, not window pixels: 1400 is wider than the 640-pixel window.
        // Tests ask Layout().RectOf for the place in pixels.
        t.rect = {0.5f, 0.2f, 0, 0, 1400, 140};
        return t;
    }

    // Each call overwrites pixels, width and height, so a test that compares two frames has to
    // copy pixels before drawing again.
    void Draw() {
        window->Render(engine);
        ASSERT_TRUE(window->ReadPixels(pixels, width, height));
    }
    // Pixels are four bytes each, row after row from the top; the fourth byte is ignored. In a
    // picture 640 wide, At(2, 1) starts at byte (1 × 640 + 2) × 4 = 2568. There is no range check,
    // so x and y must lie inside the last frame drawn.
    Pixel At(int x, int y) const {
        const std::uint8_t* p =
            &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // x1 and y1 are not included, so a count up to half and one starting at half share no column
    // and together cover the picture. The match adds 0 or 1 for each pixel.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Pixel)>& match) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += match(At(x, y));
        return n;
    }
    // The limits are loose because sunlight shades the faces: a red face at less than half of 255
    // still counts, as long as its green and blue stay low.
    static bool Red(Pixel p) { return p.r > 110 && p.g < 60 && p.b < 60; }
    static bool Blue(Pixel p) { return p.b > 110 && p.r < 60 && p.g < 80; }

    // Only queues the event; the caller must run PollEvents. SDL_Event is a union, so motion and
    // button events must each fill their own member, or the fields would overwrite each other.
    void PushMouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(x);
            e.motion.y = static_cast<int>(y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<int>(x);
            e.button.y = static_cast<int>(y);
        }
        SDL_PushEvent(&e);
    }
    // Press and release reach the window in one poll, as a quick click within a frame. The
    // rectangle must be in window pixels, as Layout().RectOf gives it.
    void Click(const ScreenRect& r) {
        PushMouse(SDL_MOUSEBUTTONDOWN, r.centreX(), r.centreY());
        PushMouse(SDL_MOUSEBUTTONUP, r.centreX(), r.centreY());
        window->PollEvents();
    }
    // SDL reports fingers as fractions of the window rather than pixels, hence the division: x =
    // 180 in a window 360 wide becomes 0.5. The finger number must be the same for down and up, so
    // that the two belong to one touch.
    void PushFinger(Uint32 type, std::int64_t finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x / static_cast<float>(window->width());
        e.tfinger.y = y / static_cast<float>(window->height());
        SDL_PushEvent(&e);
    }
    // Built anew on each call, so it follows the window's size after OpenWindow has changed it.
    HudLayout Layout() const {
        return HudLayout(static_cast<float>(window->width()), static_cast<float>(window->height()));
    }

    Engine engine;
    std::unique_ptr<GameWindow> window;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    // The engine owns both boxes. The pointers stay null until BuildStreet has run.
    SceneObject* redBox = nullptr;
    SceneObject* blueBox = nullptr;
};

TEST_F(GameWindowTest, DrawsTheWorldNotABlankPicture) {
    BuildStreet();
    Draw();
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 360);
    // The sky shades from the camera's colour overhead into a paler haze at the horizon.
    Pixel sky = At(width / 2, 5), haze = At(width / 2, height / 2 - 8);
    EXPECT_GT(sky.b, sky.r + 40) << "blue overhead";
    // The camera's blue is 0.9 × 255 ≈ 230; the margin leaves room for the shading that has
    // already begun in row 5.
    EXPECT_NEAR(sky.b, 230, 25);
    EXPECT_GT(haze.r + haze.g + haze.b, sky.r + sky.g + sky.b + 30) << "paler at the horizon";
    EXPECT_LT(haze.b - haze.r, sky.b - sky.r) << "and greyer";
    Pixel ground = At(width / 2, height - 5);
    EXPECT_GT(ground.g, ground.b) << "the ground below the horizon";
    EXPECT_GT(Count(0, 0, width, height, Red), 200);
}

// The world is left-handed: a box to the right of a camera looking along +z is on the right of the
// picture, not mirrored to the left.
TEST_F(GameWindowTest, ObjectToTheRightOfTheCameraIsOnTheRightOfThePicture) {
    BuildStreet();
    Draw();
    // The camera stands at x = 0 and looks straight ahead, so the middle column is x = 0 in the
    // world. The red box spans x from 3 to 5 and the blue one from −5 to −3, so neither reaches
    // across the middle and the wrong half must hold exactly none.
    int half = width / 2;
    EXPECT_GT(Count(half, 0, width, height, Red), 200);
    EXPECT_EQ(Count(0, 0, half, height, Red), 0);
    EXPECT_GT(Count(0, 0, half, height, Blue), 200);
    EXPECT_EQ(Count(half, 0, width, height, Blue), 0);
}

// Phones have OpenGL ES 3.0: the same shaders and the same picture there.
TEST_F(GameWindowTest, DrawsTheSameOnOpenGlEs) {
    OpenWindow(640, 360, true);
    // The window may still come up with a desktop context when ES was asked for, and then this
    // test would prove nothing about ES.
    if (!window->isOpenGlEs())
        GTEST_SKIP() << "no OpenGL ES context here: " << window->rendererName();
    BuildStreet();
    AddText("ТАКСИ");
    Draw();
    int half = width / 2;
    EXPECT_GT(Count(half, 0, width, height, Red), 200);
    EXPECT_EQ(Count(0, 0, half, height, Red), 0);
    EXPECT_GT(Count(0, 0, width, height, [](Pixel p) { return p.r > 240 && p.g > 240 && p.b > 240; }), 100);
}

TEST_F(GameWindowTest, ChaseViewWithoutACameraKeepsTheSameSides) {
    BuildStreet();
    // The camera is removed and a frame of zero length run before anything is drawn, so the window
    // finds no camera and has to make its own view from the object tagged Player.
    Object::Destroy(engine.FindComponent<Camera>());
    engine.Frame(0);
    SceneObject& car =
        AddMesh("player car", MeshFactory::Box({1.8f, 1.4f, 4}, {0.9f, 0.8f, 0.1f, 1}), {0, 0.7f, 2}, false);
    car.tag = "Player";
    car.transform().SetEulerAngles({0, 90, 0}); // facing +x: +z is now on its left, −z on its right
    // Both boxes are now 14 m ahead along the car's heading, +x, and differ only in z. Red at −5
    // is on the car's right and blue at +5 on its left, so a view that ignored the car's turn or
    // mirrored it would fail.
    redBox->transform().SetPosition({14, 1, -5});
    blueBox->transform().SetPosition({14, 1, 5});
    Draw();
    int half = width / 2;
    EXPECT_GT(Count(half, 0, width, height, Red), 100);
    EXPECT_EQ(Count(0, 0, half, height, Red), 0);
    EXPECT_GT(Count(0, 0, half, height, Blue), 100);
}

// Only the side a face is wound towards is drawn: a ground tile seen from above shows, the same
// tile seen from below is culled, whether it is drawn from the static batch or on its own.
TEST_F(GameWindowTest, AFaceShowsFromTheSideItIsWoundTowardsOnly) {
    for (bool isStatic : {true, false}) {
        SCOPED_TRACE(isStatic ? "static" : "dynamic");
        SceneObject& eye = engine.CreateObject("camera");
        Camera& camera = eye.AddComponent<Camera>();
        camera.backgroundColor = kSky;
        SceneObject& tile = AddMesh("tile", MeshFactory::Quad(6, 6, {1, 0, 0, 1}), {0, 0, 0}, isStatic);
        // A pitch of 90 looks straight down and −90 straight up, so the camera faces the tile from
        // 8 m on either side of it.
        struct Side {
            float height, pitch;
            bool shows;
        } sides[] = {{8, 90, true}, {-8, -90, false}};
        for (const Side& side : sides) {
            eye.transform().SetPosition({0, side.height, 0});
            eye.transform().SetEulerAngles({side.pitch, 0, 0});
            Draw();
            int reds = Count(width / 2 - 20, height / 2 - 20, width / 2 + 20, height / 2 + 20, Red);
            // The square is 40 × 40 = 1600 pixels in the middle of the picture. From above the
            // tile must fill it completely, and from below not one pixel may show.
            EXPECT_EQ(reds, side.shows ? 1600 : 0) << "seen from " << (side.shows ? "above" : "below");
        }
        // The engine is shared by both passes. Without this clean-up the second pass would have
        // two cameras, and the static tile would still be there to be seen beside the dynamic one.
        Object::Destroy(&eye);
        Object::Destroy(&tile);
        engine.Frame(0);
    }
}

// A slanted edge between a glowing red tile and the sky, seen from above: drawn plainly its pixels
// are either tile or sky (stair steps); with the edges smoothed, the pixels along it blend the two.
TEST_F(GameWindowTest, SmoothedEdgesBlendAlongASlantedEdge) {
    // Otherwise the window would take its quality from the settings at the next Render and undo
    // SetQuality below.
    window->FollowQualitySettings(false);
    SceneObject& eye = engine.CreateObject("camera");
    eye.transform().SetPosition({0, 10, 0});
    eye.transform().SetEulerAngles({90, 0, 0});
    Camera& camera = eye.AddComponent<Camera>();
    camera.backgroundColor = {0, 0, 0, 1};
    SceneObject& tile = AddMesh("tile", MeshFactory::Quad(6, 6, {1, 0, 0, 1}), {0, 0, 0}, false);
    // Turned by 17° so that the edges cut through pixels at changing places. An edge in line with
    // the pixel rows would give smoothing hardly anything to blend.
    tile.transform().SetEulerAngles({0, 17, 0});
    // Unlit keeps the tile at its full red of 255 whatever the sun does, which the limits of 250
    // and 245 below depend on.
    tile.GetComponent<MeshRenderer>()->unlit = true;
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smoothed" : "plain");
        // Both passes start from the same preset, so smoothing is the one thing that differs
        // between them.
        RenderQuality quality = RenderQuality::Preset(RenderQuality::Level::Medium);
        quality.smoothEdges = smooth;
        window->SetQuality(quality, false);
        Draw();
        // The sky here is the haze of a black sky; the tile's own red is 255.
        const int sky = At(2, 2).r;
        int blended = 0, tileRed = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                Pixel p = At(x, y);
                tileRed += p.r > 250;
                // A blended pixel is clearly neither colour: more than 8 above the sky's red and
                // more than 10 below the tile's 255.
                blended += p.r > sky + 8 && p.r < 245;
            }
        ASSERT_GT(tileRed, 2000) << "the tile is in view";
        if (smooth)
            EXPECT_GT(blended, 300) << "the pixels along the tile's edges mix its red and the sky";
        else
            EXPECT_LT(blended, 20) << "stair steps: a pixel is tile or sky";
    }
}

// A tall box on the ground in sunlight: the ground just beyond it on the side away from the sun
// lies in its shadow, the ground as far from it on the sun's side does not.
TEST_F(GameWindowTest, ABoxShadowsTheGroundOnTheSideAwayFromTheSun) {
    SceneObject& eye = engine.CreateObject("camera");
    eye.transform().SetPosition({0, 24, 0});
    eye.transform().SetEulerAngles({90, 0, 0});
    Camera& camera = eye.AddComponent<Camera>();
    camera.backgroundColor = kSky;
    AddMesh("ground", MeshFactory::Quad(60, 60, {0.6f, 0.6f, 0.6f, 1}), {0, 0, 0}, true);
    // The box is 5 m high and its centre is at 2.5, so it stands on the ground and its shadow
    // starts at its foot.
    AddMesh("tower", MeshFactory::Box({2, 5, 2}, {0.8f, 0.3f, 0.2f, 1}), {0, 2.5f, 0}, true);
    Draw();
    // The same projection the camera draws with, rebuilt here so that a point in the world can be
    // traced to its pixel. The order matters: the view is applied first, then the perspective.
    Matrix4 viewProjection =
        Matrix4::Perspective(camera.fieldOfView, static_cast<float>(width) / static_cast<float>(height),
                             camera.nearClipPlane, camera.farClipPlane) *
        Matrix4::View(eye.transform().position(), eye.transform().rotation());
    // Gives the summed colour, 0 to 765, at the pixel where a world point lands. Dividing by w
    // brings clip coordinates into −1 to 1; x = 0 then becomes column 320 of 640. y is turned over
    // because row 0 is the top. The point must be in view, since At does not check its range.
    auto brightness = [&](Vector3 world) {
        float w = 1;
        Vector3 clip = viewProjection.MultiplyPoint(world, w);
        int x = static_cast<int>((clip.x / w * 0.5f + 0.5f) * static_cast<float>(width));
        int y = static_cast<int>((0.5f - clip.y / w * 0.5f) * static_cast<float>(height));
        Pixel p = At(x, y);
        return p.r + p.g + p.b;
    };
    Vector3 sun = WorldRenderer::TowardsSun();
    // The sun's direction laid flat on the ground and made 2.6 m long. The box's corners are 1.41
    // m from its centre, and seen from 24 m up, its top at 5 m covers the ground out to 1.41 ×
    // 24/19 ≈ 1.8 m. So 2.6 m is clear of the box in whichever direction the sun stands.
    Vector3 along = Vector3{sun.x, 0, sun.z}.normalized() * 2.6f;
    int sunSide = brightness(along), awaySide = brightness(-along);
    EXPECT_LT(awaySide, sunSide * 0.8) << "sun side " << sunSide << ", away side " << awaySide;
    // Across the light, beside the box, the ground is lit as on the sun's side.
    Vector3 beside = Vector3::Cross(along, Vector3::up());
    EXPECT_NEAR(brightness(beside), sunSide, 12);
}

// A city building seen face on shows windows, floors and shop fronts on its wall, not one flat colour.
TEST_F(GameWindowTest, ABuildingsFacadeIsNotASingleColour) {
    SceneObject& eye = engine.CreateObject("camera");
    eye.transform().SetPosition({0, 8, 0});
    Camera& camera = eye.AddComponent<Camera>();
    camera.backgroundColor = kSky;
    // The wall facing the camera is at z = 28 − 12/2 = 22, 30 m wide and 24 m high. The camera
    // needs no turning because it looks along +z by itself.
    CityLayout::Building house;
    house.district = 1;
    house.centre = {0, 0, 28};
    house.sizeX = 30;
    house.sizeZ = 12;
    house.height = 24;
    AddMesh("house", BuildingMeshes::Building(house, 3), {}, true);
    Draw();
    // The middle of the picture is all wall: how far its pixels stray from their usual brightness.
    std::vector<int> brightness;
    for (int y = height / 4; y < height * 3 / 4; ++y)
        for (int x = width / 4; x < width * 3 / 4; ++x) {
            Pixel p = At(x, y);
            brightness.push_back(p.r + p.g + p.b);
        }
    std::vector<int> sorted = brightness;
    // nth_element puts the median in its place without sorting the rest. It reorders its input, so
    // it works on a copy.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    int median = sorted[sorted.size() / 2];
    // Counts the pixels more than 60 away from the median, on a scale of 0 to 765. The median
    // stands for the plain wall, which a mean would not, as dark windows would pull it down.
    size_t apart = 0;
    for (int b : brightness)
        apart += std::abs(b - median) > 60;
    double share = static_cast<double>(apart) / static_cast<double>(brightness.size());
    EXPECT_GT(share, 0.12) << "windows and frames stand out of the wall";
    EXPECT_LT(share, 0.7) << "and there is wall between them";
}

TEST_F(GameWindowTest, HidingAStaticObjectRebuildsTheBatch) {
    BuildStreet();
    Draw();
    ASSERT_GT(Count(0, 0, width, height, Blue), 200);
    // The counter runs on for the life of the window, so the checks compare it with this value
    // instead of a fixed number. Hiding the box must add exactly one.
    int rebuilds = window->renderStats().staticRebuilds;
    Draw();
    EXPECT_EQ(window->renderStats().staticRebuilds, rebuilds) << "an unchanged city is not rebuilt";
    blueBox->SetActive(false); // a district barrier taken away
    Draw();
    EXPECT_EQ(Count(0, 0, width, height, Blue), 0);
    EXPECT_EQ(window->renderStats().staticRebuilds, rebuilds + 1);
}

TEST_F(GameWindowTest, EachMeshGoesToTheGpuOnceAndWarmFramesAllocateNothing) {
    BuildStreet();
    // One mesh shared by two objects: uploads must go by mesh, not by object, or the count below
    // would be 3.
    auto wheel = std::make_shared<const Mesh>(MeshFactory::Cylinder(0.4f, 0.3f, 12, {0.1f, 0.1f, 0.1f, 1}));
    for (float x : {-1.f, 1.f}) {
        SceneObject& o = engine.CreateObject("wheel");
        o.transform().SetPosition({x, 0.4f, 8});
        o.AddComponent<MeshRenderer>(wheel);
    }
    // The first frames upload meshes and let buffers grow to their size. Allocations are counted
    // only after that.
    for (int i = 0; i < 3; ++i)
        window->Render(engine);
    // The ground and the blue box are static and go into the batch, so they do not count here.
    EXPECT_EQ(window->renderStats().uploadedMeshes, 2) << "the red box and the shared wheel";

    // Must be created after the warm-up frames, because it counts from here on.
    AllocationCounter counter;
    for (int i = 0; i < 5; ++i) {
        // The box moves so that the frames are not identical: a new position may cost neither an
        // allocation nor another upload.
        redBox->transform().SetPosition({4, 2, 12.f + static_cast<float>(i)});
        window->Render(engine);
    }
    EXPECT_EQ(counter.made(), 0);
    EXPECT_EQ(window->renderStats().uploadedMeshes, 2);
}

TEST_F(GameWindowTest, DrawsTheHudTextInCyrillic) {
    BuildStreet();
    Draw();
    // The street without the label. The scene does not change in between, so a pixel that differs
    // later belongs to the text.
    std::vector<std::uint8_t> without = pixels;
    Text& label = AddText("ЖЁЛТОЕ ТАКСИ");
    label.color = Color::White();
    Draw();
    ScreenRect r = Layout().RectOf(label);
    int changed = 0, white = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) {
            size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            // A pixel counts once however many of its three channels differ.
            changed +=
                pixels[i] != without[i] || pixels[i + 1] != without[i + 1] || pixels[i + 2] != without[i + 2];
            Pixel p = At(x, y);
            white += p.r > 240 && p.g > 240 && p.b > 240;
        }
    EXPECT_GT(changed, 500);
    EXPECT_GT(white, 200);

    // Real Cyrillic glyphs, not the font's stand-in for missing ones.
    std::vector<std::uint8_t> cyrillic = pixels;
    label.text = "????????????";
    Draw();
    EXPECT_NE(cyrillic, pixels);
}

TEST_F(GameWindowTest, ClickOnAButtonRunsItsOperationUnlessItIsNotInteractable) {
    BuildStreet();
    Button& request = engine.CreateObject("request").AddComponent<Button>();
    request.label = "Заказ";
    request.rect = {0.5f, 1, 0, -120, 420, 140};
    int presses = 0;
    request.onClick = [&] { ++presses; };
    Draw();
    Click(Layout().RectOf(request));
    EXPECT_EQ(presses, 1);

    request.interactable = false;
    Draw();
    // Kept to compare with the enabled button below; the next Draw overwrites pixels.
    std::vector<std::uint8_t> greyed = pixels;
    Click(Layout().RectOf(request));
    EXPECT_EQ(presses, 1);
    request.interactable = true;
    Draw();
    EXPECT_NE(greyed, pixels) << "a button that cannot be pressed looks different";

    ScreenRect away = Layout().RectOf(request);
    // Two heights up, so the click misses the button completely while staying in the same column.
    away.y -= away.height * 2;
    Click(away);
    EXPECT_EQ(presses, 1);
}

TEST_F(GameWindowTest, FingerHoldsAPedalAndTapsWorkInPortrait) {
    OpenWindow(360, 640);
    Button& gas = engine.CreateObject("gas").AddComponent<Button>();
    gas.rect = {1, 1, -200, -200, 300, 300};
    int presses = 0;
    gas.onClick = [&] { ++presses; };
    ScreenRect r = Layout().RectOf(gas);
    ASSERT_GE(r.x, 0);
    ASSERT_LE(r.right(), 360.f);
    // Down and up are polled separately here, unlike in Click, because held can be seen only
    // between the two. The press counts when the finger lifts.
    PushFinger(SDL_FINGERDOWN, 4, r.centreX(), r.centreY());
    window->PollEvents();
    EXPECT_TRUE(gas.held);
    PushFinger(SDL_FINGERUP, 4, r.centreX(), r.centreY());
    window->PollEvents();
    EXPECT_FALSE(gas.held);
    EXPECT_EQ(presses, 1);
    Draw();
    EXPECT_EQ(width, 360);
    EXPECT_EQ(height, 640);
}

struct KeyCase {
    SDL_Scancode key;
    const char* part; // of the drive
    // A plain function pointer, so each row can name the part of the drive it checks and one loop
    // can serve them all.
    float (*read)(const DriveInput&);
    float value;
};

// Throttle and brake as one number: W gives 1 and S gives −1.
float Pedal(const DriveInput& drive) {
    return drive.pedal();
}
float Steer(const DriveInput& drive) {
    return drive.steer;
}
float SteerKeys(const DriveInput& drive) {
    return drive.steerKeys;
}
// Turned into 0 or 1 to fit the table's float column.
float Handbrake(const DriveInput& drive) {
    return drive.handbrake ? 1.f : 0.f;
}

TEST_F(GameWindowTest, KeysDriveTheCar) {
    const KeyCase cases[] = {
        {SDL_SCANCODE_W, "pedal", Pedal, 1},
        {SDL_SCANCODE_UP, "pedal", Pedal, 1},
        {SDL_SCANCODE_S, "pedal", Pedal, -1},
        {SDL_SCANCODE_DOWN, "pedal", Pedal, -1},
        {SDL_SCANCODE_A, "steer", Steer, -1},
        {SDL_SCANCODE_LEFT, "steer", Steer, -1},
        {SDL_SCANCODE_D, "steer", Steer, 1},
        {SDL_SCANCODE_RIGHT, "steer", Steer, 1},
        // The keys' own part of the steering, which the car eases in.
        {SDL_SCANCODE_A, "steer keys", SteerKeys, -1},
        {SDL_SCANCODE_RIGHT, "steer keys", SteerKeys, 1},
        {SDL_SCANCODE_SPACE, "handbrake", Handbrake, 1},
    };
    // Each row presses its key, checks, then releases it and checks for 0. The release matters for
    // the rows that follow: a key still held would add to their reading.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(SDL_GetScancodeName(c.key)) + " " + c.part);
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = c.key;
        SDL_PushEvent(&e);
        window->PollEvents();
        EXPECT_EQ(c.read(Input::drive()), c.value);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        window->PollEvents();
        EXPECT_EQ(c.read(Input::drive()), 0);
    }
}

TEST_F(GameWindowTest, ATouchBringsTheOnScreenControlsAndAKeyOrTheGamepadPutsThemAway) {
    struct Step {
        const char* what;
        Uint32 type;
        bool touchAfter;
    };
    // The order of the rows matters, as each one starts from the state the row before it left. The
    // mouse click follows a touch so that "no change" shows as still true, and a new touch comes
    // before each thing that should put the controls away.
    const Step steps[] = {
        {"a touch", SDL_FINGERDOWN, true},
        {"a mouse click is no change", SDL_MOUSEBUTTONDOWN, true},
        {"a key", SDL_KEYDOWN, false},
        {"a touch again", SDL_FINGERDOWN, true},
        {"a gamepad button", SDL_CONTROLLERBUTTONDOWN, false},
        {"a touch once more", SDL_FINGERDOWN, true},
        {"a gamepad stick pushed", SDL_CONTROLLERAXISMOTION, false},
    };
    ASSERT_FALSE(Input::touchInUse()) << "a desktop starts with keys";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        SDL_Event e{};
        e.type = step.type;
        // SDL_Event is a union, so only the member that belongs to the type is filled in. The
        // gamepad button needs nothing more than zeros.
        if (step.type == SDL_FINGERDOWN) {
            e.tfinger.x = e.tfinger.y = 0.5f;
        } else if (step.type == SDL_MOUSEBUTTONDOWN) {
            e.button.button = SDL_BUTTON_LEFT;
        } else if (step.type == SDL_KEYDOWN) {
            e.key.keysym.scancode = SDL_SCANCODE_UP;
        } else if (step.type == SDL_CONTROLLERAXISMOTION) {
            // The axis runs to 32767, so this is a stick pushed nearly all the way, well beyond
            // any small drift.
            e.caxis.value = 30000;
        }
        SDL_PushEvent(&e);
        window->PollEvents();
        EXPECT_EQ(Input::touchInUse(), step.touchAfter);
    }
}

TEST_F(GameWindowTest, KeysPressTheGameButtons) {
    const std::pair<SDL_Scancode, const char*> cases[] = {{SDL_SCANCODE_ESCAPE, "Pause"},
                                                          {SDL_SCANCODE_C, "NextCamera"}};
    for (auto [key, button] : cases) {
        SCOPED_TRACE(button);
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = key;
        SDL_PushEvent(&e);
        window->PollEvents();
        EXPECT_TRUE(Input::GetButtonDown(button));
        // Ends the frame in which the key went down. The poll after it finds no new events: the
        // button is still held but no longer newly pressed.
        Input::EndFrame();
        window->PollEvents();
        EXPECT_TRUE(Input::GetButton(button));
        EXPECT_FALSE(Input::GetButtonDown(button)) << "down lasts one frame";
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        window->PollEvents();
        EXPECT_FALSE(Input::GetButton(button));
    }
}

// A quick tap (Esc, C) can go down and up between two frames, more so at a low frame rate: it
// still presses its button for that one frame.
TEST_F(GameWindowTest, AKeyTappedBetweenTwoFramesStillPressesItsButton) {
    const std::pair<SDL_Scancode, const char*> cases[] = {{SDL_SCANCODE_ESCAPE, "Pause"},
                                                          {SDL_SCANCODE_C, "NextCamera"}};
    for (auto [key, button] : cases) {
        SCOPED_TRACE(button);
        SDL_Event e{};
        // The scancode is set once and serves both events, since SDL_PushEvent copies the event
        // into the queue. Both are waiting before the single poll, which is what a low frame rate
        // causes.
        e.key.keysym.scancode = key;
        e.type = SDL_KEYDOWN;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        window->PollEvents();
        EXPECT_TRUE(Input::GetButtonDown(button));
        Input::EndFrame();
        window->PollEvents();
        EXPECT_FALSE(Input::GetButton(button)) << "and only for that frame";
        Input::EndFrame();
    }
}

TEST_F(GameWindowTest, MouseMotionMovesTheLookAxes) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 30;
    // SDL counts y downwards, so −10 is a movement up, and the look axis has to turn the sign
    // over.
    e.motion.yrel = -10;
    SDL_PushEvent(&e);
    window->PollEvents();
    EXPECT_GT(Input::look().x, 0);
    EXPECT_GT(Input::look().y, 0) << "moving the mouse up looks up";
    // The axes hold the movement of one poll. With nothing in the queue they must fall back to
    // zero, or the view would go on turning after the mouse had stopped.
    window->PollEvents();
    EXPECT_EQ(Input::look().x, 0) << "no motion this frame";
}

TEST_F(GameWindowTest, AdvertCardTakesTapsAndClosesOnlyWhenItMay) {
    BuildStreet();
    int presses = 0, closed = 0;
    Button& under = engine.CreateObject("under").AddComponent<Button>();
    under.rect = {1, 0, -200, 90, 320, 100}; // right where the card's close button goes
    under.onClick = [&] { ++presses; };
    AdvertCard::State card;
    card.kind = AdvertCard::Kind::Interstitial;
    card.title = "Лучшее такси города";
    // The card may be closed after 2 seconds. The first click comes at 0 and must do nothing;
    // Advance(2.5) then takes the card past the limit without the test having to wait.
    card.closableAfter = 2;
    card.onClose = [&] { ++closed; };
    AdvertCard::Show(card);
    Draw();
    EXPECT_EQ(Count(0, 0, width, height, Red), 0) << "the card covers the world";
    // The place is worked out from the layout alone, so the same rectangle serves both clicks.
    ScreenRect close = AdvertCardView::CloseButton(Layout());
    Click(close);
    EXPECT_EQ(closed, 0) << "too early";
    AdvertCard::Advance(2.5);
    Draw();
    Click(close);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(AdvertCard::showing());
    EXPECT_EQ(presses, 0) << "the taps never reached the button under the card";
}

TEST_F(GameWindowTest, RewardedVideoCanBeSkipped) {
    int skipped = 0, closed = 0;
    AdvertCard::State card;
    card.kind = AdvertCard::Kind::RewardedVideo;
    card.videoLength = 5;
    card.onSkip = [&] { ++skipped; };
    card.onClose = [&] { ++closed; };
    AdvertCard::Show(card);
    // One second into a video of five, so it is still playing when the skip button is clicked.
    // Skipping must call onSkip and leave onClose alone.
    AdvertCard::Advance(1);
    Draw();
    Click(AdvertCardView::SkipButton(Layout()));
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(closed, 0);
}

// Two buttons of a menu side by side, with no car in the scene: the keyboard and pads drive them.
class MenuWindowTest : public GameWindowTest {
  protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        // A skip inside OpenWindow returns from that function only, so the base SetUp comes back
        // normally with a null window. There is no point in building the menu then.
        if (!window)
            return;
        BuildStreet();
        // The buttons are 400 wide and centred 300 to either side of the middle, so they span −500
        // to −100 and 100 to 500. Each stays in its own half of the picture, which RingAround
        // depends on.
        for (auto [name, x] : {std::pair{"left", -300.f}, std::pair{"right", 300.f}}) {
            Button& b = engine.CreateObject(name).AddComponent<Button>();
            b.label = name;
            b.rect = {0.5f, 0.5f, x, 0, 400, 140};
            // The callback outlives this loop, so it keeps its own copy of the name. Each press
            // adds the name and a space, and the string then shows the presses in order.
            std::string n = name;
            b.onClick = [this, n] { pressed += n + " "; };
        }
    }
    // Down and up in one poll, so the key counts as a tap and is not left held for the next check.
    void PushKey(SDL_Scancode key) {
        SDL_Event e{};
        e.key.keysym.scancode = key;
        e.type = SDL_KEYDOWN;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        window->PollEvents();
    }
    // Yellow of the focus ring.
    static bool Ring(Pixel p) { return p.r > 220 && p.g > 180 && p.b < 90; }
    // Draws a new frame first, so the count shows where the focus is now, then looks for the
    // ring's colour in the half of the picture that holds the named button.
    int RingAround(const char* which) {
        Draw();
        const int mid = width / 2;
        return std::string(which) == "left" ? Count(0, 0, mid, height, Ring)
                                            : Count(mid, 0, width, height, Ring);
    }

    std::string pressed;
};

TEST_F(MenuWindowTest, KeyboardMovesAVisibleFocusAndPresses) {
    Draw();
    EXPECT_GT(RingAround("left"), 50) << "the menu shows where the focus is";
    EXPECT_EQ(RingAround("right"), 0);
    PushKey(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(Input::drive().steer, 0) << "a menu's arrow does not steer";
    EXPECT_GT(RingAround("right"), 50);
    EXPECT_EQ(RingAround("left"), 0);
    // Return presses the right button, which has the focus; the arrow then moves the focus and
    // Space presses the left one. Both keys must work, and the order in pressed shows that the
    // focus moved between them.
    PushKey(SDL_SCANCODE_RETURN);
    PushKey(SDL_SCANCODE_LEFT);
    PushKey(SDL_SCANCODE_SPACE);
    EXPECT_EQ(pressed, "right left ");
}

// No pad is attached to these machines: SDL's virtual joystick plays one, plugged in while the
// game runs.
TEST_F(MenuWindowTest, VirtualPadPluggedInMovesTheFocusAndPresses) {
    // An offscreen window never has the focus, and SDL drops pad events of windows without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // SDL's counts of standard axes and buttons are passed so that the pad has the full standard
    // set; the last argument is the number of hats, none.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index)) << "SDL maps a virtual pad as a standard one";
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    window->PollEvents(); // the game sees the pad come in
    Draw();
    // A virtual button's state reaches the event queue through SDL_JoystickUpdate, so that call
    // has to come before each poll. Press and release are polled apart, as they would be with a
    // real thumb over several frames.
    auto press = [&](SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(pad, button, SDL_PRESSED);
        SDL_JoystickUpdate();
        window->PollEvents();
        SDL_JoystickSetVirtualButton(pad, button, SDL_RELEASED);
        SDL_JoystickUpdate();
        window->PollEvents();
    };
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_GT(RingAround("right"), 50);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(pressed, "right ");
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(pressed, "right left ");

    // The test's own handle is closed before the pad is detached. The poll afterwards lets the
    // game see it go and release its own.
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    window->PollEvents(); // unplugged: nothing is left holding it
    EXPECT_EQ(SDL_NumJoysticks(), 0);
    // Hints belong to the whole process, so this one is cleared for the tests that follow.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
}

// Starts each test with the default keys and an empty settings store in memory, so a rebinding is
// saved where the test can read it back. Both the bindings and the installed store are static.
// TearDown therefore restores the default keys and uninstalls the store before this object, which
// owns it, is destroyed.
class KeyBindingWindowTest : public GameWindowTest {
  protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        SettingsStore::Install(&store);
        KeyBindings::Current() = KeyBindings();
    }
    void TearDown() override {
        KeyBindings::Current() = KeyBindings();
        SettingsStore::Install(nullptr);
        GameWindowTest::TearDown();
    }
    void Push(Uint32 type, SDL_Scancode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = key;
        SDL_PushEvent(&e);
        window->PollEvents();
    }
    // Reads the pedal between down and up, then releases the key so that it does not add to the
    // next reading. Gives 1 for a key that drives forward and 0 for one that does nothing.
    float ThrottleWhileHeld(SDL_Scancode key) {
        Push(SDL_KEYDOWN, key);
        const float v = Input::drive().pedal();
        Push(SDL_KEYUP, key);
        return v;
    }
    MemorySettingsStore store;
};

TEST_F(KeyBindingWindowTest, TheNextKeyPressedBecomesTheActionsKeyUnlessItIsTaken) {
    KeyBindings& keys = KeyBindings::Current();
    // From here the next key pressed is taken as a choice for this action. awaiting goes back to
    // kNoAction when a free key is taken or Esc is pressed, and stays as it is when the key
    // belongs to another action.
    keys.awaiting = KeyBindings::Throttle;
    Push(SDL_KEYDOWN, SDL_SCANCODE_S); // the brake's
    EXPECT_TRUE(keys.refused);
    EXPECT_EQ(keys.awaiting, KeyBindings::Throttle) << "still waiting for a free key";
    Push(SDL_KEYUP, SDL_SCANCODE_S);
    Push(SDL_KEYDOWN, SDL_SCANCODE_I);
    Push(SDL_KEYUP, SDL_SCANCODE_I);
    EXPECT_EQ(keys.awaiting, KeyBindings::kNoAction);
    EXPECT_FALSE(keys.refused);
    // Loaded afresh from the store, so it shows that the choice was written there and is not just
    // held in memory.
    EXPECT_EQ(KeyBindings::Load(store).keys[KeyBindings::Throttle], SDL_SCANCODE_I) << "saved";

    EXPECT_EQ(ThrottleWhileHeld(SDL_SCANCODE_I), 1) << "the new key drives";
    EXPECT_EQ(ThrottleWhileHeld(SDL_SCANCODE_W), 0) << "the old one no longer";
    EXPECT_EQ(ThrottleWhileHeld(SDL_SCANCODE_UP), 1) << "the arrows always drive";

    keys.awaiting = KeyBindings::Brake;
    Push(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(keys.awaiting, KeyBindings::kNoAction) << "Esc gives up";
    EXPECT_EQ(keys.keys[KeyBindings::Brake], SDL_SCANCODE_S) << "and keeps the old key";
}

TEST_F(GameWindowTest, EnterClosesTheAdvertCardOnlyWhenItMay) {
    int closed = 0;
    AdvertCard::State card;
    card.kind = AdvertCard::Kind::Interstitial;
    card.onClose = [&] { ++closed; };
    AdvertCard::Show(card);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_RETURN;
    SDL_PushEvent(&e);
    window->PollEvents();
    EXPECT_EQ(closed, 0) << "too early";
    // closableAfter is left at its default here, and 2.5 seconds is enough to pass it.
    AdvertCard::Advance(2.5);
    // The event was copied into the queue the first time, so the same one can be sent again.
    SDL_PushEvent(&e);
    window->PollEvents();
    EXPECT_EQ(closed, 1);
}

TEST_F(GameWindowTest, ScreenshotIsAPngOfTheLastFrame) {
    BuildStreet();
    Draw();
    TempDir dir;
    std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(window->SaveScreenshot(path));
    std::ifstream file(path, std::ios::binary);
    // Enough for the 8-byte signature, the first chunk's length and type at 4 bytes each, and the
    // width and height at 4 each. It starts as zeros, so a file that is empty or cut short fails
    // the checks below.
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(header[1], 'P');
    EXPECT_EQ(header[2], 'N');
    EXPECT_EQ(header[3], 'G');
    // Width and height, big-endian, in the first chunk.
    EXPECT_EQ((header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19]), 640);
    // 360 is stored as the bytes 0, 0, 1, 104: 1 × 256 + 104.
    EXPECT_EQ((header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23]), 360);
}

// Sets environment variables for one scope and puts the old values back.
class ScopedEnvironment {
  public:
    // A null value removes the variable. The old value is copied into a string because the pointer
    // from getenv may no longer hold it once setenv has run; an empty optional records that the
    // variable was not set at all.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        // Goes backwards so that a name set twice ends with its oldest value. If it was 1 and was
        // set to 2 and then 3, the saved values are 1 and 2, and undoing them from the end leaves
        // 1.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Uses no fixture, because GameWindowTest would open a window and name the offscreen driver before
// the test could begin.
TEST(GameWindowOpenTest, FailsCleanlyWithoutAVideoDevice) {
    struct Case {
        const char* what;
        const char* driver;
    };
    const Case cases[] = {
        {"an unknown video driver", "no-such-driver"},
        // SDL would fall back to drawing offscreen, where nobody sees the game.
        {"no display and no driver named", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made inside the loop, so each row's changes are undone before the next row starts and
        // the driver chosen by other tests is back in place afterwards.
        ScopedEnvironment environment;
        environment.Set("SDL_VIDEODRIVER", c.driver);
        // With neither display variable set, SDL finds no desktop to open a window on, even when
        // the tests run on a machine that has one.
        environment.Set("DISPLAY", nullptr);
        environment.Set("WAYLAND_DISPLAY", nullptr);
        std::string error;
        std::unique_ptr<GameWindow> window = GameWindow::Open(WindowOptions{}, error);
        EXPECT_EQ(window, nullptr);
        EXPECT_NE(error.find("no video device"), std::string::npos) << error;
    }
}

// The preset and render scale chosen on the settings screen are drawn from the next frame on.
TEST_F(GameWindowTest, TheWindowDrawsTheQualityChosenInTheSettings) {
    BuildStreet();
    GameSettings& settings = GameSettings::Current();
    struct Case {
        int quality;
        float renderScale;
        RenderQuality::Level level;
    };
    for (Case c : {Case{GameSettings::QualityHigh, 1, RenderQuality::Level::High},
                   Case{GameSettings::QualityLow, 0.6f, RenderQuality::Level::Low},
                   Case{GameSettings::QualityMedium, 0.8f, RenderQuality::Level::Medium}}) {
        SCOPED_TRACE(c.quality);
        settings.quality = c.quality;
        settings.renderScale = c.renderScale;
        // A single Render is enough: the window reads the settings as it starts to draw, and no
        // call to SetQuality is needed.
        window->Render(engine);
        EXPECT_EQ(window->quality(), RenderQuality::Preset(c.level, c.renderScale));
    }
    // The settings are static and would carry over into later tests. The checks above are EXPECTs,
    // which let the test run on to this line even when one fails.
    GameSettings::Current() = GameSettings();
}

// A preset given on the command line holds for the run whatever the settings say.
TEST_F(GameWindowTest, AQualityFixedForTheRunIgnoresTheSettings) {
    BuildStreet();
    // Has to be switched off before Render, which would otherwise replace the Low preset with the
    // High one set in the settings.
    window->FollowQualitySettings(false);
    window->SetQuality(RenderQuality::Preset(RenderQuality::Level::Low), false);
    GameSettings::Current().quality = GameSettings::QualityHigh;
    GameSettings::Current().renderScale = 0.5f;
    window->Render(engine);
    EXPECT_EQ(window->quality(), RenderQuality::Preset(RenderQuality::Level::Low));
    GameSettings::Current() = GameSettings();
}

} // namespace
} // namespace kerbside

namespace kerbside {
namespace {

// F11 and Alt+Enter switch full screen as the settings screen's switch does, and the choice is kept.
TEST_F(GameWindowTest, F11AndAltEnterToggleFullScreenAndKeepTheChoice) {
    MemorySettingsStore store;
    // The store is a local variable and only its address is handed over, so it must be uninstalled
    // before the test returns.
    SettingsStore::Install(&store);
    GameSettings::Current() = GameSettings();
    // Sends the modifier along with the key, since Alt+Enter differs from Enter in that field
    // alone.
    auto press = [&](SDL_Scancode key, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        window->PollEvents();
    };
    const std::string key = GameSettings::Key("fullScreen");
    press(SDL_SCANCODE_F11, KMOD_NONE);
    EXPECT_TRUE(GameSettings::Current().fullScreen);
    // The −1 is returned when nothing has been saved, which tells a missing key from a saved 0
    // when full screen is off.
    EXPECT_EQ(store.GetInt(key, -1), 1);
    press(SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_FALSE(GameSettings::Current().fullScreen);
    EXPECT_EQ(store.GetInt(key, -1), 0);
    press(SDL_SCANCODE_RETURN, KMOD_NONE);
    EXPECT_FALSE(GameSettings::Current().fullScreen) << "Enter alone presses, it does not switch";
    SettingsStore::Install(nullptr);
}

// A window the player resizes opens at that size next time; one the game was not asked to fit
// (tests, replays at a given size) keeps nothing.
TEST_F(GameWindowTest, AResizedWindowIsRememberedForTheNextStart) {
    MemorySettingsStore store;
    SettingsStore::Install(&store);
    GameSettings::Current() = GameSettings();
    // Sends the event SDL raises when a player drags the window's border; data1 is the new width
    // and data2 the new height.
    auto resize = [&](int w, int h) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_RESIZED;
        e.window.data1 = w;
        e.window.data2 = h;
        SDL_PushEvent(&e);
        window->PollEvents();
    };
    // The fixture opened this window at a fixed size without fitScreen, so the resize must leave
    // nothing in the store.
    resize(800, 450);
    EXPECT_FALSE(store.HasKey(GameSettings::Key("windowWidth")));

    window.reset();
    WindowOptions options;
    // This is what makes the window remember its size. No width or height is given, so the size
    // comes from the settings or the default.
    options.fitScreen = true;
    options.vsync = false;
    std::string error;
    window = GameWindow::Open(options, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->width(), 1280) << "an off-screen driver has no screen to fit: the default size";
    resize(1000, 600);
    EXPECT_EQ(GameSettings::Load(store).windowWidth, 1000);
    EXPECT_EQ(GameSettings::Load(store).windowHeight, 600);

    // Closing and opening again stands for the next start of the game. The options are the same as
    // before, so 1000 × 600 can come only from the remembered size.
    window.reset();
    window = GameWindow::Open(options, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->width(), 1000);
    EXPECT_EQ(window->height(), 600);
    SettingsStore::Install(nullptr);
}

} // namespace
} // namespace kerbside
