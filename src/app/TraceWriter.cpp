#include "app/TraceWriter.hpp"

#include <cmath>
#include <cstdio>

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

} // namespace

bool TraceWriter::Open(const std::string& path) {
    m_file.open(path, std::ios::out | std::ios::trunc);
    m_next = 0;
    return m_file.is_open();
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
    line += ",\"stuck_s\":" + Number(sample.stuckSeconds, 2);
    return line + "}";
}

void TraceWriter::Write(double gameSeconds, const TraceSample& sample) {
    if (!isOpen())
        return;
    m_file << Line(gameSeconds, sample) << '\n';
    m_file.flush();
    // The next mark after this moment: a long frame writes one line, not a burst.
    m_next = (std::floor(gameSeconds / kInterval + 1e-6) + 1) * kInterval;
}

} // namespace kerbside
