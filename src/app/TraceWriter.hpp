#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/Vector3.hpp"
#include "hud/HudReadout.hpp"

namespace kerbside {

// One moment of play as the trace records it.
struct TraceSample {
    struct Car {
        Vector3 position;
        float heading = 0;  // degrees, 0 faces +z, 90 faces +x
        float speedKmh = 0; // negative in reverse
        float steer = 0;    // -1..1 of the lock
    };
    std::optional<Car> car;
    Vector3 camera;
    std::optional<Vector3> target;
    std::optional<float> minimapArrow; // degrees clockwise from up, as drawn
    // What the city's HUD shows over the street, as it shows it; empty without that HUD.
    std::optional<HudReadout> hud;
    double stuckSeconds = 0; // throttle held and going nowhere; 0 while the car moves
};

// Writes the trace of a run: one JSON line per 0.1 s of game time, so a hand-played run can be
// checked afterwards (does the arrow turn with the car, does the camera stay out of walls).
class TraceWriter {
  public:
    static constexpr double kInterval = 0.1;

    bool Open(const std::string& path);
    bool isOpen() const { return m_file.is_open(); }
    // Whether a line is due at this game time (the first at once, then every 0.1 s).
    bool Due(double gameSeconds) const { return isOpen() && gameSeconds + 1e-9 >= m_next; }
    void Write(double gameSeconds, const TraceSample& sample);
    // Closes the file; false when any line could not be written (a full disk), which is said on
    // stderr the moment it happens.
    bool Close();
    static std::string Line(double gameSeconds, const TraceSample& sample);

  private:
    void Failed();

    std::ofstream m_file;
    std::string m_path;
    double m_next = 0;
    bool m_failed = false;
};

} // namespace kerbside
