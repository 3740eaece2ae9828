#pragma once

#include "core/Button.hpp"
#include "core/Component.hpp"
#include "core/Image.hpp"
#include "core/Ref.hpp"
#include "core/Text.hpp"
#include "core/TimedSequence.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/CityRoutes.hpp"

#include <memory>
#include <optional>

namespace kerbside {

class CityLayout;

// The player's way out of a corner the car cannot leave: once the throttle has been held for a
// while with the car going nowhere, a hint names the key that puts it back; that key (the pad's
// Back, the pause menu's button, the on-screen button by touch) sets the car at rest on the
// nearest lane, facing the way of the trip's route, behind a short fade.
class BackOnTheRoad : public Component {
  public:
    static constexpr const char* kButton = "BackOnRoad";
    // Held throttle, no progress, for this long: stuck.
    static constexpr double kStuckSeconds = 3;
    // Ground the car must cover (m) for the time it took to count as progress.
    static constexpr float kProgressMetres = 1.0f;
    static constexpr float kFadeSeconds = 0.2f;

    Ref<Rigidbody> car;
    Ref<Text> hint;
    Ref<Button> touchButton;
    Ref<Image> curtain;
    const CityLayout* layout = nullptr;

    // Seconds the car has been stuck, 0 while it moves.
    double stuckSeconds() const { return m_stuckSeconds; }
    bool isPuttingBack() const { return m_puttingBack; }
    // The one in the scene, if any.
    static const BackOnTheRoad* Current();

    // Fades out, puts the car on the road and fades in again.
    void PutBack();
    // Where and facing which way the car is put: on the nearest lane, along the route to the trip's
    // marker when there is one.
    struct Place {
        Vector3 position;
        float heading = 0;
    };
    std::optional<Place> PlaceFor(Vector3 carAt, float carHeading);
    void PutCarAt(const Place& place);

    void Update() override;

  private:
    TimedSequence Fade();
    void CountStuck();
    void ShowHint();
    std::optional<Vector3> TripTarget() const;

    std::unique_ptr<CityRoutes> m_routes;
    double m_stuckSeconds = 0;
    Vector3 m_progressFrom;
    bool m_puttingBack = false;
};

} // namespace kerbside
