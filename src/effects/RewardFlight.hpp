#pragma once

#include <string>

namespace kerbside {

// The coins a delivery earned, as a figure ("+187") that pops up over the car and flies into the
// balance label at the top of the screen, where it ends. Window pixels, y down.
class RewardFlight {
  public:
    struct Point {
        float x = 0, y = 0;
    };

    // It pops up and hangs a moment over the car, then flies.
    static constexpr float kRiseSeconds = 0.4f;
    static constexpr float kFlightSeconds = 0.8f;
    static constexpr float kDuration = kRiseSeconds + kFlightSeconds;
    // How far above its start it rises before it flies, in window pixels per 1080 of height.
    static constexpr float kRise = 70;

    RewardFlight(int reward, Point from);
    void Advance(float seconds);
    bool done() const { return m_age >= kDuration; }
    // Where the figure is now on its way to `to` (the balance label, read each frame, since the
    // window may change size on the way); at the end it is at `to`.
    Point Position(Point to, float windowHeight) const;
    // Its size against the label's own: it swells as it pops up and shrinks into the label.
    float Scale() const;
    float Opacity() const;
    // Whether it has landed in the last moments (the label flashes then).
    float age() const { return m_age; }
    const std::string& text() const { return m_text; }

  private:
    std::string m_text;
    Point m_from;
    float m_age = 0;
};

} // namespace kerbside
