/*
 * Keeps one 32-bit row per layer, written on both sides so that either order of arguments gives
 * the same answer.
 */
#include "physics/LayerMatrix.hpp"

namespace kerbside {

void LayerMatrix::SetIgnore(int layerA, int layerB, bool ignore) {
    if (!InRange(layerA) || !InRange(layerB))
        return;
    // Ignoring 2 and 5 sets bit 5 in row 2 and bit 2 in row 5.
    std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    std::uint32_t rowA = ignore ? (m_ignored[layerA] | bitB) : (m_ignored[layerA] & ~bitB);
    std::uint32_t rowB = ignore ? (m_ignored[layerB] | bitA) : (m_ignored[layerB] & ~bitA);
    // No change leaves the version alone, which spares the world a refilter.
    if (rowA == m_ignored[layerA] && rowB == m_ignored[layerB])
        return;
    m_ignored[layerA] = rowA;
    m_ignored[layerB] = rowB;
    ++m_version;
}

bool LayerMatrix::Ignores(int layerA, int layerB) const {
    if (!InRange(layerA) || !InRange(layerB))
        return false;
    return (m_ignored[layerA] >> layerB) & 1u;
}

} // namespace kerbside
