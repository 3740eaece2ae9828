#include "hud/FocusNavigator.hpp"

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

bool Visible(const Widget& w) {
    return w.IsAlive() && !w.isDestroyPending() && w.gameObject().activeInHierarchy() && w.enabled;
}

bool IsPanel(const Widget& w) {
    return Panels::IsPanel(w);
}

bool IsMainAction(const Widget* w) {
    auto* button = dynamic_cast<const Button*>(w);
    return button && button->focusFirst;
}

// How far apart two rectangles lie across the direction of a move (0 when they overlap there): a
// control straight below another, however wide either is, is what Down means.
float Across(const ScreenRect& a, const ScreenRect& b, bool vertical) {
    if (vertical)
        return std::max({0.f, a.x - b.right(), b.x - a.right()});
    return std::max({0.f, a.y - b.bottom(), b.y - a.bottom()});
}

// Reading order: by rows from the top, then from the left.
bool ReadsBefore(const ScreenRect& a, const ScreenRect& b) {
    if (std::fabs(a.centreY() - b.centreY()) > 1)
        return a.centreY() < b.centreY();
    return a.centreX() < b.centreX();
}

} // namespace

bool FocusNavigator::SameCandidates(const std::vector<Candidate>& a, const std::vector<Candidate>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Candidate& x, const Candidate& y) {
        return x.widget == y.widget && x.rect.x == y.rect.x && x.rect.y == y.rect.y &&
               x.rect.width == y.rect.width && x.rect.height == y.rect.height &&
               x.overEveryPanel == y.overEveryPanel && x.onTopPanel == y.onTopPanel;
    });
}

// The same controls where they were last time read in the order found then: sorting them again
// (which takes a scratch list) would give that order once more.
void FocusNavigator::SortReadingOrder(std::vector<Candidate>& found) {
    if (SameCandidates(found, m_lastUnsorted)) {
        found = m_lastSorted;
        return;
    }
    m_lastUnsorted = found;
    // An insertion sort: stable like std::stable_sort, without its scratch buffer, and quick for the
    // few controls of a screen.
    for (size_t i = 1; i < found.size(); ++i)
        for (size_t j = i; j > 0 && ReadsBefore(found[j].rect, found[j - 1].rect); --j)
            std::swap(found[j], found[j - 1]);
    m_lastSorted = found;
}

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

bool FocusNavigator::AnyFocusable(const std::vector<Widget*>& widgets) const {
    return std::any_of(widgets.begin(), widgets.end(), [](const Widget* w) {
        auto* button = dynamic_cast<const Button*>(w);
        return button && Visible(*button) && !button->notice && button->CanBePressed();
    });
}

void FocusNavigator::Refresh(const std::vector<Widget*>& widgets, const HudLayout& layout, bool driving,
                             Dropdown* openList) {
    m_layout = layout;
    m_panelUp = Panels::AnyUp(widgets);
    const bool panelUp =
        std::any_of(widgets.begin(), widgets.end(), [](const Widget* w) { return w && IsPanel(*w); });
    const bool wasMenu = m_menuMode;
    m_menuMode = panelUp || (!driving && AnyFocusable(widgets));
    if (m_menuMode != wasMenu)
        m_shown = m_menuMode;
    // Kept between frames: the lists keep their room.
    std::vector<ScreenRect>& panelsAbove = m_panelsAbove;
    std::vector<Candidate>& found = m_found;
    panelsAbove.clear();
    found.clear();
    Widget* topPanel = nullptr;
    // From the top down: a control lying under a panel drawn over it cannot be seen, nor focused.
    for (size_t i = widgets.size(); i-- > 0;) {
        Widget* w = widgets[i];
        if (!w)
            continue;
        if (IsPanel(*w)) {
            if (!topPanel)
                topPanel = w;
            panelsAbove.push_back(layout.RectOf(*w));
            continue;
        }
        if (!Focusable(*w))
            continue;
        const ScreenRect rect = layout.RectOf(*w);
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
    if (topPanel != m_topPanel.get()) {
        m_topPanel = topPanel ? Ref<Widget>(topPanel) : Ref<Widget>();
        if (topPanel)
            m_focused.reset();
    }
    SortReadingOrder(found);
    std::swap(m_candidates, found);
    if (!m_menuMode)
        FollowMainAction(found);
    if (m_tap)
        m_list = openList ? Ref<Dropdown>(openList) : Ref<Dropdown>();
    if (Dropdown* list = m_list.get(); list && (!Focusable(*list) || list->options.empty()))
        m_list.reset();
    if (Dropdown* list = m_list.get())
        m_listBox = layout.RectOf(*list);
    if (!FindFocused()) {
        m_focused.reset();
        m_shown = m_shown && m_menuMode;
        // In play the focus waits, unseen, on the main action (the trip on offer).
        FocusDefault();
        if (!m_menuMode && !IsMainAction(focused()))
            m_focused.reset();
    }
}

void FocusNavigator::FollowMainAction(const std::vector<Candidate>& before) {
    // A trip that comes on offer while driving takes the focus from whatever had it (the shop's "+"
    // after a delivery), so that the next Tab and Enter take the trip.
    for (const Candidate& c : m_candidates) {
        if (!IsMainAction(c.widget))
            continue;
        const bool wasThere = std::any_of(before.begin(), before.end(),
                                          [&](const Candidate& b) { return b.widget == c.widget; });
        if (!wasThere)
            m_focused = Ref<Widget>(c.widget);
    }
}

bool FocusNavigator::PressMainAction() {
    for (const Candidate& c : m_candidates)
        if (IsMainAction(c.widget)) {
            m_focused = Ref<Widget>(c.widget);
            return PressButton(*static_cast<Button*>(c.widget), c.rect);
        }
    return false;
}

Widget* FocusNavigator::focused() const {
    const Candidate* c = FindFocused();
    return c ? c->widget : nullptr;
}

const FocusNavigator::Candidate* FocusNavigator::FindFocused() const {
    Widget* w = m_focused.get();
    if (!w)
        return nullptr;
    for (const Candidate& c : m_candidates)
        if (c.widget == w)
            return &c;
    return nullptr;
}

std::optional<ScreenRect> FocusNavigator::FocusRect() const {
    if (m_list && m_shown)
        return ListRow(m_listRow);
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
        if ((anyOverPanels && !c.overEveryPanel) || (anyOnTopPanel && !c.onTopPanel))
            continue;
        if (auto* button = dynamic_cast<Button*>(c.widget); button && button->focusFirst) {
            m_focused = Ref<Widget>(c.widget);
            return;
        }
        if (!first)
            first = &c;
    }
    if (first)
        m_focused = Ref<Widget>(first->widget);
}

void FocusNavigator::Move(Direction direction) {
    m_shown = true;
    const Candidate* from = FindFocused();
    if (!from) {
        FocusDefault();
        return;
    }
    const float dx = direction == Direction::Left ? -1.f : direction == Direction::Right ? 1.f : 0.f;
    const float dy = direction == Direction::Up ? -1.f : direction == Direction::Down ? 1.f : 0.f;
    // Controls lying straight that way (overlapping across the move) come first, then those within
    // 45 degrees of the direction: a wide slider whose middle lies a little to the left of a button
    // is not what Left means there, and a centred button between two columns is what Down means.
    const bool vertical = dy != 0;
    const Candidate* best = nullptr;
    float bestScore = 0;
    int bestRank = 0;
    for (const Candidate& c : m_candidates) {
        if (&c == from)
            continue;
        const float ox = c.rect.centreX() - from->rect.centreX();
        const float oy = c.rect.centreY() - from->rect.centreY();
        const float ahead = ox * dx + oy * dy;
        if (ahead < 1)
            continue;
        const float sideways = std::fabs(ox * dy - oy * dx);
        const int rank = Across(c.rect, from->rect, vertical) <= 0 ? 2 : sideways <= ahead ? 1 : 0;
        // Among controls straight that way the nearest wins, however far their middles lie apart.
        const float score = rank == 2 ? ahead + sideways * 1e-3f : ahead + kSidewaysWeight * sideways;
        if (!best || rank > bestRank || (rank == bestRank && score < bestScore)) {
            best = &c;
            bestScore = score;
            bestRank = rank;
        }
    }
    // At the edge the focus stays where it is.
    if (best)
        m_focused = Ref<Widget>(best->widget);
}

void FocusNavigator::Step(int by) {
    const bool wasShown = m_shown;
    m_shown = true;
    if (m_candidates.empty())
        return;
    const Candidate* from = FindFocused();
    // In play the first Tab lands on the main action (the trip on offer), wherever the last one was.
    if (!from || (!wasShown && !m_menuMode)) {
        FocusDefault();
        return;
    }
    const auto count = static_cast<long>(m_candidates.size());
    const long index = from - m_candidates.data();
    const long next = ((index + by) % count + count) % count;
    m_focused = Ref<Widget>(m_candidates[static_cast<size_t>(next)].widget);
}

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
        const Candidate* at = FindFocused();
        return at && OpenList(*dropdown, at->rect);
    }
    return false;
}

bool FocusNavigator::OpenList(Dropdown& dropdown, const ScreenRect& rect) {
    m_listRow = std::clamp(dropdown.value, 0, static_cast<int>(dropdown.options.size()) - 1);
    m_listBox = rect;
    // Opened like a tap on it, so that the list drawn and a recording hold it as they would a tap.
    if (m_tap)
        m_tap(rect);
    m_list = Ref<Dropdown>(&dropdown);
    return true;
}

ScreenRect FocusNavigator::ListRow(int row) const {
    const Dropdown* list = m_list.get();
    const int count = list ? static_cast<int>(list->options.size()) : 1;
    return m_layout.DropdownOption(m_listBox, row, count);
}

void FocusNavigator::MoveInList(int by) {
    const int count = static_cast<int>(m_list->options.size());
    m_listRow = std::clamp(m_listRow + by, 0, count - 1);
}

bool FocusNavigator::ChooseInList() {
    Dropdown* list = m_list.get();
    const ScreenRect row = ListRow(m_listRow);
    m_list.reset();
    if (m_tap)
        m_tap(row);
    else
        list->Choose(m_listRow);
    return true;
}

void FocusNavigator::CloseList() {
    // A tap on the drop-down's own box closes its list and chooses nothing.
    if (m_tap)
        m_tap(m_listBox);
    m_list.reset();
}

bool FocusNavigator::Back() {
    for (auto it = m_candidates.rbegin(); it != m_candidates.rend(); ++it)
        if (auto* button = dynamic_cast<Button*>(it->widget); button && button->cancel)
            return PressButton(*button, it->rect);
    return false;
}

bool FocusNavigator::PressButton(Button& button, const ScreenRect& rect) {
    if (!m_tap)
        return button.Press();
    if (!button.CanBePressed())
        return false;
    m_tap(rect);
    return true;
}

bool FocusNavigator::HandleListEvent(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) {
        const SDL_Scancode key = e.key.keysym.scancode;
        if (key == SDL_SCANCODE_UP || key == SDL_SCANCODE_DOWN)
            MoveInList(key == SDL_SCANCODE_UP ? -1 : 1);
        else if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER || key == SDL_SCANCODE_SPACE)
            ChooseInList();
        else if (key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_TAB ||
                 KeyBindings::Current().ActionOf(key) == KeyBindings::Pause)
            CloseList();
        return true;
    }
    if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            MoveInList(e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_UP ? -1 : 1);
            break;
        case SDL_CONTROLLER_BUTTON_A:
            ChooseInList();
            break;
        case SDL_CONTROLLER_BUTTON_B:
            CloseList();
            break;
        default:
            break;
        }
        return true;
    }
    if (e.type == SDL_CONTROLLERAXISMOTION && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        const float v = static_cast<float>(e.caxis.value) / 32767.f;
        if (std::fabs(v) < kStickRelease) {
            m_stickY = 0;
        } else if (std::fabs(v) >= kStickPush && m_stickY != (v < 0 ? -1 : 1)) {
            m_stickY = v < 0 ? -1 : 1;
            MoveInList(m_stickY);
        }
        return true;
    }
    return e.type == SDL_CONTROLLERAXISMOTION && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
}

bool FocusNavigator::HandleEvent(const SDL_Event& e) {
    if (m_list && m_shown)
        return HandleListEvent(e);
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

bool FocusNavigator::HandleKey(const SDL_Event& e) {
    const SDL_Scancode key = e.key.keysym.scancode;
    if (key == SDL_SCANCODE_TAB) {
        Step((e.key.keysym.mod & KMOD_SHIFT) ? -1 : 1);
        return true;
    }
    if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) {
        if (!m_menuMode && !m_shown)
            PressMainAction();
        else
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
    case SDL_CONTROLLER_BUTTON_A:
        // Also the handbrake, so the car still gets it.
        if (!m_shown)
            PressMainAction();
        else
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
    int& held = horizontal ? m_stickX : m_stickY;
    // One step per push: the stick must come back towards the middle before it moves the focus again.
    if (std::fabs(v) < kStickRelease) {
        held = 0;
        return true;
    }
    const int sign = v < 0 ? -1 : 1;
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
