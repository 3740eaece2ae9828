#pragma once

#include "core/Panels.hpp"
#include "core/Ref.hpp"
#include "hud/HudLayout.hpp"

#include <functional>
#include <optional>
#include <vector>

union SDL_Event;

namespace kerbside {

class Button;
class Dropdown;
class Widget;

// Drives the widgets with the keyboard and gamepads: a focus moves to the nearest control in the
// pressed direction (arrows, the d-pad, the left stick; Tab and Shift+Tab step through them in
// reading order), Enter, Space or A presses it. Esc, the pause key or B press the panel's way back
// (a button marked `cancel`: "Понятно", "Закрыть", "Нет", "Назад"); when there is none they are
// left to the game's "Pause" (pausing the drive, going on from the pause menu, stepping back
// through the main menu). A focused slider takes left and right as a change of value; a focused
// drop-down opens on Enter or A, up and down then go through its options, Enter or A chooses one
// and the way back closes it as it was.
//
// Menus and driving share the arrows, so there are two modes. Menu mode, while a panel is up (a
// picture that catches the pointer and covers a fifth of the screen: the pause curtain, the shop,
// the information, the purchase question, the end of a run, the settings) or when nothing is
// driven and there is a button to press (the main menu): the focus is always shown and starts on
// the topmost panel; only controls that no panel covers can have it (a dialog's, the pause menu's
// beside the shop); arrows, Space, A, the d-pad and the stick belong to the focus. Play mode, while
// a car is driven with no panel up: arrows, Space, A, the stick and the d-pad's left and right
// drive; Tab, the d-pad's up and down or the shoulder buttons show a focus on the HUD's buttons
// (taking a trip, a district's offer), Enter presses it, and so does A once a focus is shown (A is
// also the handbrake, harmless on a button press). A trip on offer takes the focus as it comes, and
// with no focus shown Enter or A take it: the screen's main action needs no Tab first.
class FocusNavigator {
  public:
    enum class Direction { Up, Down, Left, Right };
    static constexpr float kPanelShareOfScreen = Panels::kShareOfScreen;
    static constexpr float kStickPush = 0.5f;
    static constexpr float kStickRelease = 0.3f;
    static constexpr int kSliderSteps = 10;

    // How a button is pressed: the window taps its centre, so that a recording holds the press like
    // any other tap. Without one the button is pressed directly.
    void SetTap(std::function<void(const ScreenRect&)> tap) { m_tap = std::move(tap); }

    // Takes this frame's widgets (drawing order, the last on top), whether a car is being driven and
    // the drop-down whose list the pointer opened (the window's; without a tap the focus keeps its own).
    void Refresh(const std::vector<Widget*>& widgets, const HudLayout& layout, bool driving,
                 Dropdown* openList = nullptr);
    // Returns whether the event was used up by the focus (it then must not drive the car).
    bool HandleEvent(const SDL_Event& event);

    void Move(Direction direction);
    void Step(int by);
    // Presses, steps or chooses the focused control; returns whether anything ran.
    bool Activate();
    // Presses the topmost way back; returns whether there was one.
    bool Back();

    bool menuMode() const { return m_menuMode; }
    // A panel or an advert card is up (nothing drives the car meanwhile).
    bool panelUp() const { return m_panelUp; }
    // The drop-down whose list is open, if any.
    Dropdown* openList() const { return m_list.get(); }
    Widget* focused() const;
    // Where to draw the focus ring, when one is shown.
    std::optional<ScreenRect> FocusRect() const;

  private:
    struct Candidate {
        Widget* widget;
        ScreenRect rect;
        bool overEveryPanel;
        // On the topmost panel itself (its own buttons), not merely beside it.
        bool onTopPanel;
    };

    bool HandleKey(const SDL_Event& event);
    // Keys and buttons while a drop-down's list is open: all of them are the list's.
    bool HandleListEvent(const SDL_Event& event);
    bool HandlePadButton(const SDL_Event& event);
    bool HandlePadButtonWhileDriving(const SDL_Event& event);
    bool HandlePadAxis(const SDL_Event& event);
    bool Focusable(const Widget& widget) const;
    bool AnyFocusable(const std::vector<Widget*>& widgets) const;
    const Candidate* FindFocused() const;
    void FocusDefault();
    bool NudgeSlider(int sign);
    bool PressButton(Button& button, const ScreenRect& rect);
    // The HUD's main action (the trip on offer), when no focus is shown in play.
    bool PressMainAction();
    void FollowMainAction(const std::vector<Candidate>& before);
    void SortReadingOrder(std::vector<Candidate>& found);
    static bool SameCandidates(const std::vector<Candidate>& a, const std::vector<Candidate>& b);
    bool OpenList(Dropdown& dropdown, const ScreenRect& rect);
    bool ChooseInList();
    void CloseList();
    void MoveInList(int by);
    ScreenRect ListRow(int row) const;

    std::vector<Candidate> m_candidates;
    std::vector<Candidate> m_found;
    std::vector<ScreenRect> m_panelsAbove;
    std::vector<Candidate> m_lastUnsorted, m_lastSorted;
    Ref<Widget> m_focused;
    // The topmost panel of the last frame: when another comes up, the focus goes onto it.
    Ref<Widget> m_topPanel;
    bool m_menuMode = false;
    bool m_panelUp = false;
    bool m_shown = false;
    Ref<Dropdown> m_list;
    ScreenRect m_listBox;
    int m_listRow = 0;
    HudLayout m_layout{1920, 1080};
    int m_stickX = 0, m_stickY = 0;
    std::function<void(const ScreenRect&)> m_tap;
};

} // namespace kerbside
