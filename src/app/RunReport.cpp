/*
 * Builds a run's report as JSON and writes it to a file. ToJson joins the caller's totals with
 * percentiles from the histograms; Percentile instead works exactly on a list of samples.
 */
#include "app/RunReport.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace kerbside {

double RunReport::Percentile(std::vector<double> samples, double p) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    // Four samples at p = 50 give rank 1.5, halfway between sorted samples 1 and 2. At p = 100 the
    // rank is 3, and `hi` is held at 3 rather than running past the end.
    double rank = p / 100.0 * static_cast<double>(samples.size() - 1);
    auto lo = static_cast<size_t>(std::floor(rank));
    size_t hi = std::min(lo + 1, samples.size() - 1);
    double frac = rank - static_cast<double>(lo);
    return samples[lo] + (samples[hi] - samples[lo]) * frac;
}

nlohmann::ordered_json RunReport::ToJson(long long frames, double gameSeconds, double wallSeconds,
                                         unsigned long long physicsSteps, int scene, const int* coins) const {
    nlohmann::ordered_json j;
    j["frames"] = frames;
    j["game_seconds"] = std::round(gameSeconds * 1000.0) / 1000.0;
    j["wall_seconds"] = std::round(wallSeconds * 1000.0) / 1000.0;
    j["physics_steps"] = physicsSteps;
    j["scene"] = scene;
    j["coins"] = coins ? nlohmann::ordered_json(*coins) : nlohmann::ordered_json(nullptr);
    j["frame_ms"] = {{"median", m_frameMs.Percentile(50)}, {"p99", m_frameMs.Percentile(99)}};
    if (m_presented)
        j["presented_ms"] = {{"median", m_presentedMs.Percentile(50)}, {"p99", m_presentedMs.Percentile(99)}};
    // Added last, so an extra section replaces a figure above that has the same key.
    for (auto& [key, value] : m_extra.items())
        j[key] = value;
    return j;
}

bool RunReport::Write(const std::string& path, const nlohmann::ordered_json& report,
                      std::string& error) const {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    const std::string text = report.dump(2) + "\n";
    // A full disk shows at the write, at the flush or only at the close: each is checked.
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
    // Saved before fclose, which may change errno.
    int failure = written ? 0 : errno;
    // fclose comes first in the condition so that the file is closed even after a failed write,
    // whose error is the one kept.
    if (std::fclose(file) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (!written)
        error = std::strerror(failure);
    return written;
}

} // namespace kerbside
