/*
 * Writes short games with InputRecorder and reads them back through InputRecording, checking that
 * the input survives exactly and that altered or impossible recordings are refused. A recording is
 * text: a header line, one line per frame with what changed since the frame before, and a trailer
 * with the frame count and a CRC-32 of the lines above. Load and Parse check the text before
 * handing out a recording; NextFrame then steps through it. Some tests damage a good recording,
 * while others build text with a matching checksum, so that a different check has to refuse it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/Crc32.hpp"
#include "app/recording/InputRecorder.hpp"
#include "app/recording/InputRecording.hpp"
#include "app/recording/RecordingFormat.hpp"
#include "support/TempDir.hpp"

namespace kerbside {
namespace {

using Kind = PointerEvent::Kind;

// The values are picked to strain the round trip: the seed is above 2147483647, the largest signed
// 32-bit integer, and the store mixes whole, fractional and negative numbers.
RecordingHeader SampleHeader() {
    RecordingHeader h;
    h.format = RecordingFormat::kFormat;
    h.gameVersion = RecordingFormat::GameVersion();
    h.seed = 4000000000u;
    h.scene = 3;
    h.camera = 2;
    h.closesAdverts = true;
    h.store = {{"coin", 1250}, {"volume", 0.35f}, {"negative", -7}};
    h.operatorSettings.interstitialApplicationId = "app-1";
    h.operatorSettings.privacyPolicyUrl = "https://example.org/privacy";
    return h;
}

// A short game of everything the window passes on: keys, a stick, mouse look, tilt, a finger on the
// on-screen wheel, a tap on a widget, a drop-down pick, the card closed, focus lost.
std::vector<FrameInput> SampleFrames() {
    const float w = 1280, h = 720;
    // The frames build on one another, because the recording stores differences. Changing one
    // frame here also changes what is written for the next, and some tests look at particular
    // lines of the result.
    std::vector<FrameInput> frames(8);
    frames[0].seconds = 1.0 / 60;
    frames[1] = {0.016712345, {{{"Vertical", 1.f}, {"Horizontal", -0.35f}}, {"Handbrake"}, {}}, {}};
    // The pointer id is above 2^53 and odd, so a double cannot hold it; it comes back equal only
    // if it is kept as an integer all the way.
    frames[2] = {0.0170004,
                 {{{"Vertical", 1.f}, {"Horizontal", -0.35f}, {"Mouse X", 0.1f * 17}, {"Mouse Y", -0.3f}},
                  {"Handbrake", "Nitro"},
                  {0.01f, -0.2f, -0.98f}},
                 {{Kind::Down, 81985529216486895LL, 1000.25f, 600.5f, w, h},
                  {Kind::Move, 81985529216486895LL, 1010.75f, 598.f, w, h}}};
    // Controls stay as they were while time and pointers differ, so this frame tests carrying held
    // keys, axes and tilt forward.
    frames[3] = frames[2];
    frames[3].seconds = 1.0 / 3;
    frames[3].pointers = {{Kind::Up, 81985529216486895LL, 1012.f, 597.f, w, h},
                          {Kind::Down, -1, 640.f, 360.f, w, h},
                          {Kind::Up, -1, 641.f, 361.f, w, h}};
    // Negative zero compares equal to zero, so the reading test has to look at its sign bit
    // separately.
    frames[4] = {0.0166, {{{"Vertical", -0.f}}, {"Pause"}, {0.01f, -0.2f, -0.98f}}, {}};
    // A frame may last no time at all, and its pointer event carries a window size of its own,
    // here an upright one.
    frames[5] = {0.0, {{{"Vertical", 0.f}}, {}, {}}, {{Kind::Down, -1, 100, 900, 720, 1280}}};
    frames[6] = {0.02, {{{"Vertical", 0.f}}, {}, {}}, {{Kind::CancelAll, 0, 0, 0, 0, 0}}};
    frames[7] = frames[6];
    // Pointer events belong to a single frame and are not carried over like held keys. With them
    // gone, this frame differs in nothing from the one before.
    frames[7].pointers.clear();
    return frames;
}

std::string ReadAll(const std::filesystem::path& path) {
    // Binary mode keeps the line ends as they are on disk; the checksum and the offsets used by
    // the tests count those bytes.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Record(const std::filesystem::path& path, const RecordingHeader& header,
                   const std::vector<FrameInput>& frames) {
    InputRecorder recorder;
    // EXPECT rather than ASSERT, since a fatal assertion can stand only in a function that returns
    // void.
    EXPECT_TRUE(recorder.Open(path.string(), header));
    for (const FrameInput& f : frames)
        recorder.Write(f);
    // The trailer has to be in the file before it is read back, so the recorder is finished first.
    EXPECT_TRUE(recorder.Finish());
    return ReadAll(path);
}

// Every frame of a recording, read in order as a replay reads them.
std::vector<FrameInput> FramesOf(InputRecording& recording) {
    std::vector<FrameInput> frames;
    FrameInput frame;
    std::string error;
    while (!recording.finished()) {
        EXPECT_TRUE(recording.NextFrame(frame, error)) << error;
        // After an error the recording may never count as finished, so without this break the loop
        // could run for ever.
        if (!error.empty())
            break;
        frames.push_back(frame);
    }
    // Asking once more after the end has to return false instead of repeating the last frame.
    EXPECT_FALSE(recording.NextFrame(frame, error)) << "past the last frame";
    return frames;
}

TEST(Crc32, MatchesTheZipChecksumPieceByPiece) {
    Crc32 whole, pieces;
    whole.Add("123456789");
    pieces.Add("1234");
    pieces.Add("56789");
    // 0xCBF43926 is the standard check value of CRC-32 for the digits 1 to 9. Adding the text in
    // two pieces must carry the state over and give the same value.
    EXPECT_EQ(whole.value(), 0xCBF43926u);
    EXPECT_EQ(pieces.value(), 0xCBF43926u);
}

TEST(InputRecording, EveryKindOfInputComesBackExactly) {
    TempDir dir;
    std::vector<FrameInput> frames = SampleFrames();
    Record(dir / "game.jsonl", SampleHeader(), frames);
    std::string error;
    auto recording = InputRecording::Load((dir / "game.jsonl").string(), error);
    ASSERT_TRUE(recording) << error;
    const std::vector<FrameInput> read = FramesOf(*recording);
    ASSERT_EQ(read.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const FrameInput& back = read[i];
        // Compared with no tolerance: the decimal text has to give back the very same double, or a
        // replay would step differently.
        EXPECT_EQ(back.seconds, frames[i].seconds);
        EXPECT_EQ(back.controls, frames[i].controls);
        EXPECT_EQ(back.pointers, frames[i].pointers);
    }
    EXPECT_TRUE(std::signbit(read[4].controls.axes.at("Vertical"))) << "-0 stays -0";
}

TEST(InputRecording, TheHeaderComesBackWithTheStoreAndTheOperatorSettings) {
    TempDir dir;
    Record(dir / "game.jsonl", SampleHeader(), {});
    std::string error;
    auto recording = InputRecording::Load((dir / "game.jsonl").string(), error);
    ASSERT_TRUE(recording) << error;
    const RecordingHeader& h = recording->header();
    RecordingHeader expected = SampleHeader();
    EXPECT_EQ(h.seed, expected.seed);
    EXPECT_EQ(h.scene, 3);
    EXPECT_EQ(h.camera, 2);
    EXPECT_TRUE(h.closesAdverts);
    EXPECT_EQ(h.store, expected.store);
    EXPECT_EQ(h.operatorSettings.interstitialApplicationId, "app-1");
    EXPECT_EQ(h.operatorSettings.interstitialAdvertUnitId, "");
    EXPECT_EQ(h.operatorSettings.privacyPolicyUrl, "https://example.org/privacy");
    EXPECT_EQ(recording->frameCount(), 0);
    EXPECT_TRUE(FramesOf(*recording).empty());
}

TEST(InputRecording, AFrameInWhichNothingChangedIsOnlyItsTime) {
    TempDir dir;
    std::vector<FrameInput> frames = SampleFrames();
    std::string text = Record(dir / "game.jsonl", SampleHeader(), frames);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The two extra lines are the header and the trailer, so frame i stands in lines[i + 1].
    ASSERT_EQ(lines.size(), frames.size() + 2);
    EXPECT_EQ(lines[1], "[0.016666666666666666]");
    EXPECT_EQ(lines[8], "[0.02]") << "the same input as the frame before";
    EXPECT_NE(lines[3].find("\"down\":[\"Nitro\"]"), std::string::npos) << lines[3];
    EXPECT_EQ(lines[3].find("Handbrake"), std::string::npos) << "held on, so not written again: " << lines[3];
}

// The damage function gets its own copy of the good text, so the cases do not affect one another.
// The reason is a part of the expected message, not the whole of it.
struct BadText {
    const char* name;
    std::function<std::string(std::string)> damage;
    const char* reason;
};

TEST(InputRecording, DamagedTextIsRefusedWithItsReason) {
    TempDir dir;
    const std::string good = Record(dir / "game.jsonl", SampleHeader(), SampleFrames());
    // Offset of the first frame's line, \"[0.016666666666666666]\", just past the header's line
    // end.
    const size_t secondLine = good.find('\n') + 1;
    const BadText cases[] = {
        {"empty", [](std::string) { return std::string(); }, "empty"},
        {"other text", [](std::string) { return std::string("hello\n"); }, "not a Kerbside input recording"},
        {"events file",
         [](std::string) { return std::string("{\"t\":0,\"frame\":0,\"event\":\"request\"}\n"); },
         "not a Kerbside input recording"},
        {"last line cut", [](std::string t) { return t.substr(0, t.rfind('{')); }, "cut off"},
        {"cut inside a frame", [&](std::string t) { return t.substr(0, secondLine + 5); }, "cut off"},
        {"no line end", [](std::string t) { return t.substr(0, t.size() - 1); }, "cut off"},
        {"a digit changed",
         [&](std::string t) {
             // Offset 6 in that line is a 6 of the fraction, which turns into a 7. The line is
             // still a valid frame, so the checksum is what gives the change away.
             t[secondLine + 6] = t[secondLine + 6] == '7' ? '8' : '7';
             return t;
         },
         "damaged"},
        {"a line dropped",
         [&](std::string t) { return t.erase(secondLine, t.find('\n', secondLine) + 1 - secondLine); },
         "damaged"},
        {"format 2", [](std::string t) { return t.replace(t.find("\"format\":1"), 10, "\"format\":2"); },
         "format 2"},
    };
    for (const BadText& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(InputRecording::Parse(c.damage(good), error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The message has to stay on one line, even when the text it complains about has several.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(InputRecording, ARecordingOfAnotherGameVersionIsRefused) {
    TempDir dir;
    RecordingHeader header = SampleHeader();
    // The recorder writes the version it is given, so the file is whole and its checksum right;
    // the version alone is the ground for refusal.
    header.gameVersion = "0.0-old";
    Record(dir / "old.jsonl", header, SampleFrames());
    std::string error;
    EXPECT_FALSE(InputRecording::Load((dir / "old.jsonl").string(), error));
    EXPECT_NE(error.find("recorded by Kerbside 0.0-old, this is Kerbside " + RecordingFormat::GameVersion()),
              std::string::npos)
        << error;
}

TEST(InputRecording, AFrameThatNoGameCouldHavePlayedIsRefused) {
    // Well-formed and with a matching checksum, but holding what the recorder never writes.
    const char* frames[] = {"[-0.01]",
                            "[2.5]",
                            "[0.34]", // the window never steps more than a third of a second

                            "[0.01,{\"axes\":{\"Vertical\":\"fast\"}}]",
                            "[0.01,{\"pointers\":[[\"wave\",1,2,3,4,5]]}]",
                            "[0.01,{\"keys\":[]}]",
                            "{}"};
    for (const char* frame : frames) {
        SCOPED_TRACE(frame);
        std::string text = RecordingFormat::HeaderToJson(SampleHeader()).dump() + "\n" + frame + "\n";
        Crc32 crc;
        // The checksum covers the header and the frame with their line ends, and is taken before
        // the trailer is added, as the trailer is not part of it.
        crc.Add(text);
        text += RecordingFormat::TrailerToJson(1, crc.value()).dump() + "\n";
        std::string error;
        EXPECT_FALSE(InputRecording::Parse(text, error));
        EXPECT_NE(error.find("damaged at line 2"), std::string::npos) << error;
    }
}

// The header line and the frame lines, closed with their count and checksum.
std::string WithChecksum(const std::string& header, const std::vector<std::string>& frames) {
    // Each line gets its line end before the checksum is taken, because the line ends count in it.
    // The trailer's frame count is taken from the list, so it matches too.
    std::string text = header + "\n";
    for (const std::string& frame : frames)
        text += frame + "\n";
    Crc32 crc;
    crc.Add(text);
    return text + RecordingFormat::TrailerToJson(static_cast<long long>(frames.size()), crc.value()).dump() +
           "\n";
}

// Nested(3) gives \"[[[]]]\".
std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// Looked at before anything is parsed, and with a checksum that matches: a line that would take the
// parser (and whatever prints its value) deeper than any recording goes, or that is longer than any.
TEST(InputRecording, AHostileLineIsRefusedBeforeItIsParsed) {
    const std::string header = RecordingFormat::HeaderToJson(SampleHeader()).dump();
    std::string deepHeader = header;
    // The 10 characters replaced are exactly \"format\":1 with its quotes, which leaves the rest
    // of the header as it was.
    deepHeader.replace(deepHeader.find("\"format\":1"), 10, "\"format\":" + Nested(100'000));
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"a format nested 100,000 deep", WithChecksum(deepHeader, {"[0.01]"}),
         "not a Kerbside input recording"},
        {"a frame nested 100,000 deep", WithChecksum(header, {"[0.01," + Nested(100'000) + "]"}),
         "damaged at line 2 (nested deeper than 16)"},
        {"a frame of 5 MiB",
         WithChecksum(header, {"[0.01]", "[0.01,{\"down\":[\"" + std::string(5 << 20, 'x') + "\"]}]"}),
         "damaged at line 3 (longer than 4 MiB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(InputRecording::Parse(c.text, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error.substr(0, 200);
        // The message must not quote the offending line, which may be megabytes long.
        EXPECT_LT(error.size(), 200u);
    }
}

// A recording is read as it plays, so its length costs no memory, but one longer than any game of
// ours records is refused as soon as the check reaches the frame that makes it so.
TEST(InputRecording, ARecordingLongerThanAnyGameRecordsIsRefused) {
    const std::string header = RecordingFormat::HeaderToJson(SampleHeader()).dump();
    // Three frames of a third of a second make a second, so four hours are 14400 * 3 = 43200
    // frames. The one added goes over the limit, and the same text without it must pass.
    const auto hours = static_cast<size_t>(RecordingFormat::kLongestPlaySeconds * 3) + 1;
    std::string error;
    EXPECT_FALSE(InputRecording::Parse(
        WithChecksum(header, std::vector<std::string>(hours, "[0.3333333333333333]")), error));
    EXPECT_NE(error.find("plays for more than 4 hours"), std::string::npos) << error;
    EXPECT_TRUE(InputRecording::Parse(
        WithChecksum(header, std::vector<std::string>(hours - 1, "[0.3333333333333333]")), error))
        << "four hours exactly: " << error;

    // Frames of zero seconds add nothing to the playing time, so the limit on the number of frames
    // is the one that is met.
    const auto frames = static_cast<size_t>(RecordingFormat::kMostFrames) + 1;
    EXPECT_FALSE(InputRecording::Parse(WithChecksum(header, std::vector<std::string>(frames, "[0]")), error));
    EXPECT_NE(error.find("more than 3600000 frames"), std::string::npos) << error;
}

TEST(InputRecording, AFileLargerThanAnyRecordingIsRefusedUnread) {
    TempDir dir;
    const auto file = dir / "huge.jsonl";
    Record(file, SampleHeader(), SampleFrames());
    // The beginning stays a good recording and zero bytes follow it. The message must speak of the
    // size, which shows that the size is checked before the content.
    std::filesystem::resize_file(file, RecordingFormat::kLargestFile + 1); // sparse: costs no disk
    std::string error;
    EXPECT_FALSE(InputRecording::Load(file.string(), error));
    EXPECT_NE(error.find("larger than 256 MiB"), std::string::npos) << error;
}

// Read as it plays, a recording that changes under the game is noticed, not played as something else.
TEST(InputRecording, AFileThatChangesWhileItPlaysIsNoticed) {
    TempDir dir;
    const auto file = dir / "game.jsonl";
    std::vector<FrameInput> frames;
    // 500 rounds of 8 frames give 4000, long enough that part of the file is still unread when it
    // is cut.
    for (int i = 0; i < 500; ++i)
        for (const FrameInput& f : SampleFrames())
            frames.push_back(f);
    const std::string text = Record(file, SampleHeader(), frames);
    std::string error;
    auto recording = InputRecording::Load(file.string(), error);
    ASSERT_TRUE(recording) << error;
    FrameInput frame;
    ASSERT_TRUE(recording->NextFrame(frame, error)) << error;
    // Only the header line is left. The temporary stream closes at the end of this statement, so
    // the file is already cut when the loop below reads on.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text.substr(0, text.find('\n') + 1);
    long long played = 1;
    while (recording->NextFrame(frame, error))
        ++played;
    // How many frames still play depends on how much was already read in, so the test asks only
    // that it is fewer than all.
    EXPECT_LT(played, recording->frameCount());
    EXPECT_NE(error.find("changed while it played (line " + std::to_string(played + 2)), std::string::npos)
        << error;
}

} // namespace
} // namespace kerbside
