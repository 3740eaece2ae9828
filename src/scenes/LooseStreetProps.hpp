#pragma once

#include "core/Component.hpp"
#include "core/Quaternion.hpp"
#include "core/Ref.hpp"
#include "core/SceneObject.hpp"
#include "core/Vector3.hpp"
#include "physics/BoxCollider.hpp"
#include "scenes/StreetPropPlan.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kerbside {

class Camera;

class Rigidbody;

// The street furniture that gives way: lamps, signs and benches stand as still boxes until a car
// comes at one faster than walking pace. Just before it touches, the post becomes a body of its own
// that the car knocks over, pushes and leaves lying. Once nobody can see it, it stands again where
// it was. Only the posts being knocked about are bodies, so the city's thousands cost nothing.
class LooseStreetProps : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kFixedUpdate;
    // The name of a knocked-over prop's body.
    static constexpr const char* kLooseName = "StreetPropLoose";
    // A car slower than this leans on a post rather than knocking it over (m/s, about 6 km/h).
    static constexpr float kWalkingPace = 1.7f;
    // A fallen prop stands up again once it is this far from the camera, or this far and behind it.
    static constexpr float kOutOfSightDistance = 150;
    static constexpr float kBehindDistance = 30;

    struct Pose {
        std::size_t prop = 0; // index into the plan
        Vector3 position;     // of the prop's base
        Quaternion rotation;
    };

    static bool GivesWay(StreetPropPlan::Kind kind);
    static float MassOf(StreetPropPlan::Kind kind);

    // The plan the indices refer to, and a prop's standing solid.
    void Plan(std::shared_ptr<const std::vector<StreetPropPlan::Prop>> props);
    void AddStanding(std::size_t prop, BoxCollider& solid);

    bool IsLoose(std::size_t prop) const { return prop < m_isLoose.size() && m_isLoose[prop]; }
    int LooseCount() const { return static_cast<int>(m_loose.size()); }
    // Where each knocked-over prop lies now.
    std::vector<Pose> LoosePoses() const;
    // The same, handed to `visit` one by one: for a caller that looks every frame, with no list made.
    template <class Visit> void VisitLoosePoses(Visit visit) const {
        for (const Loose& loose : m_loose)
            if (loose.body)
                visit(
                    Pose{loose.prop, loose.body->transform().position(), loose.body->transform().rotation()});
    }
    // Knocks a prop loose at once, as a car about to hit it with `carVelocity` does.
    void Release(std::size_t prop, Vector3 carVelocity = {});
    // Stands every fallen prop that nobody sees back in its place.
    void PutBackUnseen();

    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    struct Standing {
        Ref<BoxCollider> solid;
    };
    struct Loose {
        std::size_t prop = 0;
        Ref<SceneObject> body;
    };
    struct CarBox {
        Vector3 position;
        Quaternion rotation;
        float halfWidth = 0, halfLength = 0;
        Vector3 velocity;
    };

    struct CarSize {
        Ref<SceneObject> car;
        float halfWidth = 0, halfLength = 0;
    };

    void GatherCars();
    void AddCar(SceneObject& car);
    static CarSize MeasureCar(SceneObject& car);
    void ReleaseWhatCarsAreAbout(const CarBox& car);
    static bool IsSeen(const Camera* camera, Vector3 at);
    bool IsCarNear(Vector3 at, float distance) const;
    void PutBack(std::size_t looseIndex);
    static long long CellOf(Vector3 at);

    std::shared_ptr<const std::vector<StreetPropPlan::Prop>> m_props;
    std::unordered_map<std::size_t, Standing> m_standing;
    std::unordered_map<long long, std::vector<std::size_t>> m_cells;
    std::vector<char> m_isLoose;
    std::vector<Loose> m_loose;
    std::vector<CarBox> m_cars;
    std::vector<CarSize> m_carSizes;
    Ref<SceneObject> m_player;
    Ref<SceneObject> m_traffic;
    std::uint64_t m_objectsMadeAtTrafficLook = 0; // how many objects the engine had made then
    double m_sincePutBackCheck = 0;
};

} // namespace kerbside
