#pragma once

#include "core/Component.hpp"
#include "scenes/StreetPropPlan.hpp"

#include <memory>
#include <vector>

namespace kerbside {

// The city's street furniture as the renderer reads it: every prop by kind, drawn in one batch per
// kind rather than as objects of their own. Their solids are separate boxes (StreetPropBuilder).
class StreetFurniture : public Component {
  public:
    std::shared_ptr<const std::vector<StreetPropPlan::Prop>> props;
};

} // namespace kerbside
