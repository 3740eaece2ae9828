/*
 * Checks that an event definition, made of a name and field keys, emits events that carry those
 * keys in the defined order with each value's type kept. A sink added before each test copies what
 * the log hands out into a vector, which the tests then read back by position or by key.
 */
#include "core/EventType.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kerbside {
namespace {

constexpr EventType kTrip{"trip", "length", "coins", "where"};
constexpr EventType kBare{"bare"};

class EventTypeTest : public testing::Test {
  protected:
    void SetUp() override {
        m_sink = EventLog::AddSink([this](const EventLog::Event& e) { events.push_back(e); });
    }
    // The sink's lambda holds this fixture's address, so it has to be gone before the fixture is
    // destroyed.
    void TearDown() override { EventLog::RemoveSink(m_sink); }

    std::vector<EventLog::Event> events;

  private:
    int m_sink = 0;
};

// The event file's lines keep their field order and value types, so a definition must give the
// fields exactly as they were written by hand before.
TEST_F(EventTypeTest, EmitsTheFieldsInTheDefinedOrderWithTheGivenTypes) {
    kTrip.Emit(812, 324LL, std::string("kerb"));
    kBare.Emit();
    ASSERT_EQ(events.size(), 2u);
    const EventLog::Event& trip = events[0];
    EXPECT_EQ(trip.name, "trip");
    ASSERT_EQ(trip.fields.size(), 3u);
    EXPECT_EQ(trip.fields[0].key, "length");
    EXPECT_EQ(std::get<int>(trip.fields[0].value), 812);
    EXPECT_EQ(trip.fields[1].key, "coins");
    EXPECT_EQ(std::get<long long>(trip.fields[1].value), 324LL);
    EXPECT_EQ(trip.fields[2].key, "where");
    EXPECT_EQ(std::get<std::string>(trip.fields[2].value), "kerb");
    EXPECT_EQ(events[1].name, "bare");
    EXPECT_TRUE(events[1].fields.empty());
}

TEST_F(EventTypeTest, ReadersFindTheFieldsByTheirCheckedKeys) {
    kTrip.Emit(5, 6, std::string("x"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(kTrip.Is(events[0]));
    EXPECT_FALSE(kBare.Is(events[0]));
    const EventLog::Value* coins = events[0].Find(kTrip.Key("coins"));
    ASSERT_NE(coins, nullptr);
    // The 6 was emitted as an int, so it must be read as one: std::get throws when the variant
    // holds another type.
    EXPECT_EQ(std::get<int>(*coins), 6);
}

} // namespace
} // namespace kerbside
