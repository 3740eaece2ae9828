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
    bool autopilotKeys = false; // `--autopilot keys`: the keyboard player model, on/off keys only
    int trips = -1;             // stop after this many deliveries (autopilot)
    long long frames = -1;      // stop after this many frames
    double seconds = -1;        // stop after this much game time
    std::uint32_t seed = 1;
    bool seedGiven = false;
    std::string store;       // settings store path; empty = the player's default
    std::string preferences; // the player's own preferences; empty = beside --store, or the default
    std::string config;      // operator settings file
    std::string events;      // JSON lines of game events
    std::string report;      // JSON object at exit
    std::string screenshot;  // PNG of the last frame
    std::string trace;       // JSON lines of the car, camera, target and map arrow every 0.1 s
    std::string record;      // the player's input, frame by frame
    std::string replay;      // a recording to play instead of the player
    int camera = -1;         // the car's view to start with (0 chase, 1 orbit, 2 inside); -1 the scene's
    bool qualityGiven = false;
    std::string quality = "medium"; // graphics: low, medium, high, or auto (medium giving way to hold 60 fps)
    std::string assets;             // the game's data folder; empty = the one beside the executable
    bool verbose = false;           // the game's log and debug lines on stderr too
    std::string log;                // the game's log and debug lines appended to this file
    bool help = false;
    bool version = false;
};

// Parses the command line. On a bad argument returns nothing and sets `error` to one clear line.
class CommandLine {
  public:
    static std::optional<RunOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
    // A value as an error line shows it: in single quotes, with quotes, backslashes and control
    // characters escaped, so that the message stays one line whatever was typed.
    static std::string Quoted(const std::string& text);
    // A message with its control characters escaped (a file name may hold a newline).
    static std::string OneLine(const std::string& text);
};

} // namespace kerbside
