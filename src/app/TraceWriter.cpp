#include "app/TraceWriter.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/CommandLine.hpp"

namespace kerbside {
namespace {

// A number with at most `decimals` places and no trailing zeros: millimetres and hundredths are
// plenty to follow a drive, and keep the lines short.
std::string Number(double value, int decimals) {
    if (!std::isfinite(value))
        return "null";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

std::string Position(Vector3 p) {
    return "{\"position\":[" + Number(p.x, 3) + "," + Number(p.y, 3) + "," + Number(p.z, 3) + "]}";
}

std::string HudObject(const HudReadout& hud) {
    std::string text = "{\"distance_m\":" + (hud.distanceMetres ? Number(*hud.distanceMetres, 1) : "null");
    text += ",\"fare\":" + (hud.fare ? std::to_string(*hud.fare) : std::string("null"));
    text += ",\"turn\":";
    if (hud.turn)
        text += std::string("{\"dir\":\"") + (hud.turn->right ? "right" : "left") +
                "\",\"metres\":" + std::to_string(hud.turn->metres) + "}";
    else
        text += "null";
    text += ",\"route\":[";
    for (size_t i = 0; i < hud.route.size(); ++i)
        text += (i ? ",[" : "[") + Number(hud.route[i].x, 2) + "," + Number(hud.route[i].z, 2) + "]";
    return text + "]}";
}

} // namespace

bool TraceWriter::Open(const std::string& path) {
    m_file.open(path, std::ios::out | std::ios::trunc);
    m_path = path;
    m_next = 0;
    m_failed = false;
    return m_file.is_open();
}

bool TraceWriter::Close() {
    if (!isOpen())
        return !m_failed;
    m_file.close();
    if (m_file.fail())
        Failed();
    return !m_failed;
}

void TraceWriter::Failed() {
    const int error = errno;
    if (m_failed)
        return; // said once; the rest would be cut off anyway
    m_failed = true;
    std::fprintf(stderr, "kerbside: writing the trace file %s failed (%s)\n",
                 CommandLine::Quoted(m_path).c_str(), std::strerror(error));
}

std::string TraceWriter::Line(double gameSeconds, const TraceSample& sample) {
    std::string line = "{\"t\":" + Number(gameSeconds, 4) + ",\"car\":";
    if (sample.car) {
        const TraceSample::Car& car = *sample.car;
        line += "{\"position\":[" + Number(car.position.x, 3) + "," + Number(car.position.y, 3) + "," +
                Number(car.position.z, 3) + "],\"heading\":" + Number(car.heading, 2) +
                ",\"speed_kmh\":" + Number(car.speedKmh, 2) + ",\"steer\":" + Number(car.steer, 3) + "}";
    } else {
        line += "null";
    }
    line += ",\"camera\":" + Position(sample.camera);
    line += ",\"target\":" + (sample.target ? Position(*sample.target) : std::string("null"));
    line +=
        ",\"minimap_arrow\":" + (sample.minimapArrow ? Number(*sample.minimapArrow, 2) : std::string("null"));
    line += ",\"hud\":" + (sample.hud ? HudObject(*sample.hud) : std::string("null"));
    line += ",\"stuck_s\":" + Number(sample.stuckSeconds, 2);
    return line + "}";
}

void TraceWriter::Write(double gameSeconds, const TraceSample& sample) {
    if (!isOpen())
        return;
    if (!m_failed) {
        errno = 0;
        m_file << Line(gameSeconds, sample) << '\n';
        // Flushed at once, so the trace of a run that is killed reaches its last moment.
        if (!m_file.flush())
            Failed();
    }
    // The next mark after this moment: a long frame writes one line, not a burst.
    m_next = (std::floor(gameSeconds / kInterval + 1e-6) + 1) * kInterval;
}

} // namespace kerbside
