/*
 * Defines the shared TriggersForCheck reference and registers the component in it on Awake.
 */
#include "snake/TriggersForCheck.hpp"

#include "core/SingleInstance.hpp"

namespace kerbside {

Ref<TriggersForCheck> TriggersForCheck::I;

void TriggersForCheck::Awake() {
    RegisterSingleInstance(*this, I);
}

} // namespace kerbside
