#pragma once

#include "core/Component.hpp"
#include "core/InterfaceRef.hpp"
#include "core/Ref.hpp"
#include "core/Template.hpp"
#include "core/TimedSequence.hpp"
#include "core/Vector3.hpp"
#include "hub/InterstitialBreaks.hpp"
#include "hub/Trip.hpp"
#include "hub/Wallet.hpp"

#include <vector>

namespace kerbside {

class Button;
class Dropdown;
class CityButtons;
class Image;
class Rigidbody;
class SceneObject;
class Slider;
class Text;

// The hub of a playing scene: the passenger places, the state of the trip, the coins and every
// widget that more than one component shows or hides. Everyone reaches it through `I`.
class Controller : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kFixedUpdate;
    // The passenger places start as the base district's tables.
    Controller();

    std::vector<Vector3> passengerPositions;
    std::vector<Vector3> passengerRotations;
    Ref<SceneObject> passengerMarker;
    Template passengerMarkerTemplate;
    Ref<SceneObject> destination;
    Template destinationTemplate;
    Ref<SceneObject> roofSign;
    Ref<SceneObject> roofBox;
    Ref<SceneObject> spoiler;
    Ref<SceneObject> ball;
    Ref<SceneObject> arrow;
    Ref<Rigidbody> rb;
    Ref<Slider> slider;
    Ref<Button> requestButton;
    Ref<Button> cancelRequestButton;
    Ref<Image> blackColorImage;
    Ref<Text> powerRaisedText;
    Ref<Text> goToPassengerText;
    Ref<Text> deliverPassengerText;
    Ref<Text> reward;
    Ref<Text> priceForPlace;
    Ref<Text> controlTypeText;
    Ref<Dropdown> selectMobileType;
    Ref<Button> resetBallButton;
    // The scene's interstitial adverts; empty in a scene without them.
    InterfaceRef<InterstitialBreaks> interstitials;
    bool advertsOn = true;
    Wallet wallet;
    Trip trip;
    float drivenDistance = 0;
    Ref<CityButtons> cityButtons;
    Ref<Button> buyCoins;
    Ref<Button> closeShopButton;
    Ref<Button> openShopButton;
    Ref<Button> powerBoostButton;
    bool powerBoosted = false;
    // The object whose transform is turned toward the target (the arrow).
    Ref<SceneObject> tr;
    Ref<Button> pauseButton;
    Ref<Button> continueButton;
    Ref<Button> exitToTheMainMenu;
    Ref<Image> imageForPause;
    Ref<Image> shopPanel;
    Ref<Button> showVideo;
    Ref<Slider> videoOfferSlider;

    // Empty when no hub is alive, so other components test it on entry and again after a wait.
    static Ref<Controller> I;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void Pause();
    TimedSequence ForPause();
    void Continue();
    void ExitMainMenu();
    TimedSequence WaitingFor(float x);
    void OfferRewardedVideo();
    TimedSequence RunVideoOfferSlider();

  private:
    void TurnArrowToward(const Ref<SceneObject>& target);
};

} // namespace kerbside
