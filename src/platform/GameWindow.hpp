#pragma once

#include "effects/FeedbackEffects.hpp"
#include "hud/AdvertCardView.hpp"
#include "hud/ControlHints.hpp"
#include "hud/FocusNavigator.hpp"
#include "hud/HudExtras.hpp"
#include "hud/HudExtrasPainter.hpp"
#include "hud/HudFonts.hpp"
#include "hud/PointerRouter.hpp"
#include "hud/RewardFlightPainter.hpp"
#include "hud/WidgetPainter.hpp"
#include "hud/WidgetPointer.hpp"
#include "input/ControlInput.hpp"
#include "input/PadGlyphs.hpp"
#include "input/TouchFeed.hpp"
#include "platform/WindowFit.hpp"
#include "platform/WindowOptions.hpp"
#include "render/AutoQuality.hpp"
#include "render/WorldRenderer.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
struct ImGuiContext;
union SDL_Event;
struct ImDrawList;

namespace kerbside {

class Engine;
class FrameTarget;
class HudEsRenderer;
class GameSettings;
class Widget;

// The game's window: an SDL window with an OpenGL 3.3 core context (OpenGL ES 3.0 where that is all
// there is), the world drawn through the active camera, the widgets drawn with Dear ImGui on top,
// and the player's keyboard, controllers, mouse and fingers fed to the game.
//
// Per frame: PollEvents() (before anything else sets input, so an autopilot can still override),
// then the engine's frame with FrameSeconds(), then Render(engine) — also on frames where an advert
// card holds the world still, since the card is drawn (and closed) here.
class GameWindow {
  public:
    static constexpr std::int64_t kMousePointer = -1;
    // The pointer the keyboard's and gamepad's focus taps with.
    static constexpr std::int64_t kFocusPointer = -2;

    // Opens the window; nullptr and a reason when there is no video device or no usable GL.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Handles every waiting event: input axes and buttons, taps on widgets and on the advert card.
    // False once the player has closed the window.
    bool PollEvents();
    // Whether the hints show the gamepad's buttons (a pad was used last) rather than the keys.
    bool gamepadInUse() const { return m_gamepadInUse; }
    PadGlyphs::Style padStyle() const { return m_padStyle; }
    int padCount() const { return m_controls.controllerCount(); }
    const FocusNavigator& navigator() const { return m_navigator; }
    // Whether the player's keys, controllers and pointers drive the game (true) or only closing the
    // window counts, while a replay feeds recorded input through pointers() and Input.
    void SetPlayerInput(bool live) { m_livePlayer = live; }
    // Where the mice and fingers go; after PollEvents() its frameEvents() are this frame's.
    PointerRouter& pointers() { return m_router; }
    // Real time since the previous call, at most a third of a second (a stall, such as dragging the
    // window, must not throw the game forward); the first call gives 1/60 s.
    double FrameSeconds();
    // The real time measured by the last FrameSeconds(), uncapped (for frame-time reports).
    double lastRealFrameSeconds() const { return m_lastRealFrame; }
    // The time since the frame before reached the screen, measured after the swap; 0 for the first.
    double lastPresentIntervalSeconds() const { return m_lastPresentInterval; }
    // Draws the world and the HUD and shows the frame.
    void Render(Engine& engine);
    // Writes the last frame shown as a PNG (the window must have been opened to keep frames); on
    // failure `why` says what went wrong, else it is said in the log.
    bool SaveScreenshot(const std::string& pngPath, std::string* why = nullptr) const;
    // The last frame shown, RGBA rows from the top.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    void SetHudExtras(const HudExtras& extras) { m_extras = extras; }
    // A fixed graphics preset, or (automatic) one that gives way from this preset to hold 60 fps.
    void SetQuality(const RenderQuality& quality, bool automatic);
    const RenderQuality& quality() const { return m_renderer->quality(); }
    // Whether the preset and render scale follow the settings screen (not when the command line
    // chose a preset for the run).
    void FollowQualitySettings(bool follow);

    // Size in window coordinates (what the HUD is laid out on and pointers report).
    int width() const;
    int height() const;
    bool isOpenGlEs() const { return m_openGlEs; }
    // GL errors reported since the window opened (with WindowOptions::countGlErrors).
    int glErrors() const { return m_glErrors; }
    std::string rendererName() const;
    const WorldRenderer::Stats& renderStats() const { return m_renderer->stats(); }
    // The dust, sparks, shake and flying fares laid over the game's picture.
    const FeedbackEffects& feedback() const { return m_feedback; }
    // Where the effects hear of knocks and deliveries (the game runner gives one; none: idle).
    void SetFeedbackSource(FeedbackSource* source) { m_feedback.SetSource(source); }
    const PropRenderer::Stats& propStats() const { return m_renderer->propStats(); }

  private:
    GameWindow();
    bool Init(const WindowOptions& options, std::string& error);
    bool ShowsOnScreen(std::string& error);
    bool CreateContext(bool preferOpenGlEs, bool debug, std::string& error);
    void CountGlErrors();
    void HandleEvent(const SDL_Event& event);
    void Pointer(PointerEvent::Kind kind, std::int64_t id, float x, float y);
    HudLayout Layout() const;
    void FollowInputDevice(const SDL_Event& event);
    void NotePresented();
    WindowFit::Size FirstSize(const WindowOptions& options, WindowFit::Size frame) const;
    void FitFrameOnScreen(const WindowOptions& options);
    void RememberSize(int newWidth, int newHeight);
    static bool TogglesFullScreen(const SDL_Event& e);
    void ToggleFullScreen();
    void CollectCovers(const HudLayout& layout);
    void DrawHud(Engine& engine, const Matrix4& viewProjection, int drawableWidth, int drawableHeight);
    void RefreshFocus(Engine& engine);
    // A key pressed while the settings screen asks for one: bound, refused or (Esc) given up.
    void CatchKey(int scancode);
    // A pad button (or trigger) pressed while the settings screen asks for one; B gives up.
    bool CatchPadControl(const SDL_Event& event);
    // Full screen and vertical sync as the player set them, changed only when they change.
    void ApplyPictureSettings();
    // The preset and render scale of the settings screen, changed only when they change.
    void ApplyQualitySettings(const GameSettings& settings);
    // Enter, Space or A on an advert card press the button it shows.
    bool PressCardButton(const SDL_Event& event);
    void DrawFocusRing(ImDrawList& list, const HudLayout& layout) const;
    // How the display is turned (a desktop's by the window's shape), for the tilt steering.
    ControlInput::ScreenTurn DisplayTurn() const;
    // Where the balance label is (the top right corner in a scene without one).
    ScreenRect BalanceRect(const HudLayout& layout) const;

    SDL_Window* m_window = nullptr;
    void* m_glContext = nullptr;
    ImGuiContext* m_imgui = nullptr;
    bool m_openGlEs = false;
    std::unique_ptr<HudEsRenderer> m_esHud;
    int m_glErrors = 0;
    bool m_videoStarted = false;
    bool m_imguiSdl = false, m_imguiGl = false;
    bool m_closed = false;
    bool m_keepFrames = false;
    std::optional<AutoQuality> m_autoQuality;
    bool m_followQuality = true;
    int m_appliedQuality = -1;
    float m_appliedRenderScale = -1;
    std::unique_ptr<WorldRenderer> m_renderer;
    std::unique_ptr<FrameTarget> m_target;
    HudFonts m_fonts;
    WidgetPainter m_painter;
    HudExtrasPainter m_extrasPainter;
    FeedbackEffects m_feedback;
    RewardFlightPainter m_flightPainter;
    AdvertCardView m_card;
    PointerRouter m_router;
    TouchFeed m_feed;
    bool m_livePlayer = true;
    ControlInput m_controls;
    FocusNavigator m_navigator;
    bool m_fullScreen = false;
    bool m_vsyncAllowed = true;
    int m_vsync = -1;
    HudExtras m_extras;
    std::vector<Widget*> m_widgets;
    std::vector<ScreenRect> m_covers;
    bool m_gamepadInUse = false;
    PadGlyphs::Style m_padStyle = PadGlyphs::Style::Xbox;
    ControlHints m_hints;
    std::uint64_t m_lastCounter = 0;
    std::uint64_t m_lastPresentCounter = 0;
    bool m_fitsScreen = false;
    double m_lastPresentInterval = 0;
    double m_lastRealFrame = 0;
};

} // namespace kerbside
