#pragma once

#include "app/window/WidgetPointer.hpp"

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
class PointerRouter {
  public:
    void BeginFrame();
    void Handle(const PointerEvent& event);
    void EndFrame();

    // The events of this frame that reached a widget or the card (moves of a free pointer do not).
    const std::vector<PointerEvent>& frameEvents() const { return m_frameEvents; }
    WidgetPointer& widgets() { return m_pointer; }

  private:
    WidgetPointer m_pointer;
    std::vector<PointerEvent> m_frameEvents;
};

} // namespace kerbside
