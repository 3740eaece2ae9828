/*
 * Turns the argument list into a RunOptions, or into one error line when something in it is wrong.
 * Parse walks the arguments once: flags are set directly, while an option with a value is looked
 * up in a table of setters that write into the result and answer whether the value is acceptable.
 * Numbers pass one strict grammar before they are converted, and the rules between options are
 * checked last, when everything given is known. Quoted and OneLine share one escaper, so typed
 * text cannot break an error message into several lines.
 */
#include "app/CommandLine.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <type_traits>
#include <utility>

#include "services/GameSettings.hpp"

namespace kerbside {
namespace {

// One grammar for every number on the command line: plain decimal digits, and for the options that
// take a fraction one '.' followed by more digits. No sign, spaces, exponent or base prefix, so
// " 5", "+5", "0x10" and "1e3" mean the same to every option: nothing.
bool FollowsNumberGrammar(const std::string& text, bool fractionAllowed) {
    // Without a point the whole text is the integer part and the fraction becomes a stand-by "1"
    // that passes. With one, both sides need digits: "2.5" passes, ".5" and "5." do not, and
    // "1.2.3" fails because its fraction is "2.3". For an integer option the point is not looked
    // for, so "2.5" fails as a non-digit.
    const size_t point = fractionAllowed ? text.find('.') : std::string::npos;
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "1" : text.substr(point + 1);
    auto digitsOnly = [](const std::string& part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
    };
    return digitsOnly(whole) && digitsOnly(fraction);
}

// The grammar runs first because from_chars alone would accept a minus sign for signed types and
// an exponent for fractions. The caller's variable is written on success only, so a refused text
// leaves its default in place.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    if (!FollowsNumberGrammar(text, std::is_floating_point_v<T>))
        return false;
    const char* end = text.data() + text.size();
    T number{};
    auto [ptr, ec] = std::from_chars(text.data(), end, number);
    // Digits can still be too many for the type: "99999999999" follows the grammar but does not
    // fit a 32-bit int, and from_chars reports that through ec.
    if (ec != std::errc() || ptr != end)
        return false; // also a number beyond its type
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(number))
            return false;
    out = number;
    return true;
}

// Control characters as C writes them (\n, \x1b), and with `quotes` also quotes and backslashes.
std::string Escaped(const std::string& text, bool quotes) {
    std::string out;
    // The bytes are read as unsigned so that those from 0x80 up, as in UTF-8 text, are not
    // negative and caught by the test for control characters; they pass through unchanged.
    for (unsigned char c : text) {
        // The backslash is escaped along with the quote; otherwise a typed backslash followed by n
        // would look the same as an escaped newline.
        if (quotes && (c == '\\' || c == '\'')) {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            // Four characters and the terminator are written, so eight bytes are enough: 0x1b
            // becomes \x1b.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The name under which an option counts as given, so that an alias repeats it too.
std::string OptionName(const std::string& arg) {
    return arg == "-h" ? "--help" : arg;
}

// A recording holds only what the player did and starts where it was made, so it plays on its own.
bool CheckReplayCombination(const RunOptions& o, std::string& error) {
    // When both --replay and --record accompany the autopilot, the message names --replay. Without
    // the autopilot the two may be used together, which records a replay again.
    if (o.autopilot && !(o.replay.empty() && o.record.empty())) {
        error = std::string("kerbside: ") + (o.replay.empty() ? "--record" : "--replay") +
                " is for a player's input and cannot be used with --autopilot";
        return false;
    }
    if (o.replay.empty())
        return true;
    // Each entry pairs "was this given" with the option's name, and the first one given is
    // reported. Scene and seed need their own flags because their defaults, 0 and 1, are also
    // values a user can type; the camera's default of -1 and the empty paths already tell.
    const std::pair<bool, const char*> fromRecording[] = {{o.sceneGiven, "--scene"},
                                                          {o.seedGiven, "--seed"},
                                                          {o.camera >= 0, "--camera"},
                                                          {!o.store.empty(), "--store"},
                                                          {!o.preferences.empty(), "--preferences"},
                                                          {!o.config.empty(), "--config"}};
    for (const auto& [given, name] : fromRecording)
        if (given) {
            error =
                std::string("kerbside: ") + name + " cannot be used with --replay (the recording sets it)";
            return false;
        }
    return true;
}

} // namespace

std::string CommandLine::Quoted(const std::string& text) {
    return "'" + Escaped(text, true) + "'";
}

std::string CommandLine::OneLine(const std::string& text) {
    return Escaped(text, false);
}

std::string CommandLine::Usage() {
    return "usage: kerbside [--scene N] [--headless] [--autopilot [keys]] [--trips K] [--frames N] "
           "[--seconds S]\n"
           "                [--seed N] [--store PATH] [--config PATH] [--events FILE] [--report FILE]\n"
           "                [--screenshot FILE] [--camera N] [--trace FILE] [--record FILE] [--replay FILE]\n"
           "                [--quality low|medium|high|auto] [--preferences PATH] [--assets DIR]\n"
           "                [--verbose] [--log FILE] [--version] [--help]\n";
}

// Stops at the first bad argument, so the half-filled options are dropped and the error is about
// the leftmost mistake. A --help does not end the walk: a bad option after it still makes the
// parse fail.
std::optional<RunOptions> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    RunOptions o;
    using Setter = std::function<bool(const std::string&)>;
    // The setters capture the result by reference and are called during this function only. They
    // may store a value before judging it, because a false answer abandons the whole result.
    const std::map<std::string, Setter> valued = {
        {"--scene",
         [&](const std::string& v) { return o.sceneGiven = ParseNumber(v, o.scene) && o.scene >= 0; }},
        {"--trips", [&](const std::string& v) { return ParseNumber(v, o.trips) && o.trips > 0; }},
        {"--frames", [&](const std::string& v) { return ParseNumber(v, o.frames) && o.frames > 0; }},
        {"--seconds", [&](const std::string& v) { return ParseNumber(v, o.seconds) && o.seconds > 0; }},
        {"--seed", [&](const std::string& v) { return o.seedGiven = ParseNumber(v, o.seed); }},
        {"--store",
         [&](const std::string& v) {
             o.store = v;
             return !v.empty();
         }},
        {"--preferences",
         [&](const std::string& v) {
             o.preferences = v;
             return !v.empty();
         }},
        {"--config",
         [&](const std::string& v) {
             o.config = v;
             return !v.empty();
         }},
        {"--events",
         [&](const std::string& v) {
             o.events = v;
             return !v.empty();
         }},
        {"--report",
         [&](const std::string& v) {
             o.report = v;
             return !v.empty();
         }},
        {"--screenshot",
         [&](const std::string& v) {
             o.screenshot = v;
             return !v.empty();
         }},
        {"--trace",
         [&](const std::string& v) {
             o.trace = v;
             return !v.empty();
         }},
        {"--record",
         [&](const std::string& v) {
             o.record = v;
             return !v.empty();
         }},
        {"--replay",
         [&](const std::string& v) {
             o.replay = v;
             return !v.empty();
         }},
        {"--assets",
         [&](const std::string& v) {
             o.assets = v;
             return !v.empty();
         }},
        {"--log",
         [&](const std::string& v) {
             o.log = v;
             return !v.empty();
         }},
        {"--camera",
         [&](const std::string& v) {
             // Views count from 0, so the count itself is already out of range. The default of -1
             // cannot be typed, since the number grammar has no sign.
             return ParseNumber(v, o.camera) && o.camera >= 0 && o.camera < GameSettings::kCameraCount;
         }},
        {"--quality",
         [&](const std::string& v) {
             o.quality = v;
             o.qualityGiven = true;
             return v == "low" || v == "medium" || v == "high" || v == "auto";
         }},
    };
    // Every option counts once: a second one would silently overrule the first.
    std::set<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Just the arguments that stand in an option's place come through here. Values are
        // consumed together with their option below, so two options may be given the same value,
        // even one that starts with a dash. After -h, a --help counts as a repeat.
        if (arg.rfind('-', 0) == 0 && !given.insert(OptionName(arg)).second) {
            error = "kerbside: " + Quoted(arg) + " is given more than once";
            return std::nullopt;
        }
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autopilot") {
            o.autopilot = true;
            // `--autopilot keys` plays as a keyboard player; the word is optional.
            if (i + 1 < args.size() && args[i + 1] == "keys") {
                o.autopilotKeys = true;
                ++i;
            }
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (auto it = valued.find(arg); it != valued.end()) {
            if (i + 1 >= args.size()) {
                error = "kerbside: " + arg + " needs a value";
                return std::nullopt;
            }
            // The index moves past the value here, and the loop then steps to the next option. The
            // value is taken as it stands, without asking whether it looks like an option.
            const std::string& value = args[++i];
            if (!it->second(value)) {
                error = "kerbside: bad value for " + arg + ": " + Quoted(value);
                return std::nullopt;
            }
        } else {
            error = "kerbside: unknown option " + Quoted(arg) + " (try --help)";
            return std::nullopt;
        }
    }
    // Runs after the loop so that the order of the options does not matter: --seed 5 --replay f
    // and --replay f --seed 5 are refused alike.
    if (!CheckReplayCombination(o, error))
        return std::nullopt;
    return o;
}

} // namespace kerbside
