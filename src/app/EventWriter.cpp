#include "app/EventWriter.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/Time.hpp"

namespace kerbside {
namespace {

nlohmann::ordered_json ToJson(const EventLog::Value& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(v)>;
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

bool EventWriter::Open(const std::string& path) {
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) return false;
    m_sink = EventLog::AddSink([this](const EventLog::Event& e) {
        std::string line = ToJsonLine(e, Time::timeAsDouble(), Time::frameCount());
        std::fputs(line.c_str(), m_file);
        std::fputc('\n', m_file);
        std::fflush(m_file);
    });
    return true;
}

EventWriter::~EventWriter() {
    if (m_sink) EventLog::RemoveSink(m_sink);
    if (m_file) std::fclose(m_file);
}

std::string EventWriter::ToJsonLine(const EventLog::Event& event, double gameSeconds, long long frame) {
    nlohmann::ordered_json j;
    j["t"] = std::round(gameSeconds * 1000.0) / 1000.0;
    j["frame"] = frame;
    j["event"] = event.name;
    for (const EventLog::Field& f : event.fields) j[f.key] = ToJson(f.value);
    return j.dump();
}

} // namespace kerbside
