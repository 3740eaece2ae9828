#pragma once

#include "core/Ref.hpp"
#include "hud/HudLayout.hpp"

#include <cstdint>
#include <vector>

namespace kerbside {

class Button;
class Dropdown;
class Slider;
class Widget;

// Turns mice and fingers on the screen into what the widgets do: a button runs its operation when a
// pointer that went down on it is let go over it (only if it can be pressed) and is held while a
// pointer is down on it; a pedal (`followsFinger`) is held by whichever pointer is on it now, one
// that slid over from another pedal or from the empty screen beside it too; a slider follows the
// pointer that grabbed it (a steering wheel by how far it moved since it landed); a drop-down
// opens and takes the option tapped. The topmost widget under the pointer gets it, a slider over
// its whole knob and at least a thumb tall; an image that catches the pointer blocks what lies
// below it, unless it belongs to a control (a button's picture), which then gets the pointer.
// Texts never catch it. A pointer that went down on no widget is free: the window turns the view
// with it. Pointers are told apart by id, so several fingers work at once.
class WidgetPointer {
  public:
    using PointerId = std::int64_t;

    // `widgets` are the visible ones in drawing order (the last is on top). Returns whether a widget
    // took the pointer.
    bool Down(PointerId id, float x, float y, const std::vector<Widget*>& widgets, const HudLayout& layout);
    // `widgets` as for Down: a free pointer or one on a pedal may slide onto a pedal.
    void Move(PointerId id, float x, float y, const std::vector<Widget*>& widgets, const HudLayout& layout);
    void Up(PointerId id, float x, float y, const HudLayout& layout);
    // The pointer left without a release over anything (the window lost it, an advert came up).
    void Cancel(PointerId id);
    void CancelAll();
    // Lets go of widgets that were hidden or destroyed while held.
    void Refresh();

    // The drop-down whose list is open, or nullptr.
    Dropdown* openDropdown() const;
    bool IsCaptured(PointerId id) const;
    // Down on no widget, and not on a pedal since.
    bool IsFree(PointerId id) const;

  private:
    struct Capture {
        PointerId id;
        Ref<Widget> widget;
        bool inside = true;
        // Where a slider was taken, and its value then (a wheel moves by the drag from there).
        float grabX = 0, grabValue = 0;
    };

    Widget* TopmostTarget(float x, float y, const std::vector<Widget*>& widgets,
                          const HudLayout& layout) const;
    bool DownOnOpenList(float x, float y, const HudLayout& layout);
    void Grab(PointerId id, Widget& target, float x, float y, const HudLayout& layout);
    // The pedal under the pointer, if any.
    Button* PedalAt(float x, float y, const std::vector<Widget*>& widgets, const HudLayout& layout) const;
    void FollowFinger(PointerId id, float x, float y, const std::vector<Widget*>& widgets,
                      const HudLayout& layout);
    static void DragSlider(Slider& slider, const Capture& capture, float x, const HudLayout& layout);
    static bool CanBeHeld(const Button& button);
    Capture* Find(PointerId id);
    void Release(PointerId id);
    void SyncHeld();

    std::vector<Capture> m_captures;
    std::vector<PointerId> m_free;
    Ref<Dropdown> m_openDropdown;
};

} // namespace kerbside
