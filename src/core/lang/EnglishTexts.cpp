/*
 * Holds the English wording of the game as a table of id and text pairs, built on the first call
 * of Entries() and shared by later ones. RussianTexts holds the same ids, so a row added, renamed
 * or dropped here needs the same change there. Only the id pairs the two tables, not the place in
 * the list: hud.toPassenger comes after the turn arrows here and before them in Russian. Parts
 * such as {1} stay in the text for values known at run time, and a row uses the same numbers in
 * both languages.
 */
#include "core/lang/EnglishTexts.hpp"

namespace kerbside {

// The table is a function-local static, so it is ready even when the first call comes from another
// file's static initialiser, and the language makes that build happen once even if several threads
// call together. The reference stays valid until statics are destroyed at exit, and as the vector
// is const, pointers to its entries last as long. The id and text pointers lead to string
// literals, which live for the whole run, so a copied TextEntry needs no owner for its characters.
const std::vector<TextEntry>& EnglishTexts::Entries() {
    // Numbers belong to a row, not to a meaning: the handbrake is {5} in hud.keyHints but {3} in
    // hud.padHints, where the stick takes no number, and the cancelling pad button is {2} in
    // keys.padPressFor but {1} in keys.padTaken. With 5 filled in, ads.closeIn reads "Close in 5
    // s". Rows whose id ends in Prefix keep their last space, so that "Points - " with 120 joined
    // on gives "Points - 120". The three literals of hub.information have no comma between them,
    // so the compiler joins them into one text, with \n as its line breaks.
    static const std::vector<TextEntry> entries = {
        // Said on many screens.
        {"common.back", "Back"},
        {"common.close", "Close"},
        {"common.toMenu", "Main menu"},
        {"common.settings", "Settings"},
        {"common.yes", "Yes"},
        {"common.no", "No"},
        {"common.earned", "Earned - {1}"},
        {"common.earnedPrefix", "Earned - "},

        // The main menu.
        {"menu.title", "KERBSIDE · TAXI"},
        {"menu.play", "Play"},
        {"menu.exit", "Quit"},
        {"menu.cityWithoutTraffic", "City without traffic"},
        {"menu.cityWithTraffic", "City with traffic"},
        {"menu.otherModes", "Other modes"},
        {"menu.trafficWarning", "The city with traffic needs a fast computer"},
        {"menu.snakeLine", "{1} · {2} coins a point"},

        // The city: trips, the hub's buttons and notices.
        {"hub.powerGauge", "Power"},
        {"hub.takeOrder", "Take a fare"},
        {"hub.cancelOrder", "Cancel fare"},
        {"hub.goToPassenger", "Drive to the passenger"},
        {"hub.deliverPassenger", "Take the passenger there"},
        {"hub.powerIncreased", "The car's power is up!"},
        {"hub.buyCoins", "Buy coins"},
        {"hub.resetBall", "Bring the ball back"},
        {"hub.watchVideo", "Watch a video: reward ×2"},
        {"hub.information", "Take fares, drive passengers and earn coins.\n"
                            "The longer the trip, the bigger the reward.\n"
                            "Coins open new districts of the city at the stops."},
        {"hub.understood", "Got it"},
        {"hub.manyCars", "Careful: lots of cars here!"},

        // The pause menu.
        {"pause.controlType", "Controls"},
        {"pause.continue", "Continue"},
        {"controls.buttons", "Buttons"},
        {"controls.wheel", "Wheel"},
        {"controls.tilt", "Tilt"},
        {"controls.gas", "GAS"},
        {"controls.brake", "BRAKE"},
        {"controls.handbrake", "HANDBRAKE"},
        {"controls.camera", "Camera"},

        // The shop.
        {"shop.title", "Shop"},
        {"shop.coinPack1", "15,000 coins"},
        {"shop.coinPack2", "40,000 coins"},
        {"shop.coinPack3", "150,000 coins"},
        {"shop.noAds", "No adverts"},
        {"shop.maxPower", "Maximum power"},
        {"shop.privacyPolicy", "Privacy policy"},
        {"shop.itemWithPrice", "{1}\n{2}"},
        {"shop.confirm", "Buy “{1}” for {2}?"},
        {"shop.confirmWithoutPrice", "Buy “{1}”?"},

        // The stops at the edge of a district.
        {"district.newDistrict", "A new district! Open the way for coins:"},
        {"district.notEnoughMoney", "Not enough coins"},
        {"district.secret", "Something special waits for you there!"},
        {"district.ballWaits", "The ball waits for you in the square!"},
        {"district.open", "Open the district"},

        // Adverts.
        {"ads.advert", "Advert"},
        {"ads.rewardedVideo", "Video with a reward"},
        {"ads.closeIn", "Close in {1} s"},
        {"ads.watched", "Video watched — the reward is yours"},
        {"ads.watchToTheEnd", "Watch the video to the end to get the reward"},
        {"ads.skip", "Skip"},

        // The snake track.
        {"snake.howToPlay", "Hold the gas and steer through the gates, clear of the posts"},
        {"snake.over", "Run over"},
        {"snake.notStarted", "Too late to start"},
        {"snake.scorePrefix", "Points - "},
        {"snake.recordPrefix", "Record - "},
        {"snake.timeLeftPrefix", "Time left - "},
        {"snake.again", "Again"},
        {"snake.plain.title", "Snake"},
        {"snake.plain.about", "Normal suspension, no boxes: to begin with"},
        {"snake.low.title", "Snake: low suspension"},
        {"snake.low.about", "Low suspension: the car bounces"},
        {"snake.veryLow.title", "Snake: very low suspension"},
        {"snake.veryLow.about", "Very low suspension: a hard ride"},
        {"snake.boxes.title", "Snake with boxes"},
        {"snake.boxes.about", "Boxes on the track: drive round them"},
        {"snake.veryLowBoxes.title", "Snake: boxes, very low"},
        {"snake.veryLowBoxes.about", "Very low suspension and boxes"},

        // The HUD while driving.
        {"hud.toDestination", "To the destination: {1} m"},
        {"hud.turnRight", "→ {1} m"},
        {"hud.turnLeft", "← {1} m"},
        {"hud.turnRightNow", "→"},
        {"hud.turnLeftNow", "←"},
        {"hud.toPassenger", "To the passenger: {1} m"},
        {"hud.fare", "   Fare: {1}"},
        {"hud.kmh", "km/h"},
        {"hud.keyHints", "↑↓ {1}/{2} gas/brake   ←→ {3}/{4} steer   {5} handbrake   {6} nitro   {7} camera"},
        {"hud.padHints", "{1}/{2} gas/brake   Stick steer   {3} handbrake   {4} nitro   {5} camera"},
        {"hud.keyMenuHints", "↑↓←→ choose   Enter press   Esc back"},
        {"hud.padMenuHints", "D-pad choose   {1} press   {2} back"},
        {"ghost.gap", "Ghost {1} s"},
        {"hud.notSaving", "Progress will not be saved"},
        {"hud.notSavingInUse", "Progress will not be saved: the game is already open with this file"},

        // Key names that a keyboard's own labels do not give in the player's language.
        {"key.space", "Space"},

        // The settings screen.
        {"settings.masterVolume", "Master volume"},
        {"settings.engineVolume", "Engine"},
        {"settings.effectsVolume", "Effects"},
        {"settings.musicVolume", "Music"},
        {"settings.ambienceVolume", "City sounds"},
        {"settings.padRumble", "Pad rumble"},
        {"settings.steeringSensitivity", "Steering sensitivity"},
        {"settings.renderScale", "Picture sharpness"},
        {"settings.on", "{1}: on"},
        {"settings.off", "{1}: off"},
        {"settings.mute", "Mute"},
        {"settings.frameTime", "Frame time"},
        {"settings.fullScreen", "Full screen"},
        {"settings.verticalSync", "Vertical sync"},
        {"settings.startCamera", "Starting camera: {1}"},
        {"settings.camera.behind", "behind"},
        {"settings.camera.around", "around"},
        {"settings.camera.inside", "inside"},
        {"settings.quality", "Quality: {1}"},
        {"settings.quality.low", "low"},
        {"settings.quality.medium", "medium"},
        {"settings.quality.high", "high"},
        {"settings.quality.auto", "auto"},
        {"settings.language", "Language: {1}"},
        {"language.russian", "Русский"},
        {"language.english", "English"},
        {"settings.snakeGhost", "Ghost of the best run"},
        {"settings.reset", "Reset"},
        {"settings.keys", "Keys"},

        // The keys' own screen.
        {"keys.throttle", "Throttle"},
        {"keys.brake", "Brake"},
        {"keys.steerLeft", "Left"},
        {"keys.steerRight", "Right"},
        {"keys.handbrake", "Handbrake"},
        {"keys.nitro", "Nitro"},
        {"keys.camera", "Camera"},
        {"keys.pause", "Pause"},
        {"keys.backOnRoad", "Back on the road"},
        {"stuck.hint", "Stuck? {1}: back on the road"},
        {"keys.choose", "Choose an action to change its key or button"},
        {"keys.taken", "That key is taken — press another (Esc — cancel)"},
        {"keys.pressFor", "Press a key for “{1}” (Esc — cancel)"},
        {"keys.pad", "Gamepad"},
        {"keys.padTaken", "That button is taken — press another ({1} or Esc — cancel)"},
        {"keys.padPressFor", "Press a pad button for “{1}” ({2} or Esc — cancel)"},
    };
    // The rows go out in table order, with no index by id. Relabel hands Texts::Translate the
    // wording on screen, not an id, so two rows with the same English text cannot be told apart
    // there. "Camera" stands under both controls.camera and keys.camera, and both are "Камера" in
    // Russian, so either row gives the same result. A new row that repeats an English wording
    // needs the same Russian wording too.
    return entries;
}

} // namespace kerbside
