#pragma once

#include "core/Component.hpp"
#include "core/Ref.hpp"

namespace kerbside {

class PlayerCar;

// The taxi's power progression, a companion of the player's car on the same object: the delivered
// distance raises the power level step by step, each level giving the car +10 top speed and +50
// engine torque. Its start step and per-frame step run inside the car's own Start and Update,
// before the car's own work, so a changed top speed counts in that very frame.
class CarPower : public Component {
  public:
    enum class SceneKind : int { City = 0, Snake = 1 };

    SceneKind sceneKind = SceneKind::City;
    float drivenKm = 0;
    float needMetres = 0;
    int forSwitch = 0;

    // The power level; writing 11 or more stores 11.
    int ForSwitch() const { return forSwitch; }
    void SetForSwitch(int value);

    void PowerBoost();
    void LoadPowerBoost();

    void Awake() override;

    // Levels of the progression and the car's top speed above which a level no longer changes it.
    static constexpr int kTopLevel = 11;
    static constexpr float kTopSpeedLimit = 300;
    static constexpr float kSpeedPerLevel = 10;
    static constexpr float kTorquePerLevel = 50;
    static constexpr int kFirstThreshold = 1000;
    // The threshold of the next level after a gain from `levelBefore`; 0 when the table has none.
    static int NextThreshold(int levelBefore);

  private:
    void StartStep();
    void FrameStep();
    void ApplyBoost();
    bool CarCanGrow() const;
    void GrowCar();
    void ReportLevel() const;
    static int StoredLevel();
    static float StoredThreshold();
    static float StoredDistance();

    Ref<PlayerCar> m_car;
};

} // namespace kerbside
