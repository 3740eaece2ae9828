#pragma once

#include <cstdio>
#include <string>

#include "core/EventLog.hpp"

namespace kerbside {

// Writes every game event as one JSON line, flushed when the event happens:
//   {"t": 41.52, "frame": 2491, "event": "delivery", "length": 812, ...}
class EventWriter {
public:
    // Returns false (with the file not opened) when the path cannot be written.
    bool Open(const std::string& path);
    ~EventWriter();
    static std::string ToJsonLine(const EventLog::Event& event, double gameSeconds, long long frame);

private:
    std::FILE* m_file = nullptr;
    int m_sink = 0;
};

} // namespace kerbside
