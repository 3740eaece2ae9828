#pragma once

namespace kerbside {

// Counters of the traffic over a run, kept by the traffic components and read by the run report:
// how many vehicles were in play, spawned, taken out of play and why, stopped at red lights, and
// how often one ran into the player's car. One set for the whole process; Reset starts afresh.
class TrafficStats {
  public:
    static TrafficStats& Current();
    void Reset() { *this = TrafficStats{}; }

    // The spawn manager's frame count of vehicles in play, weighted by the frame time.
    void SampleInPlay(int vehiclesInPlay, double frameSeconds);
    void RecordStandstill(double seconds);
    void RecordWaitForPlayer(double seconds);
    double InPlayAverage() const { return sampledSeconds > 0 ? inPlayVehicleSeconds / sampledSeconds : 0; }

    bool active = false; // a spawn manager has run in this process
    long long spawned = 0;
    long long hiddenFar = 0;
    long long hiddenDeadEnd = 0;
    long long hiddenStuck = 0; // left play stuck against something after backing off from it once
    long long obstaclesBackedOff = 0;
    long long destroyed = 0;
    long long stopsAtRed = 0;
    long long goesAtGreen = 0;
    long long collisionsWithPlayer = 0;
    double stoppedAtRedSeconds = 0; // vehicle-seconds
    // The longest one vehicle stood still without waiting for a red light or for the player's car
    // (in the queue before either counts as waiting for it), in seconds.
    double longestStandstillSeconds = 0;
    // The longest one vehicle stood behind the player's car (or in the queue behind it).
    double longestWaitForPlayerSeconds = 0;
    long long deadlocksBroken = 0; // times a vehicle was let go from a ring braking for each other
    double inPlayVehicleSeconds = 0;
    double sampledSeconds = 0;
    int inPlayMax = 0;
    int inPlayNow = 0;
};

} // namespace kerbside
