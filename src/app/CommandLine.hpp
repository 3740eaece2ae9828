#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kerbside {

// What a run of the executable was asked to do.
struct RunOptions {
    int scene = 0;
    bool sceneGiven = false;
    bool headless = false;
    bool autopilot = false;
    int trips = -1;          // stop after this many deliveries (autopilot)
    long long frames = -1;   // stop after this many frames
    double seconds = -1;     // stop after this much game time
    std::uint32_t seed = 1;
    bool seedGiven = false;
    std::string store;       // settings store path; empty = the player's default
    std::string config;      // operator settings file
    std::string events;      // JSON lines of game events
    std::string report;      // JSON object at exit
    std::string screenshot;  // PNG of the last frame
    int camera = -1;         // the car's view to start with (0 chase, 1 orbit, 2 inside); -1 the scene's
    std::string quality = "medium"; // graphics: low, medium, high, or auto (medium giving way to hold 60 fps)
    bool help = false;
};

// Parses the command line. On a bad argument returns nothing and sets `error` to one clear line.
class CommandLine {
public:
    static std::optional<RunOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

} // namespace kerbside
