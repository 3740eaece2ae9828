#pragma once

#include <string>
#include <vector>

namespace kerbside {

// A developer's way to play by touch on a machine without a touch screen: lines read from a file
// or a named pipe become finger and accelerometer events in the window's own event queue, exactly
// as a phone would send them. Window pixels, one command a line:
//   down ID X Y      a finger lands
//   move ID X Y      it moves
//   up ID            it lifts (where it last was)
//   tilt X Y Z       an accelerometer reading in m/s², in the device's upright frame as SDL gives it
//   wait S           the lines after it wait S seconds of real time
// Empty lines and lines starting with # are skipped; a line that is none of these is said once
// in the log and skipped. Lines are taken as they arrive, so a script can write to a pipe while
// the game runs (KERBSIDE_TOUCH_FEED names it).
class TouchFeed {
  public:
    static constexpr const char* kEnvironmentVariable = "KERBSIDE_TOUCH_FEED";

    TouchFeed() = default;
    ~TouchFeed();
    TouchFeed(const TouchFeed&) = delete;
    TouchFeed& operator=(const TouchFeed&) = delete;

    // Opens the file or pipe; false (and a line in the log) when it cannot be read.
    bool Open(const std::string& path);
    bool isOpen() const { return m_fd >= 0; }
    // Pushes the events of every line that has arrived and is due, for a window of this size.
    void Pump(int windowWidth, int windowHeight, double nowSeconds);
    // Pushes the events of one line; false when it is not a command. A wait sets `waitSeconds`.
    bool PushLine(const std::string& line, int windowWidth, int windowHeight, double& waitSeconds);

  private:
    struct Finger {
        long long id;
        float x, y;
    };
    Finger& FingerOf(long long id);

    int m_fd = -1;
    std::vector<Finger> m_fingers;
    std::string m_pending;
    double m_resumeAt = 0;
};

} // namespace kerbside
