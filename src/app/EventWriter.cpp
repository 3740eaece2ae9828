/*
 * Streams game events to a file by registering a sink with the event log. Open creates the file
 * and subscribes, each event then becomes a line stamped with the game time and frame of that
 * moment, and Close unsubscribes before it closes the file. The first write failure is remembered
 * and decides what Close answers.
 */
#include "app/EventWriter.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "app/CommandLine.hpp"
#include "core/Time.hpp"

namespace kerbside {
namespace {

nlohmann::ordered_json ToJson(const EventLog::Value& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(v)>;
            // A position becomes an array of three numbers. A number that is infinite or not a
            // number becomes null, as JSON has no form for it.
            if constexpr (std::is_same_v<T, Vector3>)
                return nlohmann::ordered_json::array({v.x, v.y, v.z});
            else if constexpr (std::is_same_v<T, double>)
                return std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json(nullptr);
            else
                return v;
        },
        value);
}

} // namespace

bool EventWriter::Open(const std::string& path, std::string& error) {
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) {
        error = "kerbside: cannot write the events file " + CommandLine::Quoted(path) + " (" +
                std::strerror(errno) + ")";
        return false;
    }
    m_path = path;
    // The sink holds a pointer to this object, so the writer must stay at its address until Close
    // removes the sink.
    m_sink = EventLog::AddSink(
        [this](const EventLog::Event& e) { Write(ToJsonLine(e, Time::timeAsDouble(), Time::frameCount())); });
    return true;
}

void EventWriter::Write(const std::string& line) {
    if (m_failed)
        return; // said once; the rest would be cut off anyway
    // Flushed at once, so the events of a run that is killed are on disk up to its last moment.
    if (std::fputs(line.c_str(), m_file) < 0 || std::fputc('\n', m_file) == EOF || std::fflush(m_file) != 0)
        Failed(errno);
}

void EventWriter::Failed(int error) {
    m_failed = true;
    std::fprintf(stderr, "kerbside: writing the events file %s failed (%s)\n",
                 CommandLine::Quoted(m_path).c_str(), std::strerror(error));
}

// The sink goes first, so no event can reach a closed file. A repeated call finds neither sink nor
// file, which lets the destructor call it after an explicit Close.
bool EventWriter::Close() {
    if (m_sink)
        EventLog::RemoveSink(m_sink);
    m_sink = 0;
    if (!m_file)
        return true;
    // Closing can fail too; that failure is reported only when no earlier one was.
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!closed && !m_failed)
        Failed(errno);
    return !m_failed;
}

EventWriter::~EventWriter() {
    Close();
}

std::string EventWriter::ToJsonLine(const EventLog::Event& event, double gameSeconds, long long frame) {
    nlohmann::ordered_json j;
    // Rounded to milliseconds: 41.52049 is written as 41.52.
    j["t"] = std::round(gameSeconds * 1000.0) / 1000.0;
    j["frame"] = frame;
    j["event"] = event.name;
    for (const EventLog::Field& f : event.fields)
        j[f.key] = ToJson(f.value);
    return j.dump();
}

} // namespace kerbside
