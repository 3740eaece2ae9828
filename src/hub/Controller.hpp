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
class ForButtons;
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

    std::vector<Vector3> positionForPassanger;
    std::vector<Vector3> rotationsForPassanger;
    Ref<SceneObject> circleAndPassanger;
    Template circleAndPassangerTemplate;
    Ref<SceneObject> destination;
    Template destinationTemplate;
    Ref<SceneObject> shashka;
    Ref<SceneObject> yashik;
    Ref<SceneObject> spoiler;
    Ref<SceneObject> ball;
    Ref<SceneObject> arrow;
    Ref<Rigidbody> rb;
    Ref<Slider> slider;
    Ref<Button> getRequestBut;
    Ref<Button> cancelRequestBut;
    Ref<Image> blackColorImage;
    Ref<Text> moshUvelichena;
    Ref<Text> goToTheGruz;
    Ref<Text> deliverTheGruz;
    Ref<Text> nagrada;
    Ref<Text> priceForPlace;
    Ref<Text> typeUpravlen;
    Ref<Dropdown> selectMobileType;
    Ref<Button> resetBallBut;
    // The scene's interstitial adverts; empty in a scene without them.
    InterfaceRef<InterstitialBreaks> interstitials;
    bool isReclamOn = true;
    Wallet wallet;
    Trip trip;
    float proidDistance = 0;
    Ref<ForButtons> forButtons;
    Ref<Button> buyCoins;
    Ref<Button> closePocupPanel;
    Ref<Button> plusButtonPocup;
    Ref<Button> buttonIncreaseMoshAvto;
    bool increaceMoshAvto = false;
    // The object whose transform is turned toward the target (the arrow).
    Ref<SceneObject> tr;
    Ref<Button> pauseBut;
    Ref<Button> continueBut;
    Ref<Button> exitToTheMainMenu;
    Ref<Image> imageForPause;
    Ref<Image> panelPocup;
    Ref<Button> showVideo;
    Ref<Slider> sliderForShowVid;

    static Ref<Controller> I;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void Pause();
    TimedSequence ForPause();
    void Continue();
    void ExitMainMenu();
    TimedSequence WaitingFor(float x);
    void RewardedVid();
    TimedSequence ForSliderShowVid();

  private:
    void TurnArrowToward(const Ref<SceneObject>& target);
};

} // namespace kerbside
