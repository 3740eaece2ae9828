#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/recording/FrameInput.hpp"
#include "app/recording/RecordingHeader.hpp"

namespace kerbside {

// The lines of an input recording (JSON lines):
//   {"recording":"kerbside input","format":1,"game_version":"0.1","seed":1,"scene":1,"camera":-1,
//    "closes_adverts":false,"store":{"ints":{...},"floats":{...}},"operator":{...}}
//   [0.016712345]                                     a frame in which nothing changed but the time
//   [0.0166,{"axes":{"Vertical":1},"down":["Pause"],"up":[...],"axes_gone":[...],"tilt":[x,y,z],
//            "pointers":[["down",-1,640,360,1280,720],["up",...],["move",...],["cancel",0,0,0,0,0]]}]
//   {"end":{"frames":N,"crc32":"89abcdef"}}
// A frame line holds the frame time and what changed since the frame before; the last line counts
// the frames and carries the CRC-32 of every byte before it, so a damaged or cut file is noticed.
class RecordingFormat {
  public:
    static constexpr int kFormat = 1;
    static constexpr const char* kMagic = "kerbside input";

    // What no game of ours records, refused before it is played. The window never steps a frame
    // longer than a third of a second; a line holds one frame or the header (whose operator
    // settings come from a file of at most 1 MiB); nothing the recorder writes nests deeper than 4.
    static constexpr std::uintmax_t kLargestFile = 256u << 20;
    static constexpr std::size_t kLongestLine = 4u << 20;
    static constexpr int kDeepestNesting = 16;
    static constexpr long long kMostFrames = 3'600'000; // four hours at 250 frames a second
    static constexpr double kLongestPlaySeconds = 4 * 3600;
    static constexpr double kLongestFrameSeconds = 1.0 / 3.0;

    static std::string GameVersion();

    static nlohmann::ordered_json HeaderToJson(const RecordingHeader& header);
    // False (with the reason) when the line is no header of a recording of this format.
    static bool HeaderFromJson(const nlohmann::json& j, RecordingHeader& out, std::string& error);

    static nlohmann::ordered_json FrameToJson(const FrameInput& previous, const FrameInput& frame);
    static bool FrameFromJson(const nlohmann::json& j, const FrameInput& previous, FrameInput& out,
                              std::string& error);

    static nlohmann::ordered_json TrailerToJson(long long frames, std::uint32_t crc);
    static std::string CrcText(std::uint32_t crc);
};

} // namespace kerbside
