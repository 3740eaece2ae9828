#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/FrameTimeHistogram.hpp"

namespace kerbside {

// The summary of a run written by --report: frames, clocks, physics steps, scene, coins, frame
// times (median and 99th percentile of the time the game spent on a frame, and in a window of the
// time between frames reaching the screen), plus sections the scenes add.
class RunReport {
  public:
    void RecordFrame(double wallMilliseconds) { m_frameMs.Record(wallMilliseconds); }
    void RecordPresented(double intervalMilliseconds) {
        m_presentedMs.Record(intervalMilliseconds);
        m_presented = true;
    }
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
    FrameTimeHistogram m_presentedMs;
    bool m_presented = false;
    nlohmann::ordered_json m_extra = nlohmann::ordered_json::object();
};

} // namespace kerbside
