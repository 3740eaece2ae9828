/*
 * Defines the shared TrackMarkList reference and registers the component in it on Awake.
 */
#include "snake/TrackMarkList.hpp"

#include "core/SingleInstance.hpp"

namespace kerbside {

Ref<TrackMarkList> TrackMarkList::I;

void TrackMarkList::Awake() {
    RegisterSingleInstance(*this, I);
}

} // namespace kerbside
