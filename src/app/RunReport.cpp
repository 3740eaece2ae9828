#include "app/RunReport.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace kerbside {

double RunReport::Percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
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
    j["frame_ms"] = {{"median", Percentile(m_frameMs, 50)}, {"p99", Percentile(m_frameMs, 99)}};
    for (auto& [key, value] : m_extra.items()) j[key] = value;
    return j;
}

bool RunReport::Write(const std::string& path, const nlohmann::ordered_json& report) const {
    std::ofstream out(path);
    if (!out) return false;
    out << report.dump(2) << '\n';
    return static_cast<bool>(out);
}

} // namespace kerbside
