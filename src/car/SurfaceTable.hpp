#pragma once

#include <vector>

#include "car/GroundSurface.hpp"

namespace kerbside {

// The table of ground surfaces the surface system loads from the resource "Surfaces/SurfacePreset".
class SurfaceTable {
  public:
    static constexpr const char* kResourcePath = "Surfaces/SurfacePreset";

    virtual ~SurfaceTable() = default;
    virtual std::vector<GroundSurface> GroundSurfaces() const = 0;
};

} // namespace kerbside
