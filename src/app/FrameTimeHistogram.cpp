/*
 * Counts frame times in logarithmic bins and reads percentiles back from the counts. Record files
 * each sample through BinOf and keeps the exact smallest and largest. Percentile turns p into a
 * fractional rank and blends two RankValue results, each found by walking the counts from the
 * lowest bin up.
 */
#include "app/FrameTimeHistogram.hpp"

#include <algorithm>
#include <cmath>

namespace kerbside {
namespace {

constexpr double kLowestMs = 1e-3;
constexpr double kHighestMs = 1e6;
constexpr double kBinRatio = 1.005;

std::size_t RegularBinCount() {
    return static_cast<std::size_t>(std::ceil(std::log(kHighestMs / kLowestMs) / std::log(kBinRatio)));
}

} // namespace

FrameTimeHistogram::FrameTimeHistogram() : m_bins(RegularBinCount() + 2, 0) {}

std::size_t FrameTimeHistogram::BinOf(double milliseconds) const {
    // Written as a negation so that zero, negative and NaN values land in bin 0 and never reach
    // the logarithm.
    if (!(milliseconds >= kLowestMs))
        return 0;
    const double steps = std::floor(std::log(milliseconds / kLowestMs) / std::log(kBinRatio));
    return std::min(static_cast<std::size_t>(steps) + 1, m_bins.size() - 1);
}

void FrameTimeHistogram::Record(double milliseconds) {
    if (std::isnan(milliseconds))
        return;
    if (m_count == 0 || milliseconds < m_smallest)
        m_smallest = milliseconds;
    if (m_count == 0 || milliseconds > m_largest)
        m_largest = milliseconds;
    ++m_bins[BinOf(milliseconds)];
    ++m_count;
}

double FrameTimeHistogram::RankValue(std::uint64_t k) const {
    if (k == 0)
        return m_smallest;
    if (k + 1 >= m_count)
        return m_largest;
    std::uint64_t below = 0;
    std::size_t bin = 0;
    // Stops at the bin holding rank k: with counts 0, 3, 2 and k = 3, below reaches 3 and bin 2 is
    // chosen.
    while (below + m_bins[bin] <= k)
        below += m_bins[bin++];
    if (bin == 0)
        return m_smallest;
    if (bin == m_bins.size() - 1)
        return m_largest;
    // The bin's geometric middle: no sample in it is more than half a bin (0.25 %) away.
    const double middle = kLowestMs * std::pow(kBinRatio, static_cast<double>(bin - 1) + 0.5);
    return std::clamp(middle, m_smallest, m_largest);
}

double FrameTimeHistogram::Percentile(double p) const {
    if (m_count == 0)
        return 0;
    // Four samples at p = 50 give rank 1.5, halfway between the second and third smallest.
    const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(m_count - 1);
    const auto lo = static_cast<std::uint64_t>(std::floor(rank));
    const std::uint64_t hi = std::min(lo + 1, m_count - 1);
    const double low = RankValue(lo);
    return low + (RankValue(hi) - low) * (rank - static_cast<double>(lo));
}

} // namespace kerbside
