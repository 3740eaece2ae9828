#pragma once

#include <array>

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Template.hpp"
#include "core/TimedSequence.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class GameOver;
class Image;
class Rigidbody;
class SceneObject;
class Text;

// The state of one snake run and its start-up: holds the car until the start countdown lets it
// go, keeps the ring of live track pieces and counts snake play towards the next interstitial.
class SnakeRun : public Component {
  public:
    static constexpr int kTrackSlots = 6;

    int score = 0;
    int stayTime = 0;
    Ref<Rigidbody> carBody;
    Ref<SceneObject> triggerLine;
    Ref<SceneObject> backTriggerLine;
    Template pieceTemplate;
    Vector3 needPosition;
    Ref<Image> panelGameOver;
    Ref<Text> scoreText;
    Ref<Text> earnedCoins;
    Ref<Text> stayTimeText;
    Ref<Text> recordText;
    // The end panel's title: why the run ended when that is worth saying.
    Ref<Text> overTitle;
    bool flagCheck = false;
    bool stopAllSequences = false;
    int nextTrackSlot = 0;
    int oldestTrackSlot = 0;
    std::array<Ref<SceneObject>, kTrackSlots> trackPieces;
    Ref<GameOver> gameOver;
    int runsSinceInterstitial = 0;

    static Ref<SnakeRun> I;

    void Awake() override;
    void Start() override;
    // Bound to the game-over buttons, which pass the scene to load (this one again, or the menu).
    void RestartRun(int sceneNumber);
    TimedSequence CountTowardsInterstitial();

    // Whether the start countdown has to wait: while an advert is on screen.
    bool HoldsTheStartCountdown() const;

    // The ring index after `slot`: 0, 1, ... 5, 0, ...
    static int NextTrackSlot(int slot) { return slot < kTrackSlots - 1 ? slot + 1 : 0; }

  private:
    void ApplyAdvertSwitch();
    void LoadCoins();
    TimedSequence ShowDueInterstitial();
    bool IsAdvertDue() const;
};

} // namespace kerbside
