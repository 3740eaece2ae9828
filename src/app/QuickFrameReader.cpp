#include "app/QuickFrameReader.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "app/recording/RecordingFormat.hpp"

namespace kerbside {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// What a recording may hold for an axis: the JSON reader refuses anything else.
bool IsPlayableValue(double v) {
    return std::isfinite(v) && std::fabs(v) <= 1e30;
}

// The axes a frame changes, at most as many as the game has (more go to the JSON reader).
constexpr int kMostAxes = 16;

struct AxisChange {
    std::string_view name;
    float value;
};

void SetAxis(Input::Snapshot& controls, std::string_view name, float value) {
    for (auto& [known, was] : controls.axes)
        if (known == name) {
            was = value;
            return;
        }
    controls.axes.emplace(std::string(name), value);
}

} // namespace

bool QuickFrameReader::Take(std::string_view& text, std::string_view expected) {
    if (!text.starts_with(expected))
        return false;
    text.remove_prefix(expected.size());
    return true;
}

bool QuickFrameReader::TakeNumber(std::string_view& text, double& value) {
    size_t i = 0;
    auto digits = [&] {
        size_t from = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        return i > from;
    };
    if (i < text.size() && text[i] == '-')
        ++i;
    if (i < text.size() && text[i] == '0')
        ++i;
    else if (!digits())
        return false;
    bool integer = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits())
            return false;
        integer = false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!digits())
            return false;
        integer = false;
    }
    const auto [end, failure] = std::from_chars(text.data(), text.data() + i, value);
    if (failure != std::errc() || end != text.data() + i)
        return false;
    if (integer && value == 0)
        value = 0; // an integer has no negative zero
    text.remove_prefix(i);
    return true;
}

bool QuickFrameReader::TakeName(std::string_view& text, std::string_view& name) {
    if (!Take(text, "\""))
        return false;
    size_t i = 0;
    // Plain printable letters only: an escape or another alphabet is the JSON reader's to read.
    while (i < text.size() && text[i] != '"') {
        const char c = text[i];
        if (c < 0x20 || c > 0x7e || c == '\\')
            return false;
        ++i;
    }
    if (i == text.size())
        return false;
    name = text.substr(0, i);
    text.remove_prefix(i + 1);
    return true;
}

bool QuickFrameReader::Read(std::string_view line, const FrameInput& previous, FrameInput& out) {
    double seconds = 0;
    if (!Take(line, "[") || !TakeNumber(line, seconds))
        return false;
    if (!std::isfinite(seconds) || seconds < 0 || seconds > RecordingFormat::kLongestFrameSeconds)
        return false;
    AxisChange changes[kMostAxes];
    int changed = 0;
    if (Take(line, ",{\"axes\":{")) {
        do {
            std::string_view name;
            double value = 0;
            if (changed == kMostAxes || !TakeName(line, name) || !Take(line, ":") ||
                !TakeNumber(line, value) || !IsPlayableValue(value))
                return false;
            changes[changed++] = {name, static_cast<float>(value)};
        } while (Take(line, ","));
        if (!Take(line, "}}"))
            return false;
    }
    if (line != "]")
        return false;
    out.seconds = seconds;
    out.controls = previous.controls;
    out.pointers.clear();
    // In the line's order: a name given twice keeps its last value, as in the JSON reader.
    for (int i = 0; i < changed; ++i)
        SetAxis(out.controls, changes[i].name, changes[i].value);
    return true;
}

} // namespace kerbside
