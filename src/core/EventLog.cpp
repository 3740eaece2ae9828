/*
 * Hands each emitted event straight to the registered sinks, which sit in one process-wide map and
 * run in the order they were added.
 */
#include "core/EventLog.hpp"

#include <map>

namespace kerbside {
namespace {

struct Sinks {
    std::map<int, EventLog::Sink> sinks;
    int next = 1;
};

Sinks& State() {
    static Sinks s;
    return s;
}

} // namespace

const EventLog::Value* EventLog::Event::Find(const std::string& key) const {
    for (const Field& f : fields)
        if (f.key == key)
            return &f.value;
    return nullptr;
}

void EventLog::Emit(std::string name, std::vector<Field> fields) {
    // With no sink the event is dropped, not kept for a later one.
    if (State().sinks.empty())
        return;
    Event event{std::move(name), std::move(fields)};
    for (auto& [id, sink] : State().sinks)
        sink(event);
}

int EventLog::AddSink(Sink sink) {
    // Ids are not reused after a removal.
    int id = State().next++;
    State().sinks[id] = std::move(sink);
    return id;
}

void EventLog::RemoveSink(int id) {
    State().sinks.erase(id);
}

} // namespace kerbside
