#pragma once

#include "core/Component.hpp"

namespace kerbside {

// Marks an object of the snake track; it has no behaviour of its own.
class TrackMark : public Component {};

} // namespace kerbside
