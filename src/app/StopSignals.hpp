#pragma once

#include <csignal>

namespace kerbside {

// SIGINT, SIGTERM and SIGHUP (Ctrl+C, a kill, the terminal closed) ask the run to end as it ends when
// its time is up, so the store, the outputs and a recording are finished properly. Held for the life
// of a run; the handlers it replaced come back when it goes.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    static bool received();

  private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_previous[3]{};
};

} // namespace kerbside
