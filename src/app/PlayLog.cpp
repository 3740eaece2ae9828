/*
 * Turns logged events into lines of text for a person to read and keeps nothing between calls.
 * LineFor compares the event with one event type after another; the first match has its fields
 * read through Whole and Text and printed into a fixed buffer. Summary needs no event and formats
 * the totals its caller passes.
 */
#include "app/PlayLog.hpp"

#include "ads/AdvertEvents.hpp"
#include "districts/DistrictEvents.hpp"
#include "snake/SnakeEvents.hpp"
#include "taxi/TaxiEvents.hpp"

#include <cstdio>

namespace kerbside {
namespace {

// Accepts whichever numeric type the event holds, so the %lld formats get the one type they
// require. A missing key or a value that is no number gives 0, and the line is still printed.
long long Whole(const EventLog::Event& e, const char* key) {
    const EventLog::Value* v = e.Find(key);
    if (!v)
        return 0;
    if (auto* i = std::get_if<int>(v))
        return *i;
    if (auto* l = std::get_if<long long>(v))
        return *l;
    // The cast cuts towards zero: 149.9 becomes 149.
    if (auto* d = std::get_if<double>(v))
        return static_cast<long long>(*d);
    return 0;
}

std::string Text(const EventLog::Event& e, const char* key) {
    const EventLog::Value* v = e.Find(key);
    auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string();
}

// Every format here is one of this file's literals.
std::string Format(const char* format, double t, long long a, long long b, long long c) {
    // A longer line is cut at 199 characters. Formats with two %lld ignore `c`, for which their
    // callers pass 0.
    char line[200];
    std::snprintf(line, sizeof line, format, t, a, b, c);
    return line;
}

} // namespace

std::string PlayLog::LineFor(const EventLog::Event& e, double t) {
    using AdvertEvents::kVideoReward;
    using TaxiEvents::kDelivery, DistrictEvents::kBought, TaxiEvents::kPowerLevel, SnakeEvents::kGameOver;
    if (kDelivery.Is(e))
        return Format("%8.1f s  delivered a passenger %lld m: +%lld coins, %lld in all", t,
                      Whole(e, kDelivery.Key("length")), Whole(e, kDelivery.Key("reward")),
                      Whole(e, kDelivery.Key("coins")));
    // Every change of the balance gets its line, so the demo's sums add up.
    if (kVideoReward.Is(e))
        return Format("%8.1f s  watched a rewarded video: +%lld coins, %lld in all", t,
                      Whole(e, kVideoReward.Key("added")), Whole(e, kVideoReward.Key("coins")), 0);
    if (kBought.Is(e))
        return Format("%8.1f s  bought district %lld for %lld coins (%lld places now)", t,
                      Whole(e, kBought.Key("district")), Whole(e, kBought.Key("price")),
                      Whole(e, kBought.Key("places")));
    if (kPowerLevel.Is(e))
        return Format("%8.1f s  the taxi reached power level %lld (top speed %lld km/h)", t,
                      Whole(e, kPowerLevel.Key("level")), Whole(e, kPowerLevel.Key("top_speed")), 0);
    // Format takes only numbers, and this line needs the cause as text. The string from Text lives
    // until the snprintf call ends, so its c_str() stays valid.
    if (kGameOver.Is(e)) {
        char line[200];
        std::snprintf(line, sizeof line, "%8.1f s  snake run over (%s): score %lld, record %lld, %lld coins",
                      t, Text(e, kGameOver.Key("cause")).c_str(), Whole(e, kGameOver.Key("score")),
                      Whole(e, kGameOver.Key("record")), Whole(e, kGameOver.Key("coins")));
        return line;
    }
    return {};
}

std::string PlayLog::Summary(int deliveries, int coins, bool hasCoins, double gameSeconds,
                             double wallSeconds) {
    char line[200];
    // Without coins the delivery count is left out too.
    if (hasCoins)
        std::snprintf(line, sizeof line, "%d deliveries, %d coins, %.0f s of play in %.1f s", deliveries,
                      coins, gameSeconds, wallSeconds);
    else
        std::snprintf(line, sizeof line, "%.0f s of play in %.1f s", gameSeconds, wallSeconds);
    return line;
}

} // namespace kerbside
