#pragma once

#include "hud/WidgetPointer.hpp"

#include <cstdint>
#include <vector>

namespace kerbside {

// One thing a mouse or a finger did on the screen, in window pixels, with the window size the HUD
// was laid out on at that moment.
struct PointerEvent {
    enum class Kind { Down, Move, Up, CancelAll };
    Kind kind = Kind::Down;
    std::int64_t id = 0;
    float x = 0, y = 0;
    float screenWidth = 0, screenHeight = 0;

    bool operator==(const PointerEvent&) const = default;
};

// Sends pointers to the advert card while one is up and to the widgets otherwise. It needs no
// window, so a recorded game replays through the very same path. Each frame: BeginFrame(), the
// frame's events, EndFrame(); the events that could change anything are kept for a recording.
// The card's buttons press when a pointer goes down and up on them; a release with no press
// before it is the keyboard's or the pad's press of the button it names.
class PointerRouter {
  public:
    void BeginFrame();
    void Handle(const PointerEvent& event);
    void EndFrame();

    // The events of this frame that reached a widget or the card, and the moves of free pointers
    // (they may slide onto a pedal).
    const std::vector<PointerEvent>& frameEvents() const { return m_frameEvents; }
    // Down now on no widget (the window turns the view with such a finger).
    bool IsFree(std::int64_t id) const { return m_pointer.IsFree(id); }
    WidgetPointer& widgets() { return m_pointer; }

  private:
    struct DownAt {
        std::int64_t id;
        float x, y;
    };
    void ForgetDown(std::int64_t id);

    WidgetPointer m_pointer;
    std::vector<DownAt> m_downs;
    std::vector<PointerEvent> m_frameEvents;
};

} // namespace kerbside
