/*
 * Turns a trip's length into whole coins, keeping the float-to-int conversion within range.
 */
#include "hub/Trip.hpp"

#include <cmath>
#include <limits>

namespace kerbside {

// For example, 1234 metres at 0.4 give 493.6, which pays 493 coins.
int Trip::FareFor(int lengthMetres) {
    return WholeUnits(static_cast<float>(lengthMetres) * kCoinsPerMetre);
}

int Trip::WholeUnits(float value) {
    // NaN fails the comparison and gives 0, as negative infinity does.
    if (!std::isfinite(value))
        return value > 0 ? std::numeric_limits<int>::max() : 0;
    // The bound is 2^31, one above the largest int, which a float cannot hold exactly; hence >=.
    if (value >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace kerbside
