/*
 * Works in two halves joined by WheelState::surface. FixedUpdate finds that index from the
 * collider's tag and sets the wheel's friction curves; Update uses it to puff particles and pick
 * the sound. The index serves both m_surfaces and m_particles, so UseTable replaces the table,
 * resets the indices and remakes the emitters together. Start must save the wheels' own curves
 * before FixedUpdate first overwrites them.
 */
#include "car/SurfaceSystem.hpp"

#include <algorithm>
#include <cmath>

#include "car/PuffEmitter.hpp"
#include "car/SurfaceTable.hpp"
#include "core/AudioSource.hpp"
#include "core/Resources.hpp"
#include "core/Time.hpp"
#include "physics/Collider.hpp"

namespace kerbside {

void SurfaceSystem::Start() {
    if (wheels.empty())
        for (WheelCollider* wheel : gameObject().GetComponentsInChildren<WheelCollider>(true))
            wheels.emplace_back(wheel);
    // The wheels' curves as the scene set them up are what they go back to.
    m_wheels.clear();
    // Null entries are dropped, so positions can shift: with wheels {A, null, B}, B is wheel 1 for
    // SurfaceUnder.
    for (const auto& wheel : wheels)
        if (wheel)
            m_wheels.push_back({wheel, wheel->forwardFriction, wheel->sidewaysFriction});
    if (!m_tableGiven)
        LoadTable();
}

void SurfaceSystem::LoadTable() {
    auto table = Resources::Load<SurfaceTable>(SurfaceTable::kResourcePath);
    // Without the resource the table is empty, and the wheels run on their own curves.
    UseTable(table ? table->GroundSurfaces() : std::vector<GroundSurface>{});
}

void SurfaceSystem::UseTable(std::vector<GroundSurface> table) {
    m_tableGiven = true;
    m_surfaces = std::move(table);
    // An old index could point past the end of the new table.
    for (WheelState& state : m_wheels)
        state.surface = -1;
    MakeParticleSystems();
}

void SurfaceSystem::MakeParticleSystems() {
    for (const auto& emitter : m_particles)
        if (emitter)
            Object::Destroy(&emitter->gameObject());
    // One slot per surface, left null where there are no particles, keeps the two lists in step.
    m_particles.assign(m_surfaces.size(), nullptr);
    for (size_t i = 0; i < m_surfaces.size(); ++i) {
        const GroundSurface& surface = m_surfaces[i];
        if (!surface.emitParticles || !surface.particleTemplate)
            continue;
        SceneObject* system = surface.particleTemplate.Instantiate();
        if (!system)
            continue;
        system->tag = PuffEmitter::kParticlesTag;
        m_particles[i] = system->GetComponentInChildren<PuffEmitter>(true);
    }
}

// The first surface with the tag wins. One with an empty tagName never matches, not even a
// collider whose tag is empty.
int SurfaceSystem::SurfaceIndexOfTag(const std::string& tag) const {
    for (size_t i = 0; i < m_surfaces.size(); ++i)
        if (!m_surfaces[i].tagName.empty() && m_surfaces[i].tagName == tag)
            return static_cast<int>(i);
    return -1;
}

// A wheel list outranks the tag: a wheel missing from it is refused even if its tag matches. With
// neither set, the surface applies to every wheel.
bool SurfaceSystem::AppliesTo(const GroundSurface& surface, const WheelCollider& wheel) const {
    if (!surface.wheels.empty())
        return std::any_of(surface.wheels.begin(), surface.wheels.end(),
                           [&](const Ref<WheelCollider>& w) { return w.get() == &wheel; });
    return surface.wheelTagName.empty() || wheel.gameObject().CompareTag(surface.wheelTagName);
}

const GroundSurface* SurfaceSystem::SurfaceUnder(size_t index) const {
    if (index >= m_wheels.size() || m_wheels[index].surface < 0)
        return nullptr;
    return &m_surfaces[static_cast<size_t>(m_wheels[index].surface)];
}

void SurfaceSystem::FixedUpdate() {
    for (WheelState& state : m_wheels)
        ApplyCurves(state);
}

void SurfaceSystem::ApplyCurves(WheelState& state) {
    WheelHit hit;
    // In the air the wheel keeps what it had: it grips nothing either way.
    if (!state.wheel || !state.wheel->GetGroundHit(hit))
        return;
    state.surface = hit.collider ? SurfaceIndexOfTag(hit.collider->gameObject().tag) : -1;
    WheelCollider& wheel = *state.wheel;
    const GroundSurface* surface =
        state.surface >= 0 ? &m_surfaces[static_cast<size_t>(state.surface)] : nullptr;
    if (surface && surface->applyFrictionCurves && AppliesTo(*surface, wheel)) {
        wheel.forwardFriction = surface->forwardFriction;
        wheel.sidewaysFriction = surface->sidewaysFriction;
    } else {
        // Also reached on a known surface that has no curves or is not meant for this wheel. Its
        // index stays set, so puffs and sound still work there.
        wheel.forwardFriction = state.ownForward;
        wheel.sidewaysFriction = state.ownSideways;
    }
}

void SurfaceSystem::Update() {
    float deltaTime = Time::deltaTime();
    std::string slippingClip;
    // The call comes first in the condition so that every wheel's timer and puffs run even after a
    // clip is found. The first slipping wheel whose surface has a clip decides the sound.
    for (WheelState& state : m_wheels)
        if (PuffIfSlipping(state, deltaTime) && slippingClip.empty())
            slippingClip = m_surfaces[static_cast<size_t>(state.surface)].clip;
    PlaySurfaceSound(slippingClip);
}

bool SurfaceSystem::PuffIfSlipping(WheelState& state, float deltaTime) {
    state.sincePuff += deltaTime;
    WheelHit hit;
    // The index survives while the wheel is in the air, so contact has to be checked again here.
    if (state.surface < 0 || !state.wheel || !state.wheel->GetGroundHit(hit))
        return false;
    if (std::fabs(hit.forwardSlip) <= particleForwardSlip &&
        std::fabs(hit.sidewaysSlip) <= particleSidewaysSlip)
        return false;
    const Ref<PuffEmitter>& emitter = m_particles[static_cast<size_t>(state.surface)];
    // The timer also runs without slip, so a new slip after a pause puffs at once. At 0.03 s a
    // frame and the default interval, a steady slip puffs every third frame.
    if (emitter && state.sincePuff >= puffInterval) {
        emitter->Emit(hit.point + hit.normal * (state.wheel->radius * 0.5f));
        state.sincePuff = 0;
    }
    // True even when no puff was due, because the sound depends on the slip alone.
    return true;
}

void SurfaceSystem::PlaySurfaceSound(const std::string& clip) {
    if (!surfaceSound)
        return;
    if (clip.empty()) {
        if (surfaceSound->isPlaying())
            surfaceSound->Stop();
        return;
    }
    // A steady slip leaves the playing clip alone; Play is called only for a new clip or a stopped
    // source.
    if (surfaceSound->clip != clip || !surfaceSound->isPlaying()) {
        surfaceSound->clip = clip;
        surfaceSound->loop = true;
        surfaceSound->Play();
    }
}

} // namespace kerbside
