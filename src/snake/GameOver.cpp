#include "snake/GameOver.hpp"

#include <climits>
#include <string>

#include "core/EventLog.hpp"
#include "core/Image.hpp"
#include "core/SceneObject.hpp"
#include "core/SettingsStore.hpp"
#include "core/Text.hpp"
#include "core/Time.hpp"
#include "core/lang/Texts.hpp"
#include "hub/Controller.hpp"
#include "hub/SettingsKeys.hpp"
#include "physics/Rigidbody.hpp"
#include "snake/SnakeEvents.hpp"
#include "snake/SnakeRun.hpp"

namespace kerbside {
namespace {

// The car counts as rolled over while its roll is more than 60 degrees off upright either way.
constexpr float kRollLimitDegrees = 60;
// The physics hands the pose back in floats: a car set down at exactly 300 degrees reads a hair
// under it. Readings this close to a limit count as the limit itself.
constexpr float kRollReadingSlack = 1e-3f;
constexpr float kRollOverSeconds = 2;

} // namespace

int GameOver::Earnings(int score, int rewardPerPoint) {
    const long long product = static_cast<long long>(score) * rewardPerPoint;
    if (product > INT_MAX)
        return INT_MAX;
    if (product < INT_MIN)
        return INT_MIN;
    return static_cast<int>(product);
}

void GameOver::Finish() {
    EndRun(static_cast<int>(reward), "crash");
}

void GameOver::TimeOut() {
    EndRun(kTimeOutReward, "timeout");
}

void GameOver::Update() {
    CheckRollOver();
}

void GameOver::CheckRollOver() {
    SnakeRun* run = SnakeRun::I.get();
    if (!run || !run->carBody)
        return;
    const float roll = run->carBody->gameObject().transform().eulerAngles().z;
    if (roll <= kRollLimitDegrees + kRollReadingSlack || roll >= 360 - kRollLimitDegrees - kRollReadingSlack)
        return;
    // Never cleared when the car rights itself: tilts add up over the run.
    resetTime += Time::deltaTime();
    if (resetTime > kRollOverSeconds) {
        EndRun(static_cast<int>(reward), "rollover");
        resetTime = 0;
    }
}

void GameOver::EndRun(int rewardPerPoint, const std::string& cause) {
    SnakeRun* run = SnakeRun::I.get();
    if (!run || !run->flagCheck)
        return;
    run->flagCheck = false;

    SettingsStore& store = SettingsStore::Current();
    if (run->score >= store.GetInt(SettingsKeys::kSnakeRecord, 0))
        store.SetInt(SettingsKeys::kSnakeRecord, run->score);
    const int record = store.GetInt(SettingsKeys::kSnakeRecord, 0);
    if (run->recordText)
        run->recordText->text = Texts::Get("snake.recordPrefix") + std::to_string(record);

    const int earned = Earnings(run->score, rewardPerPoint);
    int coins = 0;
    if (Controller* hub = Controller::I.get()) {
        coins = hub->wallet.Add(earned);
    }

    if (run->scoreText)
        run->scoreText->text += std::to_string(run->score);
    if (run->earnedCoins)
        run->earnedCoins->text += std::to_string(earned);
    // Time up before the first gate: the car never got going, and the panel says that rather than
    // leaving a new player to guess why a run ended at nought.
    if (run->overTitle)
        run->overTitle->text =
            Texts::Get(cause == "timeout" && run->score == 0 ? "snake.notStarted" : "snake.over");
    if (run->panelGameOver)
        run->panelGameOver->gameObject().SetActive(true);
    if (run->carBody)
        run->carBody->SetConstraints(RigidbodyConstraints::FreezeAll);
    run->stopAllSequences = true;

    SnakeEvents::kGameOver.Emit(cause, run->score, rewardPerPoint, coins, record);
}

} // namespace kerbside
