#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "core/Vector3.hpp"

namespace kerbside {

// Game events for the run's event file and for tests: a name and a few named values. The sink
// adds the time and frame and writes a line at once.
class EventLog {
  public:
    using Value = std::variant<bool, int, long long, double, std::string, Vector3>;
    struct Field {
        std::string key;
        Value value;
    };
    struct Event {
        std::string name;
        std::vector<Field> fields;
        const Value* Find(const std::string& key) const;
    };
    using Sink = std::function<void(const Event&)>;

    static void Emit(std::string name, std::vector<Field> fields = {});
    // Adds a sink; returns its id for removal.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

} // namespace kerbside
