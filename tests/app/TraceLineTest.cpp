#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/TraceWriter.hpp"

namespace kerbside {
namespace {

// How long the car has been stuck goes on every line: 0 while it moves, the seconds otherwise.
TEST(TraceLine, CarriesTheSecondsTheCarHasBeenStuck) {
    const struct {
        double stuck;
        double written;
    } cases[] = {{0, 0}, {3.25, 3.25}, {12.3456, 12.35}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stuck);
        TraceSample sample;
        sample.stuckSeconds = c.stuck;
        const nlohmann::json line = nlohmann::json::parse(TraceWriter::Line(1.5, sample));
        ASSERT_TRUE(line["stuck_s"].is_number()) << line.dump();
        EXPECT_DOUBLE_EQ(line["stuck_s"].get<double>(), c.written);
    }
}

} // namespace
} // namespace kerbside
