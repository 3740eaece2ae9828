#include "app/ghost/GhostRecorder.hpp"

#include <utility>

namespace kerbside {

void GhostRecorder::Begin(const GhostPath::Pose& atRelease) {
    m_path = {};
    // Room for a long run at once, so that the frames of the run do not grow the list.
    m_path.samples.reserve(kRoomForSeconds * static_cast<std::size_t>(GhostPath::kSampleRate));
    m_path.samples.push_back(atRelease);
    m_last = atRelease;
    m_lastSeconds = 0;
    m_recording = true;
}

void GhostRecorder::Add(double secondsSinceRelease, const GhostPath::Pose& pose) {
    if (!m_recording || secondsSinceRelease <= m_lastSeconds)
        return;
    for (;;) {
        const double due = static_cast<double>(m_path.samples.size()) / GhostPath::kSampleRate;
        // A hair of slack, so that a sample due exactly on this frame is not put off by rounding.
        if (due > secondsSinceRelease + 1e-9)
            break;
        const auto t = static_cast<float>((due - m_lastSeconds) / (secondsSinceRelease - m_lastSeconds));
        m_path.samples.push_back(GhostPath::Between(m_last, pose, t));
    }
    m_last = pose;
    m_lastSeconds = secondsSinceRelease;
}

GhostPath GhostRecorder::Finish(int score) {
    m_recording = false;
    m_path.score = score;
    return std::move(m_path);
}

} // namespace kerbside
