/*
 * Fades the beacon by the taxi's horizontal distance, after the frame's other updates.
 */
#include "taxi/MarkerBeacon.hpp"

#include <algorithm>

#include "core/Engine.hpp"
#include "core/Mathf.hpp"
#include "core/MeshRenderer.hpp"

namespace kerbside {

void MarkerBeacon::LateUpdate() {
    if (!m_renderer)
        m_renderer = GetComponent<MeshRenderer>();
    if (!m_taxi)
        m_taxi = gameObject().engine().FindWithTag("Player");
    if (!m_renderer || !m_taxi)
        return;
    Vector3 offset = m_taxi->transform().position() - transform().position();
    offset.y = 0;
    // At 31.5 m the share is 13.5 / 27 = 0.5, giving an alpha of 0.275; the 0.1 floor prevents a
    // division by zero.
    float share = Mathf::Clamp01((offset.magnitude() - goneWithin) / std::max(fullFrom - goneWithin, 0.1f));
    m_renderer->tint.a = opacity * share;
    m_renderer->enabled = share > 0;
}

} // namespace kerbside
