#pragma once

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Vector3.hpp"
#include "scenes/FigurePose.hpp"

#include <cstdint>
#include <vector>

namespace kerbside {

class CityLayout;
class JunctionController;

// People walking the pavements: each keeps to the walking strip of a pavement, and at the end of
// it turns the corner onto the pavement of the crossing street on the same side (or turns back at
// a dead end), so nobody ever steps into a road. They are only seen: no solids, no draws from the
// game's random numbers, so the simulation plays the same with or without them.
class PedestrianCrowd : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    struct Walker {
        int pavement = 0;
        bool forward = true; // along the pavement's street direction
        float along = 0;     // metres from the pavement's start
        float fromKerb = 2.4f;
        float speed = 1.3f; // metres a second
        float phase = 0;    // of the stride, radians
        std::uint8_t look = 0;
        // Going round a corner: a straight walk from one pavement's end to the next one's start.
        bool cornering = false;
        Vector3 cornerFrom, cornerTo;
        float cornerDone = 0;
        float cornerSpan = 0; // metres from cornerFrom to cornerTo
        // Where this walker turns off its pavement at each end, worked out once per pavement.
        int turnsFor = -1;
        float turnFrom = 0, turnTo = 0;
        // Far from the camera a walker is stepped only now and then, by all the time it slept.
        bool awake = true;
        // One who crosses the road at a junction's zebra instead (its walk is the corner walk),
        // waiting on the kerb until the junction's lights give the crossing time.
        int crossing = -1;
        bool waiting = false;
    };

    // One per this many metres of pavement.
    static constexpr float kMetresPerWalker = 38;

    // Walkers within this reach of the camera are stepped every frame; the figures are drawn
    // nearer than that, so nobody the player can see ever sleeps.
    static constexpr float kAwakeReach = 110;
    // The others are stepped one group in so many frames.
    static constexpr int kSleepGroups = 8;

    // A junction with lights, whose crossing time lets people over its zebras.
    struct SignalledJunction {
        int junction = -1;
        Ref<JunctionController> signal;
    };

    void Populate(const CityLayout& layout);
    // A walker at each zebra of these junctions, crossing to and fro.
    void AddCrossers(const CityLayout& layout, const std::vector<SignalledJunction>& junctions);
    void Update() override;
    // Everyone steps.
    void Advance(float seconds);
    // Only the walkers near the viewer step every frame; the rest in turns.
    void Advance(float seconds, Vector3 viewer);

    const std::vector<Walker>& walkers() const { return m_walkers; }
    Vector3 PositionOf(const Walker& w) const;
    // The lights a crossing walker waits for (nullptr for the others).
    const JunctionController* SignalOf(const Walker& w) const;
    FigurePose PoseOf(const Walker& w) const;

  private:
    struct Pavement {
        Vector3 kerbStart;
        Vector3 along;   // the street's direction along the segment
        Vector3 outward; // from the road into the pavement
        float length = 0;
        int startJunction = -1, endJunction = -1;
        int nextAtEnd = -1, nextAtStart = -1; // the pavement round the corner, -1 to turn back
        Vector3 At(float s, float fromKerb) const { return kerbStart + along * s + outward * fromKerb; }
    };

    void Link(const CityLayout& layout);
    int FindTurn(int from, bool atEnd) const;
    void Move(Walker& w, float seconds);
    void Step(Walker& w, float metres);
    void StepCrossing(Walker& w, float metres);
    float TurnPoint(int pavement, bool atEnd, float fromKerb) const;
    void TurnCorner(Walker& w);

    std::vector<Pavement> m_pavements;
    std::vector<Walker> m_walkers;
    std::vector<Ref<JunctionController>> m_crossingSignals; // by walker.crossing
    unsigned m_frame = 0;
    float m_sleptSeconds[kSleepGroups] = {};
    Vector3 m_viewer;
};

} // namespace kerbside
