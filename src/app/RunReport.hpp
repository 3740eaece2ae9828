#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kerbside {

// The summary of a run written by --report: frames, clocks, physics steps, scene, coins, frame
// times (median and 99th percentile of the wall time per frame), plus sections the scenes add.
class RunReport {
public:
    void RecordFrame(double wallMilliseconds) { m_frameMs.push_back(wallMilliseconds); }
    // Extra sections (traffic statistics and the like).
    nlohmann::ordered_json& extra() { return m_extra; }
    nlohmann::ordered_json ToJson(long long frames, double gameSeconds, double wallSeconds, unsigned long long physicsSteps,
                                  int scene, const int* coins) const;
    bool Write(const std::string& path, const nlohmann::ordered_json& report) const;
    static double Percentile(std::vector<double> samples, double p);

private:
    std::vector<double> m_frameMs;
    nlohmann::ordered_json m_extra = nlohmann::ordered_json::object();
};

} // namespace kerbside
