#pragma once

#include <cstdio>
#include <string>

#include "core/EventLog.hpp"

namespace kerbside {

// Writes every game event as one JSON line, flushed when the event happens:
//   {"t": 41.52, "frame": 2491, "event": "delivery", "length": 812, ...}
class EventWriter {
  public:
    // Returns false (with the file not opened, and `error` one line saying why) when the path
    // cannot be written.
    bool Open(const std::string& path, std::string& error);
    // Closes the file; returns false when any write failed (a full disk), which is reported on
    // stderr the moment it happens. Without a file there is nothing to fail.
    bool Close();
    ~EventWriter();
    static std::string ToJsonLine(const EventLog::Event& event, double gameSeconds, long long frame);

  private:
    void Write(const std::string& line);
    void Failed(int error);

    std::FILE* m_file = nullptr;
    std::string m_path;
    bool m_failed = false;
    int m_sink = 0;
};

} // namespace kerbside
