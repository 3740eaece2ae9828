#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/FrameTimeHistogram.hpp"

namespace kerbside {

// The summary of a run written by --report: frames, clocks, physics steps, scene, coins, frame
// times (median and 99th percentile of the wall time per frame), plus sections the scenes add.
class RunReport {
  public:
    void RecordFrame(double wallMilliseconds) { m_frameMs.Record(wallMilliseconds); }
    // Extra sections (traffic statistics and the like).
    nlohmann::ordered_json& extra() { return m_extra; }
    nlohmann::ordered_json ToJson(long long frames, double gameSeconds, double wallSeconds,
                                  unsigned long long physicsSteps, int scene, const int* coins) const;
    // On failure (no such folder, a full disk) returns false with `error` saying why.
    bool Write(const std::string& path, const nlohmann::ordered_json& report, std::string& error) const;
    // The exact percentile of a sample, interpolated between neighbouring ranks.
    static double Percentile(std::vector<double> samples, double p);

  private:
    FrameTimeHistogram m_frameMs; // constant memory however long the run
    nlohmann::ordered_json m_extra = nlohmann::ordered_json::object();
};

} // namespace kerbside
