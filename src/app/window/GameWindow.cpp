/*
 * Owns the SDL window, its OpenGL context and the Dear ImGui HUD, and carries a frame from input
 * to picture. Open either hands back a window that is fully set up or null with the reason. After
 * that PollEvents feeds the controls and pointers, FrameSeconds measures the time to step the game
 * by, and Render draws the world and then the HUD over it. Input and HUD layout use window units
 * while drawing uses the drawable's pixels, and the two can differ on a high-density display.
 */
#include "app/window/GameWindow.hpp"

#include "app/window/FrameTarget.hpp"
#include "core/AdvertCard.hpp"
#include "core/Engine.hpp"
#include "core/GuiOverlay.hpp"
#include "core/Log.hpp"
#include "core/Widget.hpp"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>

namespace kerbside {
namespace {

constexpr double kFirstFrameSeconds = 1.0 / 60.0;
// RecordingFormat has the same limit for the frames it accepts, so the two must agree or a
// recorded game could be refused.
constexpr double kLongestFrameSeconds = 1.0 / 3.0;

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

GameWindow::GameWindow() = default;

bool GameWindow::ShowsOnScreen(std::string& error) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // A null driver name does not count as invisible, so past this test there is a name to print.
    // An offscreen driver passes only if the hint names that very driver.
    if (!IsInvisibleDriver(driver) || (requested && SDL_strcasecmp(requested, driver) == 0))
        return true;
    error = std::string("no video device (no display; SDL could only draw with its ") + driver + " driver)";
    return false;
}

// Takes down what Init built, in roughly the reverse order. Each step checks its own flag or
// pointer, because Init may have stopped at any point.
GameWindow::~GameWindow() {
    // Deleting OpenGL objects acts on the current context, so this window's context is made
    // current before anything that holds them goes.
    if (m_glContext)
        SDL_GL_MakeCurrent(m_window, m_glContext);
    m_renderer.reset();
    m_target.reset();
    // The backends keep their data in the ImGui context, so both are shut down before it is
    // destroyed.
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
    // On failure the half-built window is destroyed here, and its destructor undoes the steps that
    // had succeeded.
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
    // SDL picks its driver while the video subsystem starts, so this cannot be asked any earlier.
    if (!ShowsOnScreen(error))
        return false;
    // Not fatal: without controllers or sensors there is a line in the log and the window still
    // opens.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
        Log::Line(std::string("no game controllers or sensors: ") + SDL_GetError());

    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    // SDL reads these when it creates the window, so setting them later would not change its pixel
    // format. The profile and version are set again in CreateContext for each kind it tries.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    // A width or height of zero or less becomes 1.
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!m_window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    if (!CreateContext(options.openGlEs, error))
        return false;
    // An interval of -1 asks for adaptive sync, where a late frame is shown at once. If the driver
    // refuses it, plain sync (1) is used; with vsync off the first call is skipped and the
    // interval becomes 0.
    if (!options.vsync || SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

    // Comes after CreateContext, which makes the context current and settles m_openGlEs.
    m_renderer = std::make_unique<WorldRenderer>();
    if (!m_renderer->Init(m_openGlEs, error))
        return false;
    m_target = std::make_unique<FrameTarget>();
    m_keepFrames = options.keepFrames;

    IMGUI_CHECKVERSION();
    m_imgui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files into the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    m_fonts.Load();
    m_imguiSdl = ImGui_ImplSDL2_InitForOpenGL(m_window, m_glContext);
    // The shader version has to match the context that was really obtained, which may not be the
    // kind the options asked for.
    m_imguiGl = ImGui_ImplOpenGL3_Init(m_openGlEs ? "#version 300 es" : "#version 330 core");
    // Both results are kept in members, so the destructor shuts down only a backend that started.
    if (!m_imguiSdl || !m_imguiGl) {
        error = "cannot start the HUD (Dear ImGui backends)";
        return false;
    }
    m_controls.OpenDevices();
    return true;
}

// The preference only sets the order: the other kind is tried when the first fails, and m_openGlEs
// records which one was obtained.
bool GameWindow::CreateContext(bool preferOpenGlEs, std::string& error) {
    const ContextVersion desktop{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
        es{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true};
    const ContextVersion versions[] = {preferOpenGlEs ? es : desktop, preferOpenGlEs ? desktop : es};
    std::string reasons;
    for (const ContextVersion& v : versions) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, v.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, v.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, v.minor);
        m_glContext = SDL_GL_CreateContext(m_window);
        if (m_glContext) {
            m_openGlEs = v.es;
            SDL_GL_MakeCurrent(m_window, m_glContext);
            return true;
        }
        // The error is read right after the failed attempt, since the next one may overwrite it.
        // The message then gives both reasons.
        reasons += std::string(reasons.empty() ? "" : "; ") + SDL_GetError();
    }
    error = "no OpenGL 3.3 or OpenGL ES 3.0 context (" + reasons + ")";
    return false;
}

std::string GameWindow::rendererName() const {
    // glGetString can return null, and a std::string must not be built from that, hence the
    // question marks.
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
    // The controls are opened before the events and applied after the last one, so Apply sees the
    // whole batch of this frame.
    m_controls.BeginFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
    // A card may come up while a finger or the mouse button is held. Without this the press begun
    // on a widget could still finish beneath the card.
    if (AdvertCard::showing())
        m_pointer.CancelAll();
    m_pointer.Refresh();
    m_controls.Apply();
    return !m_closed;
}

void GameWindow::HandleEvent(const SDL_Event& e) {
    // The controls see each event before it is sorted below, those that also act as pointers
    // included.
    m_controls.HandleEvent(e);
    // SDL gives finger positions as fractions of the window, so they are scaled: 0.5 across a
    // window 1280 wide is 640. Mouse positions are in window units already.
    const auto w = static_cast<float>(width()), h = static_cast<float>(height());
    switch (e.type) {
    case SDL_QUIT:
        m_closed = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            m_closed = true;
        // The release may go to another window once the focus is lost, so presses still held are
        // given up.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            m_pointer.CancelAll();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            PointerDown(kMousePointer, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
    case SDL_MOUSEMOTION:
        // Motion is passed on whether or not the button is down; PointerMove sorts out the
        // hovering.
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            PointerMove(kMousePointer, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            PointerUp(kMousePointer, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
    case SDL_FINGERDOWN:
        PointerDown(e.tfinger.fingerId, e.tfinger.x * w, e.tfinger.y * h);
        break;
    case SDL_FINGERMOTION:
        PointerMove(e.tfinger.fingerId, e.tfinger.x * w, e.tfinger.y * h);
        break;
    case SDL_FINGERUP:
        PointerUp(e.tfinger.fingerId, e.tfinger.x * w, e.tfinger.y * h);
        break;
    default:
        break;
    }
}

void GameWindow::PointerDown(std::int64_t id, float x, float y) {
    // While an advert is up it takes every tap (on release, over its buttons).
    if (AdvertCard::showing() || !Engine::HasCurrent())
        return;
    // Gathered anew for the press, as the list from the last drawn frame may name widgets that
    // have since gone.
    m_widgets = Engine::Current().FindComponents<Widget>();
    m_pointer.Down(id, x, y, m_widgets, Layout());
}

void GameWindow::PointerMove(std::int64_t id, float x, float y) {
    // Only a pointer captured by an earlier press is followed, so a mouse merely passing over does
    // nothing.
    if (m_pointer.IsCaptured(id))
        m_pointer.Move(id, x, y, Layout());
}

void GameWindow::PointerUp(std::int64_t id, float x, float y) {
    if (AdvertCard::showing()) {
        // The card gets the release alone; going on from here would hand the same release to the
        // widgets as well.
        m_card.Tap(x, y, Layout());
        return;
    }
    m_pointer.Up(id, x, y, Layout());
}

double GameWindow::FrameSeconds() {
    std::uint64_t now = SDL_GetPerformanceCounter();
    // Zero marks that nothing has been measured yet, so the first call returns a sixtieth of a
    // second in place of the time since the counter's start.
    if (m_lastCounter == 0) {
        m_lastCounter = now;
        m_lastRealFrame = kFirstFrameSeconds;
        return kFirstFrameSeconds;
    }
    // The true time is kept in m_lastRealFrame, and only the returned value is limited: after a
    // stall of 2 seconds the member holds 2.0 and the game steps by a third of a second.
    m_lastRealFrame =
        static_cast<double>(now - m_lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    m_lastCounter = now;
    return std::clamp(m_lastRealFrame, 0.0, kLongestFrameSeconds);
}

// ---------------------------------------------------------------- drawing

void GameWindow::Render(Engine& engine) {
    SDL_GL_MakeCurrent(m_window, m_glContext);
    GuiOverlay::SetScreenSize(static_cast<float>(width()), static_cast<float>(height()));
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(m_window, &drawableWidth, &drawableHeight);
    if (drawableWidth <= 0 || drawableHeight <= 0)
        return; // minimised
    if (m_autoQuality) {
        // Tick gets the running clock in seconds, not the length of the frame. It comes before the
        // scale is read below, so a new quality already counts for this frame.
        m_autoQuality->Tick(static_cast<double>(SDL_GetPerformanceCounter()) /
                            static_cast<double>(SDL_GetPerformanceFrequency()));
        m_renderer->SetQuality(m_autoQuality->quality());
    }
    // Pictures kept for screenshots are always whole; otherwise fewer pixels may be drawn and
    // stretched to the window, under a HUD drawn sharp at the window's own size.
    float scale = m_keepFrames ? 1.f : std::clamp(m_renderer->quality().renderScale, 0.25f, 1.f);
    // A drawable of 1920 by 1080 at a scale of 0.5 gives a world of 960 by 540. The lower bound
    // keeps a tiny window from rounding down to zero pixels.
    int worldWidth = std::max(1, static_cast<int>(static_cast<float>(drawableWidth) * scale));
    int worldHeight = std::max(1, static_cast<int>(static_cast<float>(drawableHeight) * scale));
    // At full scale with no frames to keep, the world goes straight to the window and the extra
    // copy is saved.
    bool throughTarget = m_keepFrames || scale < 1;
    if (throughTarget && !m_target->Resize(worldWidth, worldHeight)) {
        Log::Line("cannot make the frame buffer; nothing is drawn");
        return;
    }
    if (throughTarget)
        m_target->Bind();
    else
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_renderer->Draw(engine, m_renderer->ChooseView(engine), worldWidth, worldHeight);
    // Kept frames get the HUD before they are presented, so that ReadPixels finds it in the
    // target. Otherwise the HUD goes on after the stretching, which would blur it.
    if (m_keepFrames) {
        DrawHud(engine, drawableWidth, drawableHeight);
        m_target->PresentToWindow(drawableWidth, drawableHeight);
    } else {
        if (throughTarget)
            m_target->PresentToWindow(drawableWidth, drawableHeight);
        DrawHud(engine, drawableWidth, drawableHeight);
    }
    SDL_GL_SwapWindow(m_window);
}

void GameWindow::DrawHud(Engine& engine, int drawableWidth, int drawableHeight) {
    // ImGui needs both backends to begin their frame before its own NewFrame, as they supply the
    // display size, time and input it reads.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    HudLayout layout = Layout();
    // The game may have added or destroyed widgets since the last press, so the list is fetched
    // again for drawing. The pointers are refreshed before openDropdown is asked for below.
    m_widgets = engine.FindComponents<Widget>();
    m_pointer.Refresh();
    // The minimap and speedometer lie under the game's widgets, so fades and the pause curtain cover them.
    m_extrasPainter.Draw(list, m_fonts, layout, m_extras);
    // All of these draw into one list, where later shapes cover earlier ones: widgets, then
    // overlay boxes, then the advert card on top of everything.
    m_painter.Draw(list, m_fonts, layout, m_widgets, m_pointer.openDropdown());
    m_painter.DrawOverlayBoxes(list, m_fonts);
    m_card.Draw(list, m_fonts, layout);
    ImGui::Render();
    glViewport(0, 0, drawableWidth, drawableHeight);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// ---------------------------------------------------------------- pictures

void GameWindow::SetQuality(const RenderQuality& quality, bool automatic) {
    m_renderer->SetQuality(quality);
    // In automatic mode the given quality is only the start, and Render replaces it with the
    // tuner's choice on every frame it draws. Without it the quality stays until the next call.
    if (automatic)
        m_autoQuality.emplace(quality);
    else
        m_autoQuality.reset();
}

bool GameWindow::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    SDL_GL_MakeCurrent(m_window, m_glContext);
    // Reads the off-window target, so the whole picture with its HUD is there only when frames are
    // kept. False when there is no target or it has nothing to give.
    return m_target && m_target->ReadPixels(rgba, width, height);
}

bool GameWindow::SaveScreenshot(const std::string& pngPath) const {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        Log::Line("no frame has been drawn yet; no screenshot written to " + pngPath);
        return false;
    }
    // Four bytes a pixel with no padding between rows, hence a stride of w * 4. stb returns 0 on
    // failure.
    if (!stbi_write_png(pngPath.c_str(), w, h, 4, rgba.data(), w * 4)) {
        Log::Line("cannot write the screenshot " + pngPath);
        return false;
    }
    return true;
}

} // namespace kerbside
