#pragma once

#include "core/Vector3.hpp"

namespace kerbside {

class CityLayout;
class Engine;
class SceneObject;
class Transform;

// Nitro cans: spinning blue cans with a trigger ball the player's car drives through to fill its
// nitro store. In the city one stands in the kerb lane half-way along every few street
// stretches; on the snake track two stand on the racing line of each stretch.
class NitroPickupBuilder {
  public:
    static constexpr float kNitroValue = 25;
    static constexpr float kRotationSpeed = 2;
    static constexpr float kHeight = 0.8f;
    static constexpr int kEverySegments = 4;

    static SceneObject& Build(Engine& engine, Vector3 position, Transform* parent = nullptr);
    static void PlaceInCity(Engine& engine, const CityLayout& layout);
    // Onto a snake stretch already built: a third of the way from each odd gate to the next.
    static void AddToTrackPiece(SceneObject& piece);
};

} // namespace kerbside
