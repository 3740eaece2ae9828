#pragma once

#include <cstdint>
#include <vector>

namespace kerbside {

// Frame times of a run of any length in constant memory: a histogram of logarithmic bins, each
// 0.5 % wide, from 1 microsecond to 1000 s, plus the exact count, smallest and largest. A
// percentile read from it is within 0.5 % of the exact one of the same samples (the smallest and
// largest are exact), and recording a frame never allocates.
class FrameTimeHistogram {
  public:
    FrameTimeHistogram();

    void Record(double milliseconds);
    // The p-th percentile (0..100), interpolated between neighbouring ranks like an exact sort
    // would; 0 without samples.
    double Percentile(double p) const;
    std::uint64_t count() const { return m_count; }

  private:
    std::size_t BinOf(double milliseconds) const;
    // The k-th smallest sample (0-based), as its bin tells it.
    double RankValue(std::uint64_t k) const;

    std::vector<std::uint64_t> m_bins; // [0] below the lowest bin, back() above the highest
    std::uint64_t m_count = 0;
    double m_smallest = 0;
    double m_largest = 0;
};

} // namespace kerbside
