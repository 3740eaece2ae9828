#pragma once

#include <cstdint>
#include <type_traits>

namespace kerbside {

// The frame-loop hooks a component class takes part in. A class that overrides any of them says
// so with `static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate | …;`: the engine lists
// a component for those hooks only, and adding a component whose list differs from what its class
// overrides does not compile. So the base bodies are plain no-ops an override may call.
class FrameHooks {
  public:
    enum Bit : std::uint8_t { kNone = 0, kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kOnGUI = 8 };

    constexpr FrameHooks() = default;
    constexpr FrameHooks(Bit bit) : m_bits(bit) {}

    constexpr bool Has(FrameHooks hook) const { return (m_bits & hook.m_bits) == hook.m_bits; }
    constexpr bool operator==(const FrameHooks&) const = default;
    friend constexpr FrameHooks operator|(FrameHooks a, FrameHooks b) {
        return FrameHooks(static_cast<std::uint8_t>(a.m_bits | b.m_bits));
    }

  private:
    constexpr explicit FrameHooks(std::uint8_t bits) : m_bits(bits) {}

    std::uint8_t m_bits = kNone;
};

constexpr FrameHooks operator|(FrameHooks::Bit a, FrameHooks::Bit b) {
    return FrameHooks(a) | FrameHooks(b);
}

// The frame hooks class T (a component) overrides, read from the types of its hook members: a hook
// T only inherits is still a member of the class that last defined it.
template <class T, class Base> constexpr FrameHooks OverriddenFrameHooks() {
    FrameHooks hooks;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Base::*)()>)
        hooks = hooks | FrameHooks::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Base::*)()>)
        hooks = hooks | FrameHooks::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Base::*)()>)
        hooks = hooks | FrameHooks::kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Base::*)()>)
        hooks = hooks | FrameHooks::kOnGUI;
    return hooks;
}

} // namespace kerbside
