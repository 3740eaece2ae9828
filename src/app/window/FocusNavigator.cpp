/*
 * Lets a keyboard or gamepad work the on-screen controls by moving a focus among them. Refresh
 * picks menu or driving mode, rebuilds the list of candidates from the widgets and keeps, drops or
 * replaces the focus; the event handlers then move and press within that list, so they depend on a
 * recent Refresh. The focus is held apart from the list and looked up in it by address, which is
 * how a control that has vanished loses it. m_shown tells whether the focus can be seen, and a
 * hidden focus neither presses nor moves a slider.
 */
#include "app/window/FocusNavigator.hpp"

#include "core/Button.hpp"
#include "core/Dropdown.hpp"
#include "core/Panels.hpp"
#include "core/Slider.hpp"
#include "services/KeyBindings.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace kerbside {
namespace {

// How much a control off to the side counts against it, against one straight ahead.
constexpr float kSidewaysWeight = 2.f;

// A widget already waiting to be destroyed counts as gone, although its object is still there.
bool Visible(const Widget& w) {
    return w.IsAlive() && !w.isDestroyPending() && w.gameObject().activeInHierarchy() && w.enabled;
}

bool IsPanel(const Widget& w) {
    return Panels::IsPanel(w);
}

// Reading order: by rows from the top, then from the left.
bool ReadsBefore(const ScreenRect& a, const ScreenRect& b) {
    if (std::fabs(a.centreY() - b.centreY()) > 1)
        return a.centreY() < b.centreY();
    return a.centreX() < b.centreX();
}

} // namespace

// Buttons can be focused in both modes, sliders and dropdowns only in menu mode, so Refresh sets
// m_menuMode before it asks. An empty dropdown is refused, since Activate takes a remainder by its
// number of options.
bool FocusNavigator::Focusable(const Widget& w) const {
    if (!Visible(w))
        return false;
    if (auto* button = dynamic_cast<const Button*>(&w))
        return !button->notice && button->CanBePressed();
    if (!m_menuMode)
        return false;
    if (auto* slider = dynamic_cast<const Slider*>(&w))
        return slider->interactable;
    if (auto* dropdown = dynamic_cast<const Dropdown*>(&w))
        return dropdown->interactable && !dropdown->options.empty();
    return false;
}

// Looks at buttons alone and leaves m_menuMode out, because Refresh uses the answer to decide that
// mode. A null entry fails the cast and is passed over.
bool FocusNavigator::AnyFocusable(const std::vector<Widget*>& widgets) const {
    return std::any_of(widgets.begin(), widgets.end(), [](const Widget* w) {
        auto* button = dynamic_cast<const Button*>(w);
        return button && Visible(*button) && !button->notice && button->CanBePressed();
    });
}

void FocusNavigator::Refresh(const std::vector<Widget*>& widgets, const HudLayout& layout, bool driving) {
    const bool panelUp =
        std::any_of(widgets.begin(), widgets.end(), [](const Widget* w) { return w && IsPanel(*w); });
    const bool wasMenu = m_menuMode;
    // A panel brings menu mode even during a drive. Without one it takes both not driving and at
    // least one button that can be pressed.
    m_menuMode = panelUp || (!driving && AnyFocusable(widgets));
    // Only a change of mode touches the visibility here: entering a menu shows the focus and
    // leaving it hides it. Otherwise a focus the player called up during a drive would vanish at
    // the next Refresh.
    if (m_menuMode != wasMenu)
        m_shown = m_menuMode;
    std::vector<ScreenRect> panelsAbove;
    std::vector<Candidate> found;
    Widget* topPanel = nullptr;
    // From the top down: a control lying under a panel drawn over it cannot be seen, nor focused.
    for (size_t i = widgets.size(); i-- > 0;) {
        Widget* w = widgets[i];
        if (!w)
            continue;
        // A panel joins the list only after the controls above it have been tested, so it covers
        // just what comes before it in widgets. With the order A, panel 1, B, panel 2, C, control
        // C is tested against nothing, B against panel 2 and A against both.
        if (IsPanel(*w)) {
            if (!topPanel)
                topPanel = w;
            panelsAbove.push_back(layout.RectOf(*w));
            continue;
        }
        if (!Focusable(*w))
            continue;
        const ScreenRect rect = layout.RectOf(*w);
        // The centre alone decides: a control that sticks out from under a panel is still covered
        // if its middle lies beneath it.
        const bool covered = std::any_of(panelsAbove.begin(), panelsAbove.end(), [&](const ScreenRect& p) {
            return p.Contains(rect.centreX(), rect.centreY());
        });
        if (!covered)
            found.push_back({w, rect, panelsAbove.empty(), false});
    }
    // The controls drawn over the topmost panel and inside it are its own (a dialog's buttons, not
    // the HUD's beside it).
    if (topPanel) {
        const ScreenRect top = layout.RectOf(*topPanel);
        for (Candidate& c : found)
            c.onTopPanel = c.overEveryPanel && top.Contains(c.rect.centreX(), c.rect.centreY());
    }
    // A new topmost panel takes the focus away from whatever had it, so the default below lands on
    // the panel's own controls. When the last panel closes, the focus stays if its control is
    // still a candidate.
    if (topPanel != m_topPanel.get()) {
        m_topPanel = topPanel ? Ref<Widget>(topPanel) : Ref<Widget>();
        if (topPanel)
            m_focused.reset();
    }
    m_candidates = std::move(found);
    std::stable_sort(m_candidates.begin(), m_candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return ReadsBefore(a.rect, b.rect); });
    // This lookup needs the new list, so it comes after the swap and the sort. In a menu a lost
    // focus is replaced at once; during a drive nothing is focused until the player asks for it.
    if (!FindFocused()) {
        m_focused.reset();
        if (m_menuMode)
            FocusDefault();
        else
            m_shown = false;
    }
}

Widget* FocusNavigator::focused() const {
    const Candidate* c = FindFocused();
    return c ? c->widget : nullptr;
}

// The result points into m_candidates and holds only until Refresh replaces the list. Step also
// relies on it to work out an index.
const FocusNavigator::Candidate* FocusNavigator::FindFocused() const {
    Widget* w = m_focused.get();
    if (!w)
        return nullptr;
    for (const Candidate& c : m_candidates)
        if (c.widget == w)
            return &c;
    return nullptr;
}

// Empty while the focus is hidden, even though focused() still names the control.
std::optional<ScreenRect> FocusNavigator::FocusRect() const {
    const Candidate* c = FindFocused();
    if (!c || !m_shown)
        return std::nullopt;
    return c->rect;
}

void FocusNavigator::FocusDefault() {
    // The topmost panel's controls, so a dialog that comes up has the focus at once; among them the
    // screen's main action, else the first.
    const bool anyOverPanels = std::any_of(m_candidates.begin(), m_candidates.end(),
                                           [](const Candidate& c) { return c.overEveryPanel; });
    const bool anyOnTopPanel = std::any_of(m_candidates.begin(), m_candidates.end(),
                                           [](const Candidate& c) { return c.onTopPanel; });
    const Candidate* first = nullptr;
    for (const Candidate& c : m_candidates) {
        // Each filter applies only when some candidate passes it. Whatever is on the top panel is
        // also over every panel, so the two together cannot reject the whole list.
        if ((anyOverPanels && !c.overEveryPanel) || (anyOnTopPanel && !c.onTopPanel))
            continue;
        if (auto* button = dynamic_cast<Button*>(c.widget); button && button->focusFirst) {
            m_focused = Ref<Widget>(c.widget);
            return;
        }
        // The list is in reading order, so the fallback is the first one that passed the filters.
        if (!first)
            first = &c;
    }
    if (first)
        m_focused = Ref<Widget>(first->widget);
}

// With nothing focused, the first push only brings the focus up at its default place and does not
// move on from there.
void FocusNavigator::Move(Direction direction) {
    m_shown = true;
    const Candidate* from = FindFocused();
    if (!from) {
        FocusDefault();
        return;
    }
    const float dx = direction == Direction::Left ? -1.f : direction == Direction::Right ? 1.f : 0.f;
    // Screen y grows downwards, so Up is negative.
    const float dy = direction == Direction::Up ? -1.f : direction == Direction::Down ? 1.f : 0.f;
    // Controls within 45 degrees of the direction come first: a wide slider whose middle lies a
    // little to the left of a button is not what Left means there.
    const Candidate* best = nullptr;
    float bestScore = 0;
    bool bestInCone = false;
    for (const Candidate& c : m_candidates) {
        if (&c == from)
            continue;
        const float ox = c.rect.centreX() - from->rect.centreX();
        const float oy = c.rect.centreY() - from->rect.centreY();
        // The offset is split into a part along the direction and a part across it. Anything less
        // than one unit ahead, and so anything behind, is ruled out.
        const float ahead = ox * dx + oy * dy;
        if (ahead < 1)
            continue;
        const float sideways = std::fabs(ox * dy - oy * dx);
        const bool inCone = sideways <= ahead;
        const float score = ahead + kSidewaysWeight * sideways;
        // Being in the cone outweighs the score. Going right, a control 100 across and 40 down is
        // in the cone with 100 + 2 * 40 = 180; one 30 across and 50 down scores only 30 + 2 * 50 =
        // 130 but lies outside it and loses.
        if (!best || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = &c;
            bestScore = score;
            bestInCone = inCone;
        }
    }
    // At the edge the focus stays where it is.
    if (best)
        m_focused = Ref<Widget>(best->widget);
}

void FocusNavigator::Step(int by) {
    m_shown = true;
    if (m_candidates.empty())
        return;
    const Candidate* from = FindFocused();
    if (!from) {
        FocusDefault();
        return;
    }
    const auto count = static_cast<long>(m_candidates.size());
    const long index = from - m_candidates.data();
    // The remainder of a negative number is negative in C++, hence the added count. With five
    // controls, one step back from index 0 gives (-1 + 5) % 5 = 4, the last one.
    const long next = ((index + by) % count + count) % count;
    m_focused = Ref<Widget>(m_candidates[static_cast<size_t>(next)].widget);
}

// False means that no visible focus is on a slider, and the callers then move the focus instead.
// At the end of its range a slider still answers true, so Left and Right do not leave it.
bool FocusNavigator::NudgeSlider(int sign) {
    auto* slider = dynamic_cast<Slider*>(focused());
    if (!slider || !m_shown)
        return false;
    const float step = (slider->maxValue - slider->minValue) / kSliderSteps;
    slider->Drag(
        std::clamp(slider->value + static_cast<float>(sign) * step, slider->minValue, slider->maxValue));
    return true;
}

bool FocusNavigator::Activate() {
    Widget* w = focused();
    if (!w || !m_shown)
        return false;
    if (auto* button = dynamic_cast<Button*>(w)) {
        // In play the focus goes with the press: the next key drives again.
        if (!m_menuMode)
            m_shown = false;
        const Candidate* at = FindFocused();
        return at ? PressButton(*button, at->rect) : button->Press();
    }
    if (auto* dropdown = dynamic_cast<Dropdown*>(w)) {
        // Steps to the next option and wraps round: with three options, 2 is followed by 0.
        dropdown->Choose((dropdown->value + 1) % static_cast<int>(dropdown->options.size()));
        return true;
    }
    // A focused slider ends up here, as it has nothing to press.
    return false;
}

// Needs no focus, shown or hidden. The search runs against the reading order, so of several cancel
// buttons the last in that order wins, and one covered by a panel is not in the list at all.
bool FocusNavigator::Back() {
    for (auto it = m_candidates.rbegin(); it != m_candidates.rend(); ++it)
        if (auto* button = dynamic_cast<Button*>(it->widget); button && button->cancel)
            return PressButton(*button, it->rect);
    return false;
}

// When m_tap is set, the press goes out as a tap on the button's rectangle and Press is not called
// here. The button may have changed since Refresh, so it is asked again before the tap is reported
// as done.
bool FocusNavigator::PressButton(Button& button, const ScreenRect& rect) {
    if (!m_tap)
        return button.Press();
    if (!button.CanBePressed())
        return false;
    m_tap(rect);
    return true;
}

// The result tells the caller whether the event was used up here.
bool FocusNavigator::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        return HandleKey(e);
    case SDL_CONTROLLERBUTTONDOWN:
        return HandlePadButton(e);
    case SDL_CONTROLLERAXISMOTION:
        return HandlePadAxis(e);
    default:
        return false;
    }
}

// Tab, Enter and the way back work in both modes, the arrows and Space only in menu mode.
bool FocusNavigator::HandleKey(const SDL_Event& e) {
    const SDL_Scancode key = e.key.keysym.scancode;
    if (key == SDL_SCANCODE_TAB) {
        Step((e.key.keysym.mod & KMOD_SHIFT) ? -1 : 1);
        return true;
    }
    // Enter counts as used even when there was nothing to activate.
    if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) {
        Activate();
        return true;
    }
    // A panel's way back uses the key up; otherwise it stays the game's own "Pause" key (pausing
    // the drive, going on from the pause menu, stepping back through the main menu).
    if (key == SDL_SCANCODE_ESCAPE || KeyBindings::Current().ActionOf(key) == KeyBindings::Pause)
        return Back();
    if (!m_menuMode)
        return false;
    switch (key) {
    case SDL_SCANCODE_SPACE:
        Activate();
        return true;
    case SDL_SCANCODE_UP:
        Move(Direction::Up);
        return true;
    case SDL_SCANCODE_DOWN:
        Move(Direction::Down);
        return true;
    case SDL_SCANCODE_LEFT:
        if (!NudgeSlider(-1))
            Move(Direction::Left);
        return true;
    case SDL_SCANCODE_RIGHT:
        if (!NudgeSlider(1))
            Move(Direction::Right);
        return true;
    default:
        return false;
    }
}

bool FocusNavigator::HandlePadButton(const SDL_Event& e) {
    if (!m_menuMode)
        return HandlePadButtonWhileDriving(e);
    switch (e.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        Move(Direction::Up);
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        Move(Direction::Down);
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        if (!NudgeSlider(-1))
            Move(Direction::Left);
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        if (!NudgeSlider(1))
            Move(Direction::Right);
        return true;
    case SDL_CONTROLLER_BUTTON_A:
        Activate();
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        return Back();
    default:
        return false;
    }
}

bool FocusNavigator::HandlePadButtonWhileDriving(const SDL_Event& e) {
    // Left and right on the d-pad steer; up, down and the shoulders step through the HUD's buttons.
    switch (e.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        Step(-1);
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        Step(1);
        return true;
    // Reported as unused even when it pressed a button, unlike A in a menu.
    case SDL_CONTROLLER_BUTTON_A:
        Activate();
        return false;
    case SDL_CONTROLLER_BUTTON_B:
        return Back();
    default:
        return false;
    }
}

bool FocusNavigator::HandlePadAxis(const SDL_Event& e) {
    if (!m_menuMode)
        return false;
    const float v = static_cast<float>(e.caxis.value) / 32767.f;
    const bool horizontal = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!horizontal && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
        return false;
    // Holds the sign of the push already counted on this axis, or 0 once the stick has come back.
    int& held = horizontal ? m_stickX : m_stickY;
    // One step per push: the stick must come back towards the middle before it moves the focus again.
    if (std::fabs(v) < kStickRelease) {
        held = 0;
        return true;
    }
    const int sign = v < 0 ? -1 : 1;
    // A push that is too weak or already counted moves nothing, yet the event is used up. Swinging
    // straight to the other side changes the sign and counts as a new push without passing through
    // the release zone.
    if (std::fabs(v) < kStickPush || held == sign)
        return true;
    held = sign;
    if (horizontal) {
        if (!NudgeSlider(sign))
            Move(sign < 0 ? Direction::Left : Direction::Right);
    } else {
        Move(sign < 0 ? Direction::Up : Direction::Down);
    }
    return true;
}

} // namespace kerbside
