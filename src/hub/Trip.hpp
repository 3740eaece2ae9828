#pragma once

namespace kerbside {

// The taxi trip under way: first to the passenger waiting at a place of the hub's table, then to
// the destination at another; its length (metres from the one place to the other, whole) sets the
// fare.
class Trip {
  public:
    enum class Phase { kToPassenger, kToDestination };

    // Coins a trip earns per metre of its length; the delivery's fare and the video's bonus both
    // start from it.
    static constexpr float kCoinsPerMetre = 0.4f;

    Phase phase = Phase::kToPassenger;
    // Indices into the hub's passenger places.
    int passengerPlace = 0;
    int destinationPlace = 0;
    int lengthMetres = 0;

    bool toDestination() const { return phase == Phase::kToDestination; }
    // What delivering this trip pays.
    int fare() const { return FareFor(lengthMetres); }
    // The coins a delivered trip of this length pays: whole coins, the fraction dropped.
    static int FareFor(int lengthMetres);
    // Whole units toward zero, as the trip rules count metres and coins; a value too large for an
    // int (a broken table) is held at the largest int instead of being undefined.
    static int WholeUnits(float value);
};

} // namespace kerbside
