#pragma once

namespace kerbside {

// Broadphase groups of our collision objects. Triggers have groups of their own, so that wheel
// rays and ray casts (which ask only for solids) never see them, and trigger volumes that stand
// still never pair with the static world.
struct CollisionGroup {
    static constexpr int kStatic = 1 << 0;
    static constexpr int kBody = 1 << 1;
    static constexpr int kStaticTrigger = 1 << 2;
    static constexpr int kBodyTrigger = 1 << 3;
    static constexpr int kSolids = kStatic | kBody;

    static constexpr int kStaticMask = kBody | kBodyTrigger;
    static constexpr int kBodyMask = kStatic | kBody | kStaticTrigger | kBodyTrigger;
    static constexpr int kStaticTriggerMask = kBody;
    static constexpr int kBodyTriggerMask = kStatic | kBody;
};

} // namespace kerbside
