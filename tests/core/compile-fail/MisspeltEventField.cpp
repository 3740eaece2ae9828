// Must not build: the event has no field "coin" (its field is "coins").
#include "core/EventType.hpp"

constexpr kerbside::EventType kTrip{"trip", "length", "coins"};
const char* key = kTrip.Key("coin");
