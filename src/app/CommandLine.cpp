#include "app/CommandLine.hpp"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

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

} // namespace

std::string CommandLine::Usage() {
    return "usage: kerbside [--scene N] [--headless] [--autopilot] [--trips K] [--frames N] [--seconds S]\n"
           "                [--seed N] [--store PATH] [--config PATH] [--events FILE] [--report FILE]\n"
           "                [--screenshot FILE] [--camera N] [--quality low|medium|high|auto]\n";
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
        {"--camera", [&](const std::string& v) { return ParseNumber(v, o.camera) && o.camera >= 0; }},
        {"--quality", [&](const std::string& v) {
             o.quality = v;
             return v == "low" || v == "medium" || v == "high" || v == "auto";
         }},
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
    return o;
}

} // namespace kerbside
