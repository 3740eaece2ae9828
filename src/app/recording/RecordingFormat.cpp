/*
 * Turns headers, frames and trailers into JSON and reads headers and frames back. A frame is an
 * array of its seconds and, if anything changed, an object with the differences from the frame
 * before. Reading starts from a copy of that earlier frame's controls and applies the differences,
 * so writer and reader must go through the frames in the same order without skipping one. Helpers
 * report bad values by throwing, and the two public readers turn that into false and a reason.
 */
#include "app/recording/RecordingFormat.hpp"

#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "services/GameSettings.hpp"

#ifndef KERBSIDE_VERSION
// Used when the build defines no version. InputRecording compares versions as plain text, so all
// such builds count as the same one.
#define KERBSIDE_VERSION "unknown"
#endif

namespace kerbside {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// These words are what the file holds. KindFromName searches by calling this, so the two
// directions agree, but a new kind has to be added to its list as well as to this switch.
const char* KindName(PointerEvent::Kind kind) {
    switch (kind) {
    case PointerEvent::Kind::Down:
        return "down";
    case PointerEvent::Kind::Move:
        return "move";
    case PointerEvent::Kind::Up:
        return "up";
    case PointerEvent::Kind::CancelAll:
        return "cancel";
    }
    return "?";
}

bool KindFromName(const std::string& name, PointerEvent::Kind& kind) {
    for (auto k : {PointerEvent::Kind::Down, PointerEvent::Kind::Move, PointerEvent::Kind::Up,
                   PointerEvent::Kind::CancelAll})
        if (name == KindName(k)) {
            kind = k;
            return true;
        }
    return false;
}

// A float read back from the double it was written as, refusing what no game input can be.
float FiniteFloat(const Json& j) {
    // Throws by itself when the value is not a number.
    double v = j.get<double>();
    // The bound lies well below the largest float, about 3.4e38, so the narrowing below cannot
    // overflow.
    if (!std::isfinite(v) || std::fabs(v) > 1e30)
        throw std::domain_error("a number out of range");
    return static_cast<float>(v);
}

OrderedJson ChangesBetween(const FrameInput& previous, const FrameInput& frame) {
    OrderedJson changes = OrderedJson::object();
    const Input::Snapshot &was = previous.controls, &now = frame.controls;
    OrderedJson axes = OrderedJson::object(), gone = OrderedJson::array();
    // Zero and minus zero compare equal, so the sign bit is compared as well. Without it a change
    // from 0.0 to -0.0 would go unwritten and the replayed axis would keep the wrong sign.
    for (const auto& [name, value] : now.axes)
        if (auto it = was.axes.find(name);
            it == was.axes.end() || it->second != value || std::signbit(it->second) != std::signbit(value))
            axes[name] = value;
    // An axis that is gone is not the same as one at zero, so its name is listed for the reader to
    // erase.
    for (const auto& [name, value] : was.axes)
        if (!now.axes.count(name))
            gone.push_back(name);
    // If a and b were held and now b and c are, down gets c, up gets a, and b is not mentioned.
    OrderedJson down = OrderedJson::array(), up = OrderedJson::array();
    for (const std::string& name : now.held)
        if (!was.held.count(name))
            down.push_back(name);
    for (const std::string& name : was.held)
        if (!now.held.count(name))
            up.push_back(name);
    if (!axes.empty())
        changes["axes"] = axes;
    if (!gone.empty())
        changes["axes_gone"] = gone;
    if (!down.empty())
        changes["down"] = down;
    if (!up.empty())
        changes["up"] = up;
    // One changed component writes all three, as the reader takes the tilt only whole.
    if (!(now.acceleration == was.acceleration))
        changes["tilt"] = {now.acceleration.x, now.acceleration.y, now.acceleration.z};
    if (now.touchInUse != was.touchInUse)
        changes["touch"] = now.touchInUse;
    // Pointer events belong to one frame and are not a state that lasts, so they are written in
    // full and never compared with the previous frame's.
    if (!frame.pointers.empty()) {
        OrderedJson pointers = OrderedJson::array();
        for (const PointerEvent& e : frame.pointers)
            pointers.push_back({KindName(e.kind), e.id, e.x, e.y, e.screenWidth, e.screenHeight});
        changes["pointers"] = pointers;
    }
    return changes;
}

// The output already holds the previous frame's controls when this is called, so a field that is
// absent means no change.
void ApplyChanges(const Json& changes, FrameInput& out) {
    static const std::set<std::string> kKeys = {"axes", "axes_gone", "down",    "up",
                                                "tilt", "touch",     "pointers"};
    // An unknown field is refused instead of skipped, since a frame applied in part would let the
    // replay drift from the game that was played.
    for (const auto& [key, value] : changes.items())
        if (!kKeys.count(key))
            throw std::domain_error("an unknown field \"" + key + "\"");
    Input::Snapshot& c = out.controls;
    if (changes.contains("axes"))
        for (const auto& [name, value] : changes.at("axes").items())
            c.axes[name] = FiniteFloat(value);
    if (changes.contains("axes_gone"))
        for (const Json& name : changes.at("axes_gone"))
            c.axes.erase(name.get<std::string>());
    if (changes.contains("down"))
        for (const Json& name : changes.at("down"))
            c.held.insert(name.get<std::string>());
    // Applied after the presses, so a name in both lists would end up released; ChangesBetween
    // puts a name in one of them at most.
    if (changes.contains("up"))
        for (const Json& name : changes.at("up"))
            c.held.erase(name.get<std::string>());
    if (changes.contains("tilt")) {
        const Json& t = changes.at("tilt");
        // Indexing a constant JSON array past its end is not checked by the library, so the size
        // has to be tested before the elements are read. The same holds for the six values of a
        // pointer event.
        if (!t.is_array() || t.size() != 3)
            throw std::domain_error("a tilt that is not three numbers");
        c.acceleration = {FiniteFloat(t[0]), FiniteFloat(t[1]), FiniteFloat(t[2])};
    }
    if (changes.contains("touch")) {
        if (!changes.at("touch").is_boolean())
            throw std::domain_error("a touch flag that is not true or false");
        c.touchInUse = changes.at("touch").get<bool>();
    }
    if (changes.contains("pointers"))
        for (const Json& p : changes.at("pointers")) {
            if (!p.is_array() || p.size() != 6)
                throw std::domain_error("a pointer event that is not six values");
            PointerEvent e;
            if (!KindFromName(p[0].get<std::string>(), e.kind))
                throw std::domain_error("an unknown pointer event");
            e.id = p[1].get<std::int64_t>();
            e.x = FiniteFloat(p[2]);
            e.y = FiniteFloat(p[3]);
            e.screenWidth = FiniteFloat(p[4]);
            e.screenHeight = FiniteFloat(p[5]);
            out.pointers.push_back(e);
        }
}

} // namespace

std::string RecordingFormat::GameVersion() {
    return KERBSIDE_VERSION;
}

std::string RecordingFormat::CrcText(std::uint32_t crc) {
    // Eight hex digits and the terminating null. Leading zeros are kept, so 0x1a2b gives 00001a2b;
    // the loader compares the checksum as text, and the width and lower case must stay as they
    // are.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", crc);
    return text;
}

OrderedJson RecordingFormat::HeaderToJson(const RecordingHeader& h) {
    OrderedJson ints = OrderedJson::object(), floats = OrderedJson::object();
    // Ints and floats go into separate objects because a bare JSON number such as 3 would not tell
    // the reader which of the two types the store held.
    for (const auto& [key, value] : h.store) {
        if (const int* i = std::get_if<int>(&value))
            ints[key] = *i;
        else
            floats[key] = std::get<float>(value);
    }
    const OperatorSettings& o = h.operatorSettings;
    return {{"recording", kMagic},
            {"format", h.format},
            {"game_version", h.gameVersion},
            {"seed", h.seed},
            {"scene", h.scene},
            {"camera", h.camera},
            {"closes_adverts", h.closesAdverts},
            {"store", {{"ints", ints}, {"floats", floats}}},
            {"operator",
             {{"interstitialApplicationId", o.interstitialApplicationId},
              {"interstitialAdvertUnitId", o.interstitialAdvertUnitId},
              {"rewardedVideoGameId", o.rewardedVideoGameId},
              {"privacyPolicyUrl", o.privacyPolicyUrl}}}};
}

// Fields are stored as they are read, so after a false return the output may be partly filled and
// should not be used.
bool RecordingFormat::HeaderFromJson(const Json& j, RecordingHeader& out, std::string& error) {
    if (!j.is_object() || !j.contains("recording") || j["recording"] != kMagic) {
        error = "it is not a Kerbside input recording";
        return false;
    }
    // A missing field or one of the wrong type throws from at or get, and the handler below makes
    // that a single line for the player.
    try {
        out.format = j.at("format").get<int>();
        if (out.format != kFormat) {
            error = "it was recorded in format " + std::to_string(out.format) + ", this game reads format " +
                    std::to_string(kFormat);
            return false;
        }
        out.gameVersion = j.at("game_version").get<std::string>();
        out.seed = j.at("seed").get<std::uint32_t>();
        out.scene = j.at("scene").get<int>();
        out.camera = j.at("camera").get<int>();
        // Accepts -1 as well as the views from 0 to one below the count.
        if (out.camera < -1 || out.camera >= GameSettings::kCameraCount)
            throw std::domain_error("a view the car does not have");
        // Absent: the player closed every card.
        out.closesAdverts = j.contains("closes_adverts") && j.at("closes_adverts").get<bool>();
        const Json& store = j.at("store");
        // Entries are added to whatever the output's store already holds, so the caller should
        // pass a fresh header.
        for (const auto& [key, value] : store.at("ints").items())
            out.store[key] = value.get<int>();
        for (const auto& [key, value] : store.at("floats").items())
            out.store[key] = FiniteFloat(value);
        const Json& o = j.at("operator");
        out.operatorSettings.interstitialApplicationId = o.at("interstitialApplicationId").get<std::string>();
        out.operatorSettings.interstitialAdvertUnitId = o.at("interstitialAdvertUnitId").get<std::string>();
        out.operatorSettings.rewardedVideoGameId = o.at("rewardedVideoGameId").get<std::string>();
        out.operatorSettings.privacyPolicyUrl = o.at("privacyPolicyUrl").get<std::string>();
    } catch (const std::exception& e) {
        error = std::string("its first line is damaged (") + e.what() + ")";
        return false;
    }
    return true;
}

// A frame of 0.016 seconds in which nothing changed becomes [0.016]; if the button a went down in
// it, it becomes [0.016,{"down":["a"]}].
OrderedJson RecordingFormat::FrameToJson(const FrameInput& previous, const FrameInput& frame) {
    OrderedJson line = OrderedJson::array({frame.seconds});
    OrderedJson changes = ChangesBetween(previous, frame);
    if (!changes.empty())
        line.push_back(std::move(changes));
    return line;
}

bool RecordingFormat::FrameFromJson(const Json& j, const FrameInput& previous, FrameInput& out,
                                    std::string& error) {
    try {
        // Emptiness is tested before the first element is touched, and a second element must be an
        // object because ApplyChanges looks its fields up by name.
        if (!j.is_array() || j.empty() || j.size() > 2 || !j[0].is_number() ||
            (j.size() == 2 && !j[1].is_object()))
            throw std::domain_error("not a frame");
        out.seconds = j[0].get<double>();
        if (!std::isfinite(out.seconds) || out.seconds < 0 ||
            out.seconds > RecordingFormat::kLongestFrameSeconds)
            throw std::domain_error("a frame time out of range");
        // Controls carry over from the previous frame but pointer events do not. The caller may
        // pass a frame used before, so old events are cleared here or they would be played again.
        out.controls = previous.controls;
        out.pointers.clear();
        if (j.size() == 2)
            ApplyChanges(j[1], out);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

// The shape has to stay what IsTrailer in InputRecording.cpp accepts: a single key, the count as a
// number that is not negative, and the checksum as text.
OrderedJson RecordingFormat::TrailerToJson(long long frames, std::uint32_t crc) {
    return {{"end", {{"frames", frames}, {"crc32", CrcText(crc)}}}};
}

} // namespace kerbside
