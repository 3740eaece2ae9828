#pragma once

#include "core/Mesh.hpp"
#include "scenes/CityLayout.hpp"

namespace kerbside {

// The low-poly look of the city, made from its layout: asphalt, lane markings, kerbs and
// pavements, buildings, water and walls. Each is one mesh so the whole city draws in a few calls.
struct CityMeshes {
    Mesh ground;
    Mesh roads;
    Mesh markings;
    Mesh pavements;
    Mesh buildings;
    Mesh water;
    Mesh walls;

    static CityMeshes Build(const CityLayout& layout);
};

} // namespace kerbside
