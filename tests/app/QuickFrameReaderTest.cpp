/*
 * Checks a quick reader for recorded frame lines against the JSON reader. A line that
 * QuickFrameReader accepts must give the same frame as RecordingFormat::FrameFromJson; a line it
 * declines must leave the output alone, so that the JSON reader can take over. ReadAsJson supplies
 * the reference result, and Previous the frame both readers start from.
 */
#include "app/QuickFrameReader.hpp"

#include "app/recording/RecordingFormat.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kerbside {
namespace {

// Each part is filled so that a mistake in carrying it over can show; 0.02 is a time that none of
// the lines holds.
FrameInput Previous() {
    FrameInput previous;
    previous.seconds = 0.02;
    previous.controls.axes = {{"Horizontal", 0.5f}, {"Vertical", 1.f}};
    previous.controls.held = {"Handbrake"};
    previous.pointers.push_back({});
    return previous;
}

// What the JSON reader makes of a line, which the quick reader must match wherever it reads one.
bool ReadAsJson(const std::string& line, const FrameInput& previous, FrameInput& out) {
    // With exceptions off, malformed text gives a discarded value, and the && below keeps it away
    // from FrameFromJson.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    std::string error;
    return !j.is_discarded() && RecordingFormat::FrameFromJson(j, previous, out, error);
}

void ExpectSameFrame(const FrameInput& a, const FrameInput& b) {
    EXPECT_EQ(a.seconds, b.seconds);
    // == treats 0 and -0 as equal, so the sign bit is compared too: [-0] must come out negative
    // from both readers or from neither.
    EXPECT_EQ(std::signbit(a.seconds), std::signbit(b.seconds));
    EXPECT_EQ(a.controls, b.controls);
    for (const auto& [name, value] : a.controls.axes)
        EXPECT_EQ(std::signbit(value), std::signbit(b.controls.axes.at(name))) << name;
    EXPECT_EQ(a.pointers.size(), b.pointers.size());
}

TEST(QuickFrameReader, ReadsTheRecordersCommonLinesAsTheJsonReaderDoes) {
    const std::string lines[] = {
        "[0.016712345]",
        "[0]",
        "[-0]",
        "[0.0]",
        "[1e-2]",
        "[2.5E-1]",
        "[0.1234567890123456789]",
        "[0.0167,{\"axes\":{\"Vertical\":1}}]",
        "[0.0167,{\"axes\":{\"Horizontal\":-0.0,\"Vertical\":-1}}]",
        "[0.0167,{\"axes\":{\"Horizontal\":-0,\"Steer Keys\":0.25}}]",
        "[0.0167,{\"axes\":{\"Vertical\":1,\"Vertical\":0.5}}]",
        "[0.0167,{\"axes\":{\"Mouse X\":1e30,\"Mouse Y\":-3.5e-7}}]",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const FrameInput previous = Previous();
        FrameInput quick, json;
        ASSERT_TRUE(ReadAsJson(line, previous, json)) << "a line the recorder may write";
        ASSERT_TRUE(QuickFrameReader::Read(line, previous, quick));
        ExpectSameFrame(quick, json);
    }
}

TEST(QuickFrameReader, HandsEveryOtherLineToTheJsonReaderUntouched) {
    // Together with the lines of the test above, these bound the ranges the quick reader takes:
    // 2.5E-1 is read and 0.5 is not, an axis of 1e30 is read and 1e31 is not.
    const std::string lines[] = {
        // more than time and axes happened
        "[0.0167,{\"down\":[\"Pause\"]}]",
        "[0.0167,{\"axes\":{\"Vertical\":1},\"up\":[\"Handbrake\"]}]",
        "[0.0167,{\"axes_gone\":[\"Vertical\"]}]",
        "[0.0167,{\"pointers\":[[\"down\",-1,640,360,1280,720]]}]",
        "[0.0167,{\"axes\":{}}]",
        // written otherwise than the recorder writes
        "[ 0.0167 ]",
        "[0.0167,{\"axes\":{\"Vertical\": 1}}]",
        "[0.0167,{\"axes\":{\"Vert\\u0069cal\":1}}]",
        "[0.0167,{\"axes\":{\"Руль\":1}}]",
        // what the JSON reader refuses, and says why
        "[0.5]",
        "[-0.01]",
        "[01]",
        "[.5]",
        "[1.]",
        "[1e400]",
        "[0.0167,{\"axes\":{\"Vertical\":1e31}}]",
        "[0.0167,{\"axes\":{\"Vertical\":1}}",
        "[0.0167]x",
        "[0.0167,{\"axes\":{\"Vertical\":1}},2]",
        "{\"end\":{\"frames\":1,\"crc32\":\"00000000\"}}",
        "",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const FrameInput previous = Previous();
        FrameInput out = previous;
        // 7 is neither the time in previous nor one in a line, so a write to seconds is noticed.
        out.seconds = 7;
        EXPECT_FALSE(QuickFrameReader::Read(line, previous, out));
        EXPECT_EQ(out.seconds, 7) << "nothing changed";
    }
}

TEST(QuickFrameReader, GivesUpOnMoreAxesThanTheGameHasInOneFrame) {
    // Builds 17 distinct axes, Axis 0 to Axis 16, with a comma before all but the first. The JSON
    // reader accepts the line, so it is the count that makes the quick reader decline it.
    std::string line = "[0.0167,{\"axes\":{";
    for (int i = 0; i < 17; ++i)
        line += (i ? ",\"Axis " : "\"Axis ") + std::to_string(i) + "\":1";
    line += "}}]";
    const FrameInput previous = Previous();
    FrameInput out, json;
    EXPECT_FALSE(QuickFrameReader::Read(line, previous, out));
    EXPECT_TRUE(ReadAsJson(line, previous, json)) << "the JSON reader reads it";
}

} // namespace
} // namespace kerbside
