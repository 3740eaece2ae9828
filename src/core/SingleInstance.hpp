#pragma once

#include "core/Object.hpp"
#include "core/Ref.hpp"

namespace kerbside {

// The rule for every class-wide instance `I`: a new component takes `I` when it is empty or refers
// to a destroyed instance (one of an earlier scene); otherwise the newcomer destroys itself (the
// component only, not its scene object). Returns whether `self` is the instance.
template <class T> bool RegisterSingleInstance(T& self, Ref<T>& instance) {
    if (!instance) {
        instance = Ref<T>(&self);
        return true;
    }
    if (instance.get() != &self) {
        Object::Destroy(&self);
        return false;
    }
    return true;
}

} // namespace kerbside
