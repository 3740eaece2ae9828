#include "platform/GameWindow.hpp"

#include "car/PlayerCar.hpp"
#include "core/AdvertCard.hpp"
#include "core/Engine.hpp"
#include "core/GuiOverlay.hpp"
#include "core/Image.hpp"
#include "core/Input.hpp"
#include "core/Log.hpp"
#include "core/SettingsStore.hpp"
#include "core/Text.hpp"
#include "core/Widget.hpp"
#include "hud/HudEsRenderer.hpp"
#include "hud/WidgetOrder.hpp"
#include "render/FrameTarget.hpp"
#include "services/GameSettings.hpp"
#include "services/KeyBindings.hpp"
#include "services/PadBindings.hpp"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kerbside {
namespace {

constexpr double kFirstFrameSeconds = 1.0 / 60.0;
constexpr double kLongestFrameSeconds = 1.0 / 3.0;
// A stick or trigger moved this far (of 32767) counts as using the gamepad.
constexpr int kAxisUseThreshold = 8000;

// A trigger pushed this far (of 32767) while a pad button is asked for counts as pressed.
constexpr int kTriggerCatchThreshold = 16000;

struct ContextVersion {
    int profile, major, minor;
    bool es;
};

// Without a display SDL quietly falls back to drawing offscreen; a player would see nothing, so that
// counts as no video device unless offscreen drawing was asked for by name.
bool IsInvisibleDriver(const char* driver) {
    return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

} // namespace

GameWindow::GameWindow() {
    // A press of the focused button is a tap on its centre, recorded like the player's own taps.
    m_navigator.SetTap([this](const ScreenRect& button) {
        Pointer(PointerEvent::Kind::Down, kFocusPointer, button.centreX(), button.centreY());
        Pointer(PointerEvent::Kind::Up, kFocusPointer, button.centreX(), button.centreY());
    });
}

bool GameWindow::ShowsOnScreen(std::string& error) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!IsInvisibleDriver(driver) || (requested && SDL_strcasecmp(requested, driver) == 0))
        return true;
    error = std::string("no video device (no display; SDL could only draw with its ") + driver + " driver)";
    return false;
}

GameWindow::~GameWindow() {
    PadBindings::ControlNamer() = nullptr;
    if (m_glContext)
        SDL_GL_MakeCurrent(m_window, m_glContext);
    m_renderer.reset();
    m_target.reset();
    m_esHud.reset();
    if (m_imguiGl)
        ImGui_ImplOpenGL3_Shutdown();
    if (m_imguiSdl)
        ImGui_ImplSDL2_Shutdown();
    if (m_imgui)
        ImGui::DestroyContext(m_imgui);
    if (m_glContext)
        SDL_GL_DeleteContext(m_glContext);
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<GameWindow> window(new GameWindow());
    if (!window->Init(options, error))
        return nullptr;
    return window;
}

bool GameWindow::Init(const WindowOptions& options, std::string& error) {
    // Touches come as finger events; the mouse events SDL makes up from them are ignored below.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video device (") + SDL_GetError() + ")";
        return false;
    }
    m_videoStarted = true;
    if (!ShowsOnScreen(error))
        return false;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
        Log::Line(std::string("no game controllers or sensors: ") + SDL_GetError());

    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    m_fitsScreen = options.fitScreen;
    const WindowFit::Size size = FirstSize(options, {});
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(size.width, 1), std::max(size.height, 1), flags);
    if (!m_window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    FitFrameOnScreen(options);
    if (!CreateContext(options.openGlEs, options.countGlErrors, error))
        return false;
    // Said once: which GL the game draws with, and a warning when it had to fall back to ES.
    if (m_openGlEs && !options.openGlEs)
        Log::Warning("OpenGL 3.3 is not available here; the game draws with OpenGL ES 3.0 (" +
                     rendererName() + ")");
    else
        Log::Line("drawing with " + rendererName());
    if (options.countGlErrors)
        CountGlErrors();
    // The command line can only turn the player's vertical sync off (benchmarks, tests).
    m_vsyncAllowed = options.vsync;
    ApplyPictureSettings();

    m_renderer = std::make_unique<WorldRenderer>();
    if (!m_renderer->Init(m_openGlEs, error))
        return false;
    ApplyQualitySettings(GameSettings::Current());
    m_target = std::make_unique<FrameTarget>();
    m_keepFrames = options.keepFrames;

    IMGUI_CHECKVERSION();
    m_imgui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    m_fonts.Load();
    m_imguiSdl = ImGui_ImplSDL2_InitForOpenGL(m_window, m_glContext);
    if (m_openGlEs) {
        m_esHud = std::make_unique<HudEsRenderer>();
        if (!m_esHud->Init(error))
            return false;
    } else {
        m_imguiGl = ImGui_ImplOpenGL3_Init("#version 330 core");
    }
    if (!m_imguiSdl || (!m_imguiGl && !m_esHud)) {
        error = "cannot start the HUD (Dear ImGui backends)";
        return false;
    }
    m_controls.OpenDevices();
    if (const char* feed = std::getenv(TouchFeed::kEnvironmentVariable); feed && *feed)
        m_feed.Open(feed);
    KeyBindings::KeyNamer() = [](int key) {
        return std::string(SDL_GetScancodeName(static_cast<SDL_Scancode>(key)));
    };
    PadBindings::ControlNamer() = [this](int control) { return PadGlyphs::Name(control, m_padStyle); };
    return true;
}

// The usable area of the screen, less the window's frame once it has one.
WindowFit::Size GameWindow::FirstSize(const WindowOptions& options, WindowFit::Size frame) const {
    if (!options.fitScreen)
        return {options.width, options.height};
    SDL_Rect usable{};
    WindowFit::Size screen{};
    // An off-screen driver's made-up display is no screen to fit: it draws at the default size.
    if (!IsInvisibleDriver(SDL_GetCurrentVideoDriver()) && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        screen = {usable.w - frame.width, usable.h - frame.height};
    const GameSettings& settings = GameSettings::Current();
    return WindowFit::FirstSize(screen, {settings.windowWidth, settings.windowHeight},
                                {options.width, options.height});
}

// The title bar and borders are known only once the window is up: a window that then overhangs the
// usable area is made smaller.
void GameWindow::FitFrameOnScreen(const WindowOptions& options) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!options.fitScreen || SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0)
        return;
    const WindowFit::Size fitted = FirstSize(options, {left + right, top + bottom});
    if (fitted == WindowFit::Size{width(), height()})
        return;
    SDL_SetWindowSize(m_window, fitted.width, fitted.height);
    SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void GameWindow::RememberSize(int newWidth, int newHeight) {
    const Uint32 flags = SDL_GetWindowFlags(m_window);
    if (!m_fitsScreen || !m_livePlayer || (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0)
        return;
    GameSettings& settings = GameSettings::Current();
    settings.windowWidth = newWidth;
    settings.windowHeight = newHeight;
    settings.Save(SettingsStore::Current());
}

// F11, or Alt+Enter as many games have it.
bool GameWindow::TogglesFullScreen(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat)
        return false;
    const SDL_Scancode key = e.key.keysym.scancode;
    return key == SDL_SCANCODE_F11 || ((key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) &&
                                       (e.key.keysym.mod & KMOD_ALT) != 0);
}

void GameWindow::ToggleFullScreen() {
    GameSettings& settings = GameSettings::Current();
    settings.fullScreen = !settings.fullScreen;
    settings.Save(SettingsStore::Current());
    ApplyPictureSettings();
}

void GameWindow::CountGlErrors() {
    glEnable(GL_DEBUG_OUTPUT);
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(
        [](GLenum, GLenum type, GLuint, GLenum, GLsizei, const GLchar* message, const void* self) {
            if (type != GL_DEBUG_TYPE_ERROR)
                return;
            auto* window = static_cast<GameWindow*>(const_cast<void*>(self));
            ++window->m_glErrors;
            Log::Line(std::string("GL error: ") + message);
        },
        this);
}

bool GameWindow::CreateContext(bool preferOpenGlEs, bool debug, std::string& error) {
    const ContextVersion desktop{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
        es{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true};
    const ContextVersion versions[] = {preferOpenGlEs ? es : desktop, preferOpenGlEs ? desktop : es};
    std::string reasons;
    for (const ContextVersion& v : versions) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, v.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, v.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, v.minor);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, debug ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
        m_glContext = SDL_GL_CreateContext(m_window);
        if (m_glContext) {
            m_openGlEs = v.es;
            SDL_GL_MakeCurrent(m_window, m_glContext);
            return true;
        }
        reasons += std::string(reasons.empty() ? "" : "; ") + SDL_GetError();
    }
    error = "no OpenGL 3.3 or OpenGL ES 3.0 context (" + reasons + ")";
    return false;
}

std::string GameWindow::rendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(name ? name : "?") + ", " + (version ? version : "?");
}

int GameWindow::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return w;
}

int GameWindow::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return h;
}

HudLayout GameWindow::Layout() const {
    return HudLayout(static_cast<float>(width()), static_cast<float>(height()));
}

// ---------------------------------------------------------------- events

bool GameWindow::PollEvents() {
    m_controls.BeginFrame();
    if (m_livePlayer)
        m_router.BeginFrame();
    if (Engine::HasCurrent())
        RefreshFocus(Engine::Current());
    m_controls.SetScreenTurn(DisplayTurn());
    if (m_livePlayer)
        m_feed.Pump(width(), height(), static_cast<double>(SDL_GetTicks64()) / 1000.0);
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
    if (m_livePlayer) {
        m_router.EndFrame();
        // Under a panel (the first-run card, the shop, the pause menu, an advert) the car is not
        // driven blind by a key held or a stick pushed; it answers them again once the panel goes.
        m_controls.Apply(m_navigator.panelUp() || AdvertCard::showing());
    }
    return !m_closed;
}

void GameWindow::HandleEvent(const SDL_Event& e) {
    if (m_livePlayer && TogglesFullScreen(e)) {
        ToggleFullScreen();
        return;
    }
    // The settings screen waits for a new key: the next key is that, and nothing else.
    if (m_livePlayer && e.type == SDL_KEYDOWN && KeyBindings::Current().awaiting != KeyBindings::kNoAction) {
        CatchKey(e.key.keysym.scancode);
        return;
    }
    if (m_livePlayer && PadBindings::Current().awaiting != PadBindings::kNoAction && CatchPadControl(e)) {
        FollowInputDevice(e);
        return;
    }
    // What the focus uses up does not drive the car too; key releases always reach the car's keys.
    // A replay's focus presses and touch flag come from the recording, with the rest of the input.
    const bool usedByFocus =
        m_livePlayer && (AdvertCard::showing() ? PressCardButton(e) : m_navigator.HandleEvent(e));
    if (!usedByFocus)
        m_controls.HandleEvent(e);
    else
        m_controls.NoteHeldByMenu(e);
    if (m_livePlayer)
        FollowInputDevice(e);
    using Kind = PointerEvent::Kind;
    const auto w = static_cast<float>(width()), h = static_cast<float>(height());
    switch (e.type) {
    case SDL_QUIT:
        m_closed = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            m_closed = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            Pointer(Kind::CancelAll, 0, 0, 0);
        if (e.window.event == SDL_WINDOWEVENT_RESIZED)
            RememberSize(e.window.data1, e.window.data2);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            Pointer(Kind::Down, kMousePointer, static_cast<float>(e.button.x),
                    static_cast<float>(e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            Pointer(Kind::Move, kMousePointer, static_cast<float>(e.motion.x),
                    static_cast<float>(e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            Pointer(Kind::Up, kMousePointer, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
    case SDL_FINGERDOWN:
        Pointer(Kind::Down, e.tfinger.fingerId, e.tfinger.x * w, e.tfinger.y * h);
        break;
    case SDL_FINGERMOTION:
        Pointer(Kind::Move, e.tfinger.fingerId, e.tfinger.x * w, e.tfinger.y * h);
        // A finger that went down on the empty screen turns the view, as the mouse does.
        if (m_livePlayer && m_router.IsFree(e.tfinger.fingerId))
            m_controls.AddTouchLook(e.tfinger.dx * w, e.tfinger.dy * h);
        break;
    case SDL_FINGERUP:
        Pointer(Kind::Up, e.tfinger.fingerId, e.tfinger.x * w, e.tfinger.y * h);
        break;
    default:
        break;
    }
}

void GameWindow::FollowInputDevice(const SDL_Event& e) {
    // A touch brings the on-screen controls; a key or the gamepad puts them away again.
    bool gamepad = e.type == SDL_CONTROLLERBUTTONDOWN ||
                   (e.type == SDL_CONTROLLERAXISMOTION && std::abs(e.caxis.value) > kAxisUseThreshold);
    if (e.type == SDL_FINGERDOWN) {
        Input::SetTouchInUse(true);
    } else if (gamepad || e.type == SDL_KEYDOWN) {
        Input::SetTouchInUse(false);
        m_gamepadInUse = gamepad;
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED && m_controls.controllerCount() == 0) {
        m_gamepadInUse = false; // the pad's glyphs leave with the last pad
    }
    if (gamepad) {
        const SDL_JoystickID which = e.type == SDL_CONTROLLERBUTTONDOWN ? e.cbutton.which : e.caxis.which;
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(which))
            m_padStyle = PadGlyphs::StyleOfType(SDL_GameControllerGetType(pad));
    }
}

void GameWindow::Pointer(PointerEvent::Kind kind, std::int64_t id, float x, float y) {
    if (m_livePlayer)
        m_router.Handle({kind, id, x, y, static_cast<float>(width()), static_cast<float>(height())});
}

void GameWindow::CatchKey(int scancode) {
    KeyBindings& keys = KeyBindings::Current();
    if (scancode == SDL_SCANCODE_ESCAPE) {
        keys.awaiting = KeyBindings::kNoAction;
        keys.refused = false;
        return;
    }
    keys.refused = !keys.Assign(keys.awaiting, scancode);
    if (keys.refused)
        return; // still waiting, for a key that is free
    keys.awaiting = KeyBindings::kNoAction;
    keys.Save(SettingsStore::Current());
    m_controls.ReleaseAll();
}

bool GameWindow::CatchPadControl(const SDL_Event& e) {
    PadBindings& pad = PadBindings::Current();
    int control = PadBindings::kNoAction;
    if (e.type == SDL_CONTROLLERBUTTONDOWN)
        control = e.cbutton.button;
    else if (e.type == SDL_CONTROLLERAXISMOTION && e.caxis.value > kTriggerCatchThreshold &&
             (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
              e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT))
        control = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? PadBindings::LeftTrigger
                                                                  : PadBindings::RightTrigger;
    const bool escape = e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE;
    if (control == PadBindings::kNoAction && !escape)
        return e.type == SDL_CONTROLLERAXISMOTION; // a stick or a trigger on its way: not a choice yet
    if (escape || control == PadBindings::B) {
        pad.awaiting = PadBindings::kNoAction;
        pad.refused = false;
        return true;
    }
    pad.refused = !pad.Assign(pad.awaiting, control);
    if (pad.refused)
        return true; // still waiting, for a button that is free
    pad.awaiting = PadBindings::kNoAction;
    pad.Save(SettingsStore::Current());
    return true;
}

void GameWindow::RefreshFocus(Engine& engine) {
    WidgetOrder::Visible(engine, m_widgets);
    m_navigator.Refresh(m_widgets, Layout(), engine.FindComponent<PlayerCar>() != nullptr,
                        m_router.widgets().openDropdown());
}

bool GameWindow::PressCardButton(const SDL_Event& e) {
    const bool press = (e.type == SDL_KEYDOWN && (e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                                                  e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER ||
                                                  e.key.keysym.scancode == SDL_SCANCODE_SPACE)) ||
                       (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_A);
    // As a tap on the card's button, so that a recording holds it like any other tap.
    if (press)
        if (std::optional<ScreenRect> button = AdvertCardView::ShownButton(Layout()))
            Pointer(PointerEvent::Kind::Up, kFocusPointer, button->centreX(), button->centreY());
    return press;
}

double GameWindow::FrameSeconds() {
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (m_lastCounter == 0) {
        m_lastCounter = now;
        m_lastRealFrame = kFirstFrameSeconds;
        return kFirstFrameSeconds;
    }
    m_lastRealFrame =
        static_cast<double>(now - m_lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    m_lastCounter = now;
    return std::clamp(m_lastRealFrame, 0.0, kLongestFrameSeconds);
}

// ---------------------------------------------------------------- drawing

void GameWindow::ApplyPictureSettings() {
    const GameSettings& settings = GameSettings::Current();
    if (settings.fullScreen != m_fullScreen) {
        m_fullScreen = settings.fullScreen;
        SDL_SetWindowFullscreen(m_window, m_fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    const int vsync = m_vsyncAllowed && settings.verticalSync ? 1 : 0;
    if (vsync != m_vsync) {
        m_vsync = vsync;
        // Adaptive sync where there is one: a late frame is shown at once instead of a frame later.
        if (!vsync || SDL_GL_SetSwapInterval(-1) != 0)
            SDL_GL_SetSwapInterval(vsync);
    }
    ApplyQualitySettings(settings);
}

void GameWindow::ApplyQualitySettings(const GameSettings& settings) {
    if (!m_followQuality || !m_renderer ||
        (settings.quality == m_appliedQuality && settings.renderScale == m_appliedRenderScale))
        return;
    m_appliedQuality = settings.quality;
    m_appliedRenderScale = settings.renderScale;
    using Level = RenderQuality::Level;
    const Level level = settings.quality == GameSettings::QualityLow    ? Level::Low
                        : settings.quality == GameSettings::QualityHigh ? Level::High
                                                                        : Level::Medium;
    SetQuality(RenderQuality::Preset(level, settings.renderScale),
               settings.quality == GameSettings::QualityAuto);
}

void GameWindow::FollowQualitySettings(bool follow) {
    m_followQuality = follow;
    m_appliedQuality = -1;
    ApplyQualitySettings(GameSettings::Current());
}

void GameWindow::Render(Engine& engine) {
    SDL_GL_MakeCurrent(m_window, m_glContext);
    ApplyPictureSettings();
    GuiOverlay::SetScreenSize(static_cast<float>(width()), static_cast<float>(height()));
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(m_window, &drawableWidth, &drawableHeight);
    if (drawableWidth <= 0 || drawableHeight <= 0)
        return; // minimised
    if (m_autoQuality) {
        m_autoQuality->Tick(static_cast<double>(SDL_GetPerformanceCounter()) /
                            static_cast<double>(SDL_GetPerformanceFrequency()));
        m_renderer->SetQuality(m_autoQuality->quality());
    }
    // Pictures kept for screenshots are always whole; otherwise fewer pixels may be drawn and
    // stretched to the window, under a HUD drawn sharp at the window's own size.
    float scale = m_keepFrames ? 1.f : std::clamp(m_renderer->quality().renderScale, 0.25f, 1.f);
    int worldWidth = std::max(1, static_cast<int>(static_cast<float>(drawableWidth) * scale));
    int worldHeight = std::max(1, static_cast<int>(static_cast<float>(drawableHeight) * scale));
    bool throughTarget = m_keepFrames || scale < 1;
    if (throughTarget && !m_target->Resize(worldWidth, worldHeight)) {
        Log::Warning("cannot make the frame buffer; nothing is drawn");
        return;
    }
    if (throughTarget)
        m_target->Bind();
    else
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The effects' shake is laid over the view the camera rig chose; the camera itself is left be.
    m_feedback.Advance(engine);
    m_renderer->SetParticles(&m_feedback.particles());
    ViewPose view = m_feedback.Shake(m_renderer->ChooseView(engine));
    m_renderer->Draw(engine, view, worldWidth, worldHeight);
    // The HUD points at targets with the world's own projection (the same aspect at any scale).
    const Matrix4 viewProjection = WorldRenderer::ViewProjection(view, drawableWidth, drawableHeight);
    if (m_keepFrames) {
        DrawHud(engine, viewProjection, drawableWidth, drawableHeight);
        m_target->PresentToWindow(drawableWidth, drawableHeight);
    } else {
        if (throughTarget)
            m_target->PresentToWindow(drawableWidth, drawableHeight);
        DrawHud(engine, viewProjection, drawableWidth, drawableHeight);
    }
    SDL_GL_SwapWindow(m_window);
    NotePresented();
}

// The time between two frames reaching the screen, which the CPU's frame time does not show (a
// driver that queues frames, a compositor, vertical sync).
void GameWindow::NotePresented() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    m_lastPresentInterval = m_lastPresentCounter == 0
                                ? 0
                                : static_cast<double>(now - m_lastPresentCounter) /
                                      static_cast<double>(SDL_GetPerformanceFrequency());
    m_lastPresentCounter = now;
}

void GameWindow::CollectCovers(const HudLayout& layout) {
    m_covers.clear();
    HudExtrasPainter::AddOwnRects(layout, m_extras, m_covers);
    for (const Widget* w : m_widgets) {
        // Texts are see-through between their letters; full-screen images are fades and curtains.
        if (!w->isActiveAndEnabled() || dynamic_cast<const Text*>(w))
            continue;
        if (auto* image = dynamic_cast<const Image*>(w); image && (image->fullScreen || image->color.a <= 0))
            continue;
        m_covers.push_back(layout.RectOf(*w));
    }
}

void GameWindow::DrawHud(Engine& engine, const Matrix4& viewProjection, int drawableWidth,
                         int drawableHeight) {
    if (!m_esHud)
        ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    HudLayout layout = Layout();
    RefreshFocus(engine);
    m_router.widgets().Refresh();
    CollectCovers(layout);
    m_hints.Refresh(static_cast<int>(m_padStyle));
    static const std::string kNoHints;
    // While a menu has the focus its own hints take the line instead.
    const bool menuHints = m_navigator.menuMode() && !Input::touchInUse() && !AdvertCard::showing();
    const std::string& hints = Input::touchInUse() || menuHints ? kNoHints : m_hints.Driving(m_gamepadInUse);
    // The minimap and speedometer lie under the game's widgets, so fades and the pause curtain cover them.
    m_extrasPainter.Draw(list, m_fonts, layout, m_extras, viewProjection, m_covers, hints);
    m_painter.Draw(list, m_fonts, layout, m_widgets, m_router.widgets().openDropdown());
    m_painter.DrawOverlayBoxes(list, m_fonts, layout);
    if (menuHints)
        m_extrasPainter.DrawHints(list, m_fonts, layout, m_extras, m_hints.Menu(m_gamepadInUse));
    const ScreenRect balance = BalanceRect(layout);
    m_feedback.Aim(viewProjection, layout.Screen().width, layout.Screen().height,
                   {balance.centreX(), balance.centreY()});
    m_flightPainter.Draw(list, m_fonts, layout, m_feedback, balance);
    m_extrasPainter.DrawNotice(list, m_fonts, layout, m_extras);
    m_card.Draw(list, m_fonts, layout);
    DrawFocusRing(list, layout);
    ImGui::Render();
    glViewport(0, 0, drawableWidth, drawableHeight);
    if (m_esHud)
        m_esHud->Render(*ImGui::GetDrawData());
    else
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

ScreenRect GameWindow::BalanceRect(const HudLayout& layout) const {
    if (const Widget* label = m_feedback.source() ? m_feedback.source()->BalanceLabel() : nullptr)
        return layout.RectOf(*label);
    const ScreenRect screen = layout.Screen();
    return {screen.right() - layout.Pixels(200), layout.Pixels(20), layout.Pixels(180), layout.Pixels(60)};
}

ControlInput::ScreenTurn GameWindow::DisplayTurn() const {
    using Turn = ControlInput::ScreenTurn;
    switch (SDL_GetDisplayOrientation(SDL_GetWindowDisplayIndex(m_window))) {
    case SDL_ORIENTATION_LANDSCAPE:
        return Turn::Landscape;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
        return Turn::LandscapeFlipped;
    case SDL_ORIENTATION_PORTRAIT:
        return Turn::Portrait;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
        return Turn::PortraitFlipped;
    default:
        // A desktop does not say: a wide window is a phone held sideways.
        return width() > height() ? Turn::Landscape : Turn::Portrait;
    }
}

void GameWindow::DrawFocusRing(ImDrawList& list, const HudLayout& layout) const {
    // A finger needs no ring: it shows for the keyboard and the pad only.
    if (Input::touchInUse())
        return;
    const std::optional<ScreenRect> focus =
        AdvertCard::showing() ? AdvertCardView::ShownButton(layout) : m_navigator.FocusRect();
    if (!focus)
        return;
    // A bright ring just outside the control, thick enough to see across the room.
    const float gap = layout.Pixels(8), thickness = std::max(2.f, layout.Pixels(6));
    list.AddRect(ImVec2(focus->x - gap, focus->y - gap), ImVec2(focus->right() + gap, focus->bottom() + gap),
                 IM_COL32(255, 214, 40, 255), layout.Pixels(14), 0, thickness);
}

// ---------------------------------------------------------------- pictures

void GameWindow::SetQuality(const RenderQuality& quality, bool automatic) {
    m_renderer->SetQuality(quality);
    if (automatic)
        m_autoQuality.emplace(quality);
    else
        m_autoQuality.reset();
}

bool GameWindow::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    SDL_GL_MakeCurrent(m_window, m_glContext);
    return m_target && m_target->ReadPixels(rgba, width, height);
}

bool GameWindow::SaveScreenshot(const std::string& pngPath, std::string* why) const {
    auto failed = [&](const std::string& reason) {
        if (why)
            *why = reason;
        else
            Log::Warning("cannot write the screenshot " + pngPath + " (" + reason + ")");
        return false;
    };
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h))
        return failed("no frame has been drawn yet");
    // Encoded in memory and written here, because the library's own file writing does not check
    // its writes: a full disk would leave a cut-off picture and report success.
    std::string png;
    auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4))
        return failed("the picture cannot be encoded");
    std::FILE* file = std::fopen(pngPath.c_str(), "wb");
    if (!file)
        return failed(std::strerror(errno));
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        return failed(std::strerror(written ? errno : writeError));
    return true;
}

} // namespace kerbside
