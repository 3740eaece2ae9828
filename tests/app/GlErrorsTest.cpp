#include "platform/GameWindow.hpp"

#include "core/Button.hpp"
#include "core/Camera.hpp"
#include "core/Engine.hpp"
#include "core/MeshFactory.hpp"
#include "core/MeshRenderer.hpp"
#include "core/Text.hpp"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace kerbside {
namespace {

// Every way the game draws leaves no GL error: the desktop context, and the ES 3.0 fallback taken
// where the driver offers no OpenGL 3.3 (Mesa capped at 3.2). Each test is a process of its own, so
// the cap is in place before Mesa reads it.
class GlErrorsTest : public testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (capped())
            setenv("MESA_GL_VERSION_OVERRIDE", "3.2", 1);
        else
            unsetenv("MESA_GL_VERSION_OVERRIDE");
        WindowOptions options;
        options.width = 640;
        options.height = 360;
        options.vsync = false;
        options.countGlErrors = true;
        std::string error;
        window = GameWindow::Open(options, error);
        if (!window)
            GTEST_SKIP() << "no offscreen GL here: " << error;
    }
    void TearDown() override {
        window.reset();
        unsetenv("MESA_GL_VERSION_OVERRIDE");
    }
    bool capped() const { return GetParam(); }

    // A street with a box, a label and a button: the world's drawing and the HUD's.
    void BuildScene() {
        SceneObject& eye = engine.CreateObject("camera");
        eye.transform().SetPosition({0, 2, 0});
        eye.AddComponent<Camera>();
        engine.CreateObject("ground").AddComponent<MeshRenderer>(
            std::make_shared<const Mesh>(MeshFactory::Quad(200, 200, {0.35f, 0.45f, 0.3f, 1})));
        SceneObject& box = engine.CreateObject("box");
        box.transform().SetPosition({0, 2, 12});
        box.AddComponent<MeshRenderer>(
            std::make_shared<const Mesh>(MeshFactory::Box({2, 2, 2}, {1, 0, 0, 1})));
        Text& label = engine.CreateObject("label").AddComponent<Text>();
        label.text = "ТАКСИ → 45 м";
        label.fontSize = 60;
        label.rect = {0.5f, 0.2f, 0, 0, 900, 120};
        Button& button = engine.CreateObject("button").AddComponent<Button>();
        button.rect = {0.5f, 0.8f, 0, 0, 300, 100};
    }

    Engine engine;
    std::unique_ptr<GameWindow> window;
};

TEST_P(GlErrorsTest, AFewFramesMakeNoGlError) {
    if (capped() && !window->isOpenGlEs())
        GTEST_SKIP() << "the driver ignored the cap: " << window->rendererName();
    BuildScene();
    for (int frame = 0; frame < 3; ++frame)
        window->Render(engine);
    EXPECT_EQ(window->glErrors(), 0) << window->rendererName();

    // The count is real: an error made on purpose is counted.
    glEnable(0xBEEF);
    EXPECT_GE(window->glErrors(), 1);
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlErrorsTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& tested) {
                             return tested.param ? std::string("EsFallbackUnderGl32")
                                                 : std::string("Desktop");
                         });

} // namespace
} // namespace kerbside
