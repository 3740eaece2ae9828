#pragma once

#include <array>
#include <cstdint>

namespace kerbside {

// Which pairs of the 32 physics layers ignore each other. Layers outside 0..31 collide with
// everything.
class LayerMatrix {
  public:
    static constexpr int kLayerCount = 32;

    void SetIgnore(int layerA, int layerB, bool ignore);
    bool Ignores(int layerA, int layerB) const;
    // Changes whenever a pair changes, so that the world can filter its pairs again.
    std::uint64_t version() const { return m_version; }

  private:
    static bool InRange(int layer) { return layer >= 0 && layer < kLayerCount; }

    std::array<std::uint32_t, kLayerCount> m_ignored{};
    std::uint64_t m_version = 0;
};

} // namespace kerbside
