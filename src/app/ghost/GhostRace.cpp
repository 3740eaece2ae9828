/*
 * Races the player against the best stored run of the same snake variant and records the current
 * run to replace it. Log events only note the release and the end; AfterFrame acts on them, since
 * it is there that the car's pose is read. Each frame it samples the car, moves the ghost to the
 * same time since release and measures the gap. A new run or scene resets all of this and loads
 * the ghost again.
 */
#include "app/ghost/GhostRace.hpp"

#include "app/ghost/GhostFile.hpp"
#include "core/Engine.hpp"
#include "core/EventLog.hpp"
#include "core/Quaternion.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "core/lang/Texts.hpp"
#include "hud/CarReadout.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/GhostCarBuilder.hpp"
#include "services/GameSettings.hpp"
#include "snake/SnakeRun.hpp"

#include <cstdio>

namespace kerbside {

GhostRace::GhostRace(std::filesystem::path storeFile, std::function<bool()> storeSaves)
    : m_storeFile(std::move(storeFile)), m_storeSaves(std::move(storeSaves)) {
    // With no store path nothing is listened to, and AfterFrame returns at once for the same
    // reason.
    if (m_storeFile.empty())
        return;
    // The run's own moments, not timers: the start countdown may change, the release stays the start.
    m_sink = EventLog::AddSink([this](const EventLog::Event& e) {
        if (e.name == "snake_release") {
            m_releasedAt = Time::timeAsDouble();
            m_releasePending = true;
        } else if (e.name == "snake_game_over") {
            const EventLog::Value* score = e.Find("score");
            m_endedWithScore = score && std::holds_alternative<int>(*score) ? std::get<int>(*score) : 0;
        }
    });
}

GhostRace::~GhostRace() {
    if (m_sink)
        EventLog::RemoveSink(m_sink);
}

void GhostRace::AfterFrame(Engine& engine) {
    if (m_storeFile.empty())
        return;
    // The run is compared as well as the scene, because starting the same variant again can bring
    // a new run under an unchanged index.
    if (SnakeRun::I.get() != m_run.get() || engine.activeSceneIndex() != m_scene)
        StartScene(engine);
    if (!m_run || !m_run->carBody) {
        m_gap.reset();
        return;
    }
    const GhostPath::Pose car = CarPose();
    // The first sample is the pose in the first frame handled after the release, and that frame is
    // not added a second time.
    if (m_releasePending) {
        m_releasePending = false;
        m_recorder.Begin(car);
        m_gapHint = 0;
    } else if (m_recorder.recording()) {
        m_recorder.Add(SinceRelease(), car);
    }
    PlaceGhost();
    MeasureGap(car);
    // This comes last so that the final frame's pose is in the recording. The score stays set
    // until the next StartScene, so the recording() test decides whether there is a run to finish.
    if (m_endedWithScore && m_recorder.recording())
        Finish(*m_endedWithScore);
}

void GhostRace::StartScene(Engine& engine) {
    m_run = SnakeRun::I;
    m_scene = engine.activeSceneIndex();
    m_best.reset();
    m_ghostCar.reset();
    m_recorder = {};
    m_releasedAt.reset();
    m_releasePending = false;
    m_endedWithScore.reset();
    m_gap.reset();
    if (!m_run)
        return;
    m_best = GhostFile::Load(GhostFile::PathFor(m_storeFile, m_scene), m_scene);
    // A file with zero samples parses well but gives no path to follow, so it counts as no ghost
    // and any score may replace it.
    if (m_best && m_best->empty())
        m_best.reset();
    if (m_best) {
        m_ghostCar = Ref<SceneObject>(GhostCarBuilder::Build(engine));
        // With no release noted yet the elapsed time is 0, so the ghost waits at its first sample.
        PlaceGhost();
    }
}

void GhostRace::Finish(int score) {
    GhostPath run = m_recorder.Finish(score);
    m_gap.reset();
    // An equal score keeps the older ghost. m_best is left as it is, so a newly saved run is raced
    // only after the next StartScene.
    if ((m_best && run.score <= m_best->score) || !m_storeSaves())
        return;
    GhostFile::Save(GhostFile::PathFor(m_storeFile, m_scene), run, m_scene);
}

GhostPath::Pose GhostRace::CarPose() const {
    const Transform& car = m_run->carBody->gameObject().transform();
    return {car.position(), CarReadout::HeadingDegrees(car)};
}

double GhostRace::SinceRelease() const {
    return m_releasedAt ? Time::timeAsDouble() - *m_releasedAt : 0;
}

void GhostRace::PlaceGhost() {
    if (!m_ghostCar || !m_best)
        return;
    // The setting can change from the pause menu in the middle of a run.
    m_ghostCar->SetActive(GameSettings::Current().snakeGhost);
    const GhostPath::Pose pose = m_best->At(SinceRelease());
    m_ghostCar->transform().SetPosition(pose.position);
    m_ghostCar->transform().SetRotation(Quaternion::Euler({0, pose.heading, 0}));
}

void GhostRace::MeasureGap(const GhostPath::Pose& car) {
    // Clearing first means that each early return leaves no stale gap on show. m_best can be read
    // without a test because the ghost car is built only when there is one.
    m_gap.reset();
    // Once the ghost's own run is over there is no one to be behind.
    if (!m_ghostCar || !m_ghostCar->activeSelf() || !m_recorder.recording() ||
        SinceRelease() > m_best->duration())
        return;
    // Positive means behind: 12 s after release, at a place the ghost passed at 10.5 s, the gap is
    // +1.5.
    m_gap = SinceRelease() - m_best->TimeNearest(car.position, m_gapHint);
}

std::string GhostRace::GapText() const {
    if (!m_gap)
        return {};
    char seconds[32];
    // The plus flag keeps the sign on positive gaps too, so behind and ahead read as "+1.5" and
    // "-1.5".
    std::snprintf(seconds, sizeof seconds, "%+.1f", *m_gap);
    return Texts::Formatted("ghost.gap", {seconds});
}

} // namespace kerbside
