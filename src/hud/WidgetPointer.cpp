/*
 * Routes pointer events to widgets through a list of captures, each tying a pointer id to a
 * widget, and a list of free ids. Down finds the topmost target and Grab records it; Move then
 * drags, follows or tests that target again, and Up, Cancel and Refresh end a capture through
 * Release. Buttons' `held` flags are worked out from the captures by SyncHeld, which has to run
 * after a capture changes. Captures hold a Ref that is tested before use, since a widget may go
 * while a finger is down. Move and Up do nothing for an id in neither list.
 */
#include "hud/WidgetPointer.hpp"

#include "core/Button.hpp"
#include "core/Dropdown.hpp"
#include "core/Image.hpp"
#include "core/Slider.hpp"
#include "core/Text.hpp"
#include "hud/SliderGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace kerbside {
namespace {

bool IsControl(const Widget& w) {
    return dynamic_cast<const Button*>(&w) || dynamic_cast<const Slider*>(&w) ||
           dynamic_cast<const Dropdown*>(&w);
}

// The control a picture belongs to: the first button, slider or drop-down on its object or above it.
Widget* OwningControl(Widget& picture) {
    // Climbs from the picture's own object to the root, so the nearest control wins when controls
    // are nested.
    for (Transform* t = &picture.transform(); t; t = t->parent())
        for (auto& component : t->gameObject().components())
            if (auto* w = dynamic_cast<Widget*>(component.get()); w && IsControl(*w))
                return w;
    return nullptr;
}

// `enabled` is not asked about: a disabled control still catches the pointer and shields what lies
// below it.
bool Visible(const Widget& w) {
    return w.IsAlive() && !w.isDestroyPending() && w.gameObject().activeInHierarchy();
}

// A slider that can be dragged is taken over its whole knob and at least a thumb tall.
ScreenRect HitArea(const Widget& w, const HudLayout& layout) {
    // A slider that cannot be dragged keeps its plain rectangle, as there is no knob to reach for.
    auto* slider = dynamic_cast<const Slider*>(&w);
    if (slider && slider->interactable)
        return SliderGeometry(layout.RectOf(w), false).HitArea();
    return layout.RectOf(w);
}

// Of the sliders whose thumb-sized areas hold the point, the one whose track lies nearest.
Widget* NearestSlider(float x, float y, Slider& first, const std::vector<Widget*>& widgets,
                      const HudLayout& layout) {
    Widget* nearest = &first;
    // Only the height above or below a track's middle line counts. For tracks at 100 and 140, a
    // tap at 125 is 25 and 15 away and takes the second; on a tie the topmost stays.
    float best = std::fabs(layout.RectOf(first).centreY() - y);
    for (Widget* w : widgets) {
        auto* slider = dynamic_cast<Slider*>(w);
        if (!slider || slider == &first || !slider->interactable || !Visible(*slider) ||
            !HitArea(*slider, layout).Contains(x, y))
            continue;
        const float distance = std::fabs(layout.RectOf(*slider).centreY() - y);
        if (distance < best) {
            best = distance;
            nearest = slider;
        }
    }
    return nearest;
}

// A null widget gives false, so callers can pass a search result straight in.
bool IsPedal(const Widget* w) {
    auto* button = dynamic_cast<const Button*>(w);
    return button && button->followsFinger;
}

} // namespace

Widget* WidgetPointer::TopmostTarget(float x, float y, const std::vector<Widget*>& widgets,
                                     const HudLayout& layout) const {
    // Drawing order backwards, so the widget painted last is asked first.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        Widget* w = *it;
        if (!w || !Visible(*w) || dynamic_cast<Text*>(w))
            continue;
        if (!HitArea(*w, layout).Contains(x, y))
            continue;
        // The point is in the slider's enlarged area but off its track, where neighbouring areas
        // may overlap; a point on the track itself takes that slider directly.
        if (auto* slider = dynamic_cast<Slider*>(w); slider && !layout.RectOf(*w).Contains(x, y))
            return NearestSlider(x, y, *slider, widgets, layout);
        if (auto* image = dynamic_cast<Image*>(w)) {
            if (!image->raycastTarget || !image->enabled)
                continue;
            Widget* control = OwningControl(*image);
            // The control gets the pointer even where its picture reaches beyond the control's own
            // rectangle.
            return control && Visible(*control) ? control : image;
        }
        return w;
    }
    return nullptr;
}

bool WidgetPointer::DownOnOpenList(float x, float y, const HudLayout& layout) {
    Dropdown* open = openDropdown();
    if (!open)
        return false;
    // Closed before the options are searched, so a tap beside them closes the list as well.
    m_openDropdown.reset();
    ScreenRect box = layout.RectOf(*open);
    int count = static_cast<int>(open->options.size());
    for (int i = 0; i < count; ++i)
        if (layout.DropdownOption(box, i, count).Contains(x, y)) {
            open->Choose(i);
            break;
        }
    // Any tap closes the list, and nothing under it is touched.
    return true;
}

bool WidgetPointer::Down(PointerId id, float x, float y, const std::vector<Widget*>& widgets,
                         const HudLayout& layout) {
    // A second Down without an Up between drops the old capture, and its button is not pressed.
    if (IsCaptured(id))
        Cancel(id);
    // Asked before any widget, as the open list is painted over them all.
    if (DownOnOpenList(x, y, layout))
        return true;
    Widget* target = TopmostTarget(x, y, widgets, layout);
    if (!target) {
        m_free.push_back(id);
        return false;
    }
    Grab(id, *target, x, y, layout);
    return true;
}

void WidgetPointer::Grab(PointerId id, Widget& target, float x, float y, const HudLayout& layout) {
    if (auto* dropdown = dynamic_cast<Dropdown*>(&target)) {
        // Opens on the press and makes no capture, so the Up that follows finds nothing to do and
        // the list stays open.
        if (dropdown->interactable && dropdown->isActiveAndEnabled() && !dropdown->options.empty())
            m_openDropdown = Ref<Dropdown>(dropdown);
        return;
    }
    if (auto* slider = dynamic_cast<Slider*>(&target)) {
        if (!slider->interactable || !slider->isActiveAndEnabled())
            return;
        m_captures.push_back({id, Ref<Widget>(&target), true, x, slider->value});
        slider->held = true;
        // Dragged at once: a plain slider jumps to the finger, while one with `dragsFromGrab` has
        // moved by nothing yet and keeps its value.
        DragSlider(*slider, m_captures.back(), x, layout);
        return;
    }
    if (dynamic_cast<Button*>(&target)) {
        // A button that cannot be pressed is captured too; SyncHeld leaves it unheld.
        m_captures.push_back({id, Ref<Widget>(&target), true});
        SyncHeld();
    }
    // Anything else (a blocking picture) just swallows the pointer.
}

void WidgetPointer::Move(PointerId id, float x, float y, const std::vector<Widget*>& widgets,
                         const HudLayout& layout) {
    if (IsFree(id)) {
        FollowFinger(id, x, y, widgets, layout);
        return;
    }
    Capture* capture = Find(id);
    if (!capture || !capture->widget)
        return;
    if (auto* slider = dynamic_cast<Slider*>(capture->widget.get())) {
        DragSlider(*slider, *capture, x, layout);
        return;
    }
    if (IsPedal(capture->widget.get())) {
        FollowFinger(id, x, y, widgets, layout);
        return;
    }
    // The capture stays when the finger leaves an ordinary button, so sliding back on holds it
    // again.
    capture->inside = layout.RectOf(*capture->widget).Contains(x, y);
    SyncHeld();
}

Button* WidgetPointer::PedalAt(float x, float y, const std::vector<Widget*>& widgets,
                               const HudLayout& layout) const {
    Widget* target = TopmostTarget(x, y, widgets, layout);
    // The static_cast is sound because IsPedal accepts only buttons.
    return IsPedal(target) ? static_cast<Button*>(target) : nullptr;
}

void WidgetPointer::FollowFinger(PointerId id, float x, float y, const std::vector<Widget*>& widgets,
                                 const HudLayout& layout) {
    Button* pedal = PedalAt(x, y, widgets, layout);
    Capture* capture = Find(id);
    if (!capture) {
        // A free finger that slides onto a pedal presses it from then on.
        if (!pedal)
            return;
        m_free.erase(std::remove(m_free.begin(), m_free.end(), id), m_free.end());
        m_captures.push_back({id, Ref<Widget>(pedal), true});
    } else if (pedal) {
        // Let go of the pedal it leaves (another finger on it holds it again below).
        if (auto* left = dynamic_cast<Button*>(capture->widget.get()); left && left != pedal)
            left->held = false;
        // Must follow the clearing above: SyncHeld visits captured widgets only and could not
        // reach the old pedal once the capture points elsewhere.
        capture->widget = Ref<Widget>(pedal);
        capture->inside = true;
    } else {
        // Off every pedal: none is held, but the finger keeps following (it may slide back on).
        capture->inside = false;
    }
    SyncHeld();
}

void WidgetPointer::Up(PointerId id, float x, float y, const HudLayout& layout) {
    m_free.erase(std::remove(m_free.begin(), m_free.end(), id), m_free.end());
    Capture* capture = Find(id);
    if (!capture)
        return;
    // Copied because Release erases the capture it comes from.
    Ref<Widget> widget = capture->widget;
    // Let go before Press, so the button's operation runs with this capture already gone.
    Release(id);
    if (!widget)
        return;
    auto* button = dynamic_cast<Button*>(widget.get());
    if (button && layout.RectOf(*button).Contains(x, y))
        button->Press();
}

void WidgetPointer::Cancel(PointerId id) {
    m_free.erase(std::remove(m_free.begin(), m_free.end(), id), m_free.end());
    Release(id);
}

void WidgetPointer::CancelAll() {
    m_free.clear();
    // Each turn erases one capture, as the id comes from the list itself, so the loop ends.
    while (!m_captures.empty())
        Release(m_captures.back().id);
    m_openDropdown.reset();
}

void WidgetPointer::Refresh() {
    // Runs backwards because Release erases: only entries already looked at move down.
    for (size_t i = m_captures.size(); i-- > 0;) {
        Widget* w = m_captures[i].widget.get();
        if (!w || !Visible(*w))
            Release(m_captures[i].id);
    }
    if (Dropdown* open = openDropdown(); open && (!Visible(*open) || !open->interactable))
        m_openDropdown.reset();
}

Dropdown* WidgetPointer::openDropdown() const {
    return m_openDropdown.get();
}

bool WidgetPointer::IsCaptured(PointerId id) const {
    return std::any_of(m_captures.begin(), m_captures.end(), [id](const Capture& c) { return c.id == id; });
}

bool WidgetPointer::IsFree(PointerId id) const {
    return std::find(m_free.begin(), m_free.end(), id) != m_free.end();
}

void WidgetPointer::DragSlider(Slider& slider, const Capture& capture, float x, const HudLayout& layout) {
    const SliderGeometry geometry(layout.RectOf(slider), false);
    const float range = slider.maxValue - slider.minValue;
    if (slider.dragsFromGrab) {
        // A track without travel would divide by zero, so the value is left alone. With a travel
        // of 200 and a range of -1 to 1, a grab at 100 with value 0 dragged to 150 gives 50 / 200
        // * 2 = 0.5.
        const float travel = geometry.travel();
        if (travel > 0)
            slider.Drag(capture.grabValue + (x - capture.grabX) / travel * range);
        return;
    }
    // A share of 0.25 between 10 and 30 gives 15.
    slider.Drag(slider.minValue + geometry.ShareAt(x) * range);
}

bool WidgetPointer::CanBeHeld(const Button& button) {
    return button.interactable && button.isActiveAndEnabled();
}

// The pointer returned lasts only until a capture is added or erased.
WidgetPointer::Capture* WidgetPointer::Find(PointerId id) {
    for (Capture& c : m_captures)
        if (c.id == id)
            return &c;
    return nullptr;
}

void WidgetPointer::Release(PointerId id) {
    auto it =
        std::find_if(m_captures.begin(), m_captures.end(), [id](const Capture& c) { return c.id == id; });
    if (it == m_captures.end())
        return;
    Ref<Widget> widget = it->widget;
    m_captures.erase(it);
    if (auto* slider = dynamic_cast<Slider*>(widget.get())) {
        // Another finger may still have the same slider, which then stays held.
        bool stillHeld = std::any_of(m_captures.begin(), m_captures.end(),
                                     [&](const Capture& c) { return c.widget.get() == slider; });
        slider->held = stillHeld;
    }
    // Cleared here because the erased capture is out of SyncHeld's reach; SyncHeld sets it again
    // if another finger is on the button.
    if (auto* button = dynamic_cast<Button*>(widget.get()))
        button->held = false;
    SyncHeld();
}

void WidgetPointer::SyncHeld() {
    // Clearing comes first, in a pass of its own: with two fingers captured on one button and only
    // one inside, a single pass would let the later capture decide.
    for (Capture& c : m_captures)
        if (auto* button = dynamic_cast<Button*>(c.widget.get()))
            button->held = false;
    for (Capture& c : m_captures)
        if (auto* button = dynamic_cast<Button*>(c.widget.get()); button && c.inside && CanBeHeld(*button))
            button->held = true;
}

} // namespace kerbside
