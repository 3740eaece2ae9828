/*
 * Builds a ring of inactive sphere children in Awake, which Emit then hands out in turn,
 * restarting a puff even if it is still live. Emit and Update both go through Age, the one place
 * that sets a puff's size and fade and retires it. Emit does nothing until Awake has filled the
 * pool.
 */
#include "car/PuffEmitter.hpp"

#include <algorithm>

#include "core/Engine.hpp"
#include "core/Mathf.hpp"
#include "core/MeshFactory.hpp"
#include "core/MeshRenderer.hpp"
#include "core/Time.hpp"

namespace kerbside {

void PuffEmitter::Awake() {
    BuildPool();
}

void PuffEmitter::BuildPool() {
    m_mesh = std::make_shared<const Mesh>(MeshFactory::Sphere(0.5f, 4, 6, Color::White()));
    Engine& engine = gameObject().engine();
    // Clamped before the cast, which would turn a negative poolSize into a huge count.
    m_puffs.resize(static_cast<size_t>(std::max(1, poolSize)));
    for (size_t i = 0; i < m_puffs.size(); ++i) {
        SceneObject& object = engine.CreateObject(kPuffName, &transform());
        auto& renderer = object.AddComponent<MeshRenderer>(m_mesh);
        renderer.tint = color;
        object.SetActive(false);
        m_puffs[i].object = object;
        m_puffs[i].renderer = renderer;
    }
}

void PuffEmitter::Emit(Vector3 position) {
    if (m_puffs.empty())
        return;
    Puff& puff = m_puffs[m_next];
    m_next = (m_next + 1) % m_puffs.size();
    if (!puff.object)
        return;
    puff.age = 0;
    puff.live = true;
    puff.object->transform().SetPosition(position);
    puff.object->SetActive(true);
    // Ageing by zero sets the starting size and full tint now, so a reused puff does not show its
    // last faded state.
    Age(puff, 0);
}

void PuffEmitter::Update() {
    float deltaTime = Time::deltaTime();
    for (Puff& puff : m_puffs)
        if (puff.live && puff.object)
            Age(puff, deltaTime);
}

void PuffEmitter::Age(Puff& puff, float deltaTime) {
    puff.age += deltaTime;
    if (puff.age >= lifetime) {
        puff.live = false;
        puff.object->SetActive(false);
        return;
    }
    // With the defaults, an age of 0.45 gives t = 0.5: size 0.875 and alpha 0.35.
    float t = puff.age / std::max(lifetime, 1e-3f);
    Transform& at = puff.object->transform();
    at.Translate(Vector3::up() * (riseSpeed * deltaTime));
    at.SetLocalScale(Vector3::one() * Mathf::Lerp(startSize, endSize, t));
    if (puff.renderer) {
        Color faded = color;
        faded.a = color.a * (1 - t);
        puff.renderer->tint = faded;
    }
}

int PuffEmitter::livePuffs() const {
    return static_cast<int>(
        std::count_if(m_puffs.begin(), m_puffs.end(), [](const Puff& p) { return p.live; }));
}

} // namespace kerbside
