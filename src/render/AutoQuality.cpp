#include "render/AutoQuality.hpp"

#include <algorithm>

namespace kerbside {
namespace {

// Slower than this over a stretch lowers the quality; faster than the second for a few stretches
// running raises it (the gap keeps it from see-sawing).
constexpr double kSlowFrame = AutoQuality::kTargetFrame * 1.06;
constexpr double kFastFrame = AutoQuality::kTargetFrame * 0.7;
constexpr int kFastStretchesToRaise = 3;
constexpr int kSmallestShadowMap = 512;
// The car keeps its shadow however slow the frames are; it only follows the car less often.
constexpr int kRarestShadow = 4;
constexpr float kShortestDrawDistance = 350;

} // namespace

AutoQuality::AutoQuality(RenderQuality best) : m_best(best), m_quality(best) {}

void AutoQuality::Tick(double now) {
    if (m_last >= 0 && now > m_last)
        m_stretch[static_cast<size_t>(m_frames++)] = now - m_last;
    m_last = now;
    if (m_frames < kJudgedFrames)
        return;
    double average = Judge();
    m_frames = 0;
    if (average > kSlowFrame) {
        m_fastStretches = 0;
        Lower();
    } else if (average < kFastFrame) {
        if (++m_fastStretches >= kFastStretchesToRaise) {
            m_fastStretches = 0;
            Raise();
        }
    } else {
        m_fastStretches = 0;
    }
}

double AutoQuality::Judge() {
    std::sort(m_stretch.begin(), m_stretch.end());
    const size_t kept = m_stretch.size() - m_stretch.size() / 5;
    double sum = 0;
    for (size_t i = 0; i < kept; ++i)
        sum += m_stretch[i];
    return sum / static_cast<double>(kept);
}

bool AutoQuality::Lower() {
    if (m_quality.renderScale > kLowestScale + 0.001f) {
        m_quality.renderScale = std::max(kLowestScale, m_quality.renderScale - kScaleStep);
        // A picture stretched to the window is soft at its edges already: the smoothing pass, which
        // holds the frame until the world is drawn, goes with the first step down.
        m_quality.smoothEdges = false;
        return true;
    }
    if (m_quality.shadowMapSize > kSmallestShadowMap) {
        m_quality.shadowMapSize /= 2;
        m_quality.shadowRadius *= 0.8f;
        return true;
    }
    if (m_quality.shadowEvery < kRarestShadow) {
        m_quality.shadowEvery = std::min(kRarestShadow, m_quality.shadowEvery * 2);
        return true;
    }
    if (m_quality.drawDistance > kShortestDrawDistance) {
        m_quality.drawDistance = std::max(kShortestDrawDistance, m_quality.drawDistance * 0.75f);
        return true;
    }
    return false;
}

bool AutoQuality::Raise() {
    if (m_quality.drawDistance < m_best.drawDistance) {
        m_quality.drawDistance = std::min(m_best.drawDistance, m_quality.drawDistance / 0.75f);
        return true;
    }
    if (m_quality.shadowEvery > m_best.shadowEvery) {
        m_quality.shadowEvery = std::max(m_best.shadowEvery, m_quality.shadowEvery / 2);
        return true;
    }
    if (m_quality.shadowMapSize < m_best.shadowMapSize) {
        m_quality.shadowMapSize *= 2;
        m_quality.shadowRadius = std::min(m_best.shadowRadius, m_quality.shadowRadius / 0.8f);
        return true;
    }
    if (m_quality.renderScale < m_best.renderScale - 0.001f) {
        m_quality.renderScale = std::min(m_best.renderScale, m_quality.renderScale + kScaleStep);
        m_quality.smoothEdges = m_best.smoothEdges && m_quality.renderScale >= m_best.renderScale - 0.001f;
        return true;
    }
    return false;
}

} // namespace kerbside
