#include "app/CommandLine.hpp"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

namespace kerbside {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseSeconds(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out) && out >= 0;
    } catch (...) {
        return false;
    }
}

// A recording holds only what the player did and starts where it was made, so it plays on its own.
bool CheckReplayCombination(const RunOptions& o, std::string& error) {
    if (o.autopilot && !(o.replay.empty() && o.record.empty())) {
        error = std::string("kerbside: ") + (o.replay.empty() ? "--record" : "--replay") +
                " is for a player's input and cannot be used with --autopilot";
        return false;
    }
    if (o.replay.empty())
        return true;
    const std::pair<bool, const char*> fromRecording[] = {{o.sceneGiven, "--scene"},
                                                          {o.seedGiven, "--seed"},
                                                          {o.camera >= 0, "--camera"},
                                                          {!o.store.empty(), "--store"},
                                                          {!o.config.empty(), "--config"}};
    for (const auto& [given, name] : fromRecording)
        if (given) {
            error = std::string("kerbside: ") + name + " cannot be used with --replay (the recording sets it)";
            return false;
        }
    return true;
}

} // namespace

std::string CommandLine::Usage() {
    return "usage: kerbside [--scene N] [--headless] [--autopilot] [--trips K] [--frames N] [--seconds S]\n"
           "                [--seed N] [--store PATH] [--config PATH] [--events FILE] [--report FILE]\n"
           "                [--screenshot FILE] [--camera N] [--record FILE] [--replay FILE]\n";
}

std::optional<RunOptions> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    RunOptions o;
    using Setter = std::function<bool(const std::string&)>;
    const std::map<std::string, Setter> valued = {
        {"--scene", [&](const std::string& v) { return o.sceneGiven = ParseNumber(v, o.scene) && o.scene >= 0; }},
        {"--trips", [&](const std::string& v) { return ParseNumber(v, o.trips) && o.trips > 0; }},
        {"--frames", [&](const std::string& v) { return ParseNumber(v, o.frames) && o.frames > 0; }},
        {"--seconds", [&](const std::string& v) { return ParseSeconds(v, o.seconds) && o.seconds > 0; }},
        {"--seed", [&](const std::string& v) { return o.seedGiven = ParseNumber(v, o.seed); }},
        {"--store", [&](const std::string& v) { o.store = v; return !v.empty(); }},
        {"--config", [&](const std::string& v) { o.config = v; return !v.empty(); }},
        {"--events", [&](const std::string& v) { o.events = v; return !v.empty(); }},
        {"--report", [&](const std::string& v) { o.report = v; return !v.empty(); }},
        {"--screenshot", [&](const std::string& v) { o.screenshot = v; return !v.empty(); }},
        {"--record", [&](const std::string& v) { o.record = v; return !v.empty(); }},
        {"--replay", [&](const std::string& v) { o.replay = v; return !v.empty(); }},
        {"--camera", [&](const std::string& v) { return ParseNumber(v, o.camera) && o.camera >= 0; }},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autopilot") {
            o.autopilot = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (auto it = valued.find(arg); it != valued.end()) {
            if (i + 1 >= args.size()) {
                error = "kerbside: " + arg + " needs a value";
                return std::nullopt;
            }
            const std::string& value = args[++i];
            if (!it->second(value)) {
                error = "kerbside: bad value for " + arg + ": '" + value + "'";
                return std::nullopt;
            }
        } else {
            error = "kerbside: unknown option '" + arg + "' (try --help)";
            return std::nullopt;
        }
    }
    if (!CheckReplayCombination(o, error))
        return std::nullopt;
    return o;
}

} // namespace kerbside
