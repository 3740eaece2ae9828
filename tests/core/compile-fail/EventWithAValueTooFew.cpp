// Must not build: the event has two fields and is given one value.
#include "core/EventType.hpp"

constexpr kerbside::EventType kTrip{"trip", "length", "coins"};
void EmitTrip() {
    kTrip.Emit(812);
}
