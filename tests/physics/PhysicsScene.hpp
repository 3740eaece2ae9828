/*
 * Test bed for the physics tests: it builds a fresh engine with the physics installed, fills it
 * with boxes, spheres and triggers, and runs it for a set number of physics steps. A recorder
 * attached to an object turns the callbacks it gets into log entries, each stamped with the
 * engine's step count, so a test can ask what happened, with whom and when. The log belongs to the
 * test and must outlive the recorder, which keeps a bare pointer to it.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Component.hpp"
#include "core/Engine.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Collision.hpp"
#include "physics/Physics.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/SphereCollider.hpp"
#include "physics/WheelCollider.hpp"

namespace kerbside::test {

// Counts of what a recorder heard; kept outside the recorder so that they outlive it.
struct ContactLog {
    struct Entry {
        std::string kind;
        // Not owned, and matched by address in CountWith; once the collider is destroyed it must
        // not be dereferenced.
        Collider* other;
        std::uint64_t step;
    };
    std::vector<Entry> entries;
    // Written by collision enters alone, so it stays default-built while just trigger events
    // arrive.
    Collision lastCollision;

    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& e : entries)
            n += e.kind == kind;
        return n;
    }
    int CountWith(const std::string& kind, const Collider* other) const {
        int n = 0;
        for (auto& e : entries)
            n += e.kind == kind && e.other == other;
        return n;
    }
    std::vector<std::uint64_t> Steps(const std::string& kind) const {
        std::vector<std::uint64_t> steps;
        for (auto& e : entries)
            if (e.kind == kind)
                steps.push_back(e.step);
        return steps;
    }
};

// Writes every trigger and collision event it gets into a log.
class ContactRecorder : public Component {
  public:
    explicit ContactRecorder(ContactLog& log) : m_log(&log) {}

    void OnTriggerEnter(Collider& other) override { Note("enter", &other); }
    void OnTriggerStay(Collider& other) override { Note("stay", &other); }
    void OnTriggerExit(Collider& other) override { Note("exit", &other); }
    void OnCollisionEnter(const Collision& collision) override {
        Note("collision", collision.collider);
        m_log->lastCollision = collision;
    }

  private:
    void Note(const char* kind, Collider* other) {
        m_log->entries.push_back({kind, other, gameObject().engine().physicsSteps()});
    }
    ContactLog* m_log;
};

// A real engine with the physics installed, and builders of the usual test objects.
class PhysicsScene : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override { Physics::Install(engine); }

    // A static box whose top face is at `top`.
    SceneObject& Ground(float top = 0, Vector3 size = {200, 1, 200}, Vector3 centre = {}) {
        SceneObject& g = engine.CreateObject("Ground");
        // The centre lies half a height below the wanted top: top 0 and height 1 give y = -0.5. Of
        // `centre`, x and z count and y is ignored.
        g.transform().SetPosition({centre.x, top - size.y / 2, centre.z});
        g.AddComponent<BoxCollider>().size = size;
        return g;
    }

    SceneObject& BoxBody(const std::string& name, Vector3 position, Vector3 size = Vector3::one(),
                         float mass = 1) {
        SceneObject& o = engine.CreateObject(name);
        o.transform().SetPosition(position);
        o.AddComponent<Rigidbody>().mass = mass;
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }

    SceneObject& SphereBody(const std::string& name, Vector3 position, float radius, bool gravity = true) {
        SceneObject& o = engine.CreateObject(name);
        o.transform().SetPosition(position);
        o.AddComponent<Rigidbody>().useGravity = gravity;
        o.AddComponent<SphereCollider>().radius = radius;
        return o;
    }

    SceneObject& TriggerBox(const std::string& name, Vector3 position, Vector3 size) {
        SceneObject& o = engine.CreateObject(name);
        o.transform().SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        return o;
    }

    // Frames of 1/60 s until `steps` more physics steps have run.
    void RunSteps(int steps) {
        // The goal is a step count, not a frame count, since a frame of 1/60 s is shorter than a
        // step of 0.02 s and some frames run no step. With a time scale of 0 the count never rises
        // and the loop would not end.
        std::uint64_t until = engine.physicsSteps() + static_cast<std::uint64_t>(steps);
        while (engine.physicsSteps() < until)
            engine.Frame(kFrame);
    }
    // The added 0.5 rounds to the nearest step, because the cast cuts off: a quotient of 109.999
    // for 2.2 s still gives 110.
    void RunSeconds(double seconds) { RunSteps(static_cast<int>(seconds / 0.02 + 0.5)); }

    Engine engine;
};

} // namespace kerbside::test
