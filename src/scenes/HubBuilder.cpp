#include "scenes/HubBuilder.hpp"

#include "car/PlayerCar.hpp"
#include "core/lang/Texts.hpp"

#include "ads/Interstitials.hpp"
#include "car/CarControls.hpp"
#include "core/Button.hpp"
#include "core/Dropdown.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/MeshFactory.hpp"
#include "core/MeshRenderer.hpp"
#include "core/Quaternion.hpp"
#include "core/Slider.hpp"
#include "core/Text.hpp"
#include "hub/CityButtons.hpp"
#include "hub/Controller.hpp"
#include "hub/PanelStack.hpp"
#include "hub/PauseKey.hpp"
#include "hub/ResetBall.hpp"
#include "hub/ShopConfirm.hpp"
#include "hub/ShopPanel.hpp"
#include "hub/StopZone.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/SphereCollider.hpp"
#include "scenes/PassengerFigure.hpp"
#include "scenes/SettingsPanelBuilder.hpp"
#include "services/OperatorSettings.hpp"
#include "taxi/GetTaxiRequest.hpp"
#include "taxi/MarkerBeacon.hpp"

#include <functional>
#include <memory>
#include <string>

namespace kerbside {
namespace {

constexpr Color kPanelColor{0.08f, 0.09f, 0.12f, 0.92f};
constexpr Color kPlainColor{0.15f, 0.15f, 0.18f, 0.85f};
constexpr Color kCoinColor{1.0f, 0.82f, 0.2f, 1};
constexpr Color kAcceptColor{0.12f, 0.55f, 0.25f, 0.92f};
constexpr Color kCancelColor{0.7f, 0.18f, 0.15f, 0.92f};
constexpr Color kShopColor{0.18f, 0.3f, 0.6f, 0.92f};
constexpr float kMarkerTriggerRadius = 2.5f;
constexpr float kArrowHeight = 2.15f; // over the roof sign and the box on the roof
constexpr float kArrowTipRaisedDegrees = 24;
constexpr int kFadeSortingOrder = 100;

// Anchors are fractions of the screen or panel, 0 for left or top and 1 for right or bottom; x and
// y are offsets from there to the widget's centre, with y growing downward. So (1, 0, -70, 60,
// 100, 100) spans 120 to 20 pixels in from the right edge and 10 to 110 below the top.
RectLayout At(float anchorX, float anchorY, float x, float y, float width, float height) {
    return RectLayout{anchorX, anchorY, x, y, width, height};
}

// Builds one widget at a time under the scene's canvas.
class WidgetMaker {
  public:
    WidgetMaker(Engine& engine, Transform& canvas) : m_engine(engine), m_canvas(canvas) {}

    // An empty onClick is allowed: some buttons get their action later, from the component that
    // serves them. A null parent puts the widget straight on the canvas.
    Button& AddButton(const std::string& name, const std::string& label, RectLayout rect,
                      std::function<void()> onClick, Color color = kPlainColor, Transform* parent = nullptr) {
        Button& button = Object(name, parent).AddComponent<Button>();
        button.label = label;
        button.rect = rect;
        button.color = color;
        button.onClick = std::move(onClick);
        return button;
    }

    Text& AddText(const std::string& name, const std::string& text, RectLayout rect, float fontSize = 44,
                  Color color = Color::White(), Transform* parent = nullptr) {
        Text& label = Object(name, parent).AddComponent<Text>();
        label.text = text;
        label.rect = rect;
        label.fontSize = fontSize;
        label.color = color;
        return label;
    }

    Image& AddImage(const std::string& name, RectLayout rect, Color color, Transform* parent = nullptr) {
        Image& image = Object(name, parent).AddComponent<Image>();
        image.rect = rect;
        image.color = color;
        return image;
    }

    Slider& AddSlider(const std::string& name, RectLayout rect, float maxValue, Transform* parent = nullptr) {
        Slider& slider = Add<Slider>(name, rect, parent);
        slider.maxValue = maxValue;
        return slider;
    }

    // Works for a widget type that has a rect field; the sliders and the control chooser are made
    // through it.
    template <class W> W& Add(const std::string& name, RectLayout rect, Transform* parent = nullptr) {
        W& widget = Object(name, parent).template AddComponent<W>();
        widget.rect = rect;
        return widget;
    }

  private:
    SceneObject& Object(const std::string& name, Transform* parent) {
        return m_engine.CreateObject(name, parent ? parent : &m_canvas);
    }

    // Plain references, so a maker must not outlive the engine or the canvas. The builders below
    // keep theirs as a local for the length of one build.
    Engine& m_engine;
    Transform& m_canvas;
};

// Deactivates the whole object rather than the one component, so widgets parented under it
// disappear too. That is why a panel's inner widgets need no hiding of their own.
template <class T> void Hide(T& component) {
    component.gameObject().SetActive(false);
}

// For the car's optional parts: an empty handle is skipped, so a car without one of them can still
// be used.
void HideIfThere(const Ref<SceneObject>& object) {
    if (object)
        object->SetActive(false);
}

// Markers stand at their places with rotation x = -90, which turns their local +z upward; a
// mesh built upright along y is turned by +90 about x to stand upright there.
Quaternion UprightInMarker() {
    // For example, a point at (0, 1.42, 0) in an upright mesh goes to local (0, 0, 1.42), and the
    // marker's own -90 turn then brings it to 1.42 above the marker's place.
    return Quaternion::Euler(90, 0, 0);
}

std::shared_ptr<const Mesh> PassengerMarkerMesh() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        // The ring only: the passenger in it is a figure of its own (PassengerFigure).
        Mesh ring = MeshFactory::Ring(2.0f, 2.5f, 0.06f, 40, {1.0f, 0.8f, 0.1f, 1});
        auto marker = std::make_shared<Mesh>();
        marker->Append(ring, {}, UprightInMarker());
        return marker;
    }();
    return mesh;
}

std::shared_ptr<const Mesh> DestinationMarkerMesh() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        Mesh ring = MeshFactory::Ring(2.2f, 2.8f, 0.06f, 40, {0.2f, 0.9f, 0.35f, 1});
        // The pole stands at x = 2.5, halfway between the ring's radii of 2.2 and 2.8, which
        // leaves the middle free. The flag is 1.2 wide around x = 3.1, so its inner edge is at 3.1
        // - 0.6 = 2.5, on the pole's axis.
        ring.Append(MeshFactory::Cylinder(0.12f, 6.0f, 8, {0.2f, 0.9f, 0.35f, 1}), {2.5f, 0, 0}); // beacon
        ring.Append(MeshFactory::Box({1.2f, 0.7f, 0.05f}, {0.95f, 0.95f, 0.95f, 1}), {3.1f, 5.6f, 0}); // flag
        auto marker = std::make_shared<Mesh>();
        marker->Append(ring, {}, UprightInMarker());
        return marker;
    }();
    return mesh;
}

// A tall column of light over a marker, seen over the roofs from a couple of streets away: the
// passenger and the ring are too small to find from further than the next junction.
constexpr float kBeaconHeight = 60;
constexpr float kBeaconRadius = 1.4f;
constexpr float kBeaconOpacity = 0.55f;
constexpr Color kPassengerBeacon = {1.0f, 0.8f, 0.1f, 1};
constexpr Color kDestinationBeacon = {0.2f, 0.95f, 0.4f, 1};

std::shared_ptr<const Mesh> BeaconMesh(Color color) {
    auto beacon = std::make_shared<Mesh>();
    beacon->Append(MeshFactory::Cylinder(kBeaconRadius, kBeaconHeight, 16, color), {}, UprightInMarker());
    return beacon;
}

void AddBeacon(SceneObject& root, Color color) {
    SceneObject& beacon = root.engine().CreateObject("Beacon", &root.transform());
    auto& renderer = beacon.AddComponent<MeshRenderer>(BeaconMesh(color));
    renderer.unlit = true;
    renderer.tint = {1, 1, 1, kBeaconOpacity};
    beacon.AddComponent<MarkerBeacon>().opacity = kBeaconOpacity;
}

// A marker: the order component and its trigger volume on the root (the trigger reports to the
// components of its own object), the mesh and its beacon on children.
void BuildMarker(SceneObject& root, const Ref<Controller>& hub, std::shared_ptr<const Mesh> mesh,
                 Color beacon) {
    auto& trigger = root.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = kMarkerTriggerRadius;
    trigger.center = {0, 0, 1}; // a metre above the kerb once the marker stands upright
    GetTaxiRequest& orders = root.AddComponent<GetTaxiRequest>();
    if (hub)
        orders.UseHub(*hub);
    SceneObject& look = root.engine().CreateObject("Mesh", &root.transform());
    look.AddComponent<MeshRenderer>(std::move(mesh)).unlit = true;
    AddBeacon(root, beacon);
}

// A slim, lit arrow on a dark, slightly larger plate that rims it like an outline. Its tip is raised a
// little, so that from the chase camera behind and above the car its face shows, not a flat edge.
std::shared_ptr<const Mesh> ArrowMesh() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        Mesh flat = MeshFactory::Arrow(1.7f, 0.82f, 0.05f, {0.12f, 0.1f, 0.05f, 1});
        flat.Append(MeshFactory::Arrow(1.42f, 0.66f, 0.2f, {1, 0.82f, 0.08f, 1}), {0, 0.05f, 0.03f});
        auto arrow = std::make_shared<Mesh>();
        arrow->Append(flat, {}, Quaternion::Euler(-kArrowTipRaisedDegrees, 0, 0));
        return arrow;
    }();
    return mesh;
}

SceneObject& BuildArrow(Engine& engine, const HubBuilder::CarParts& car) {
    Transform* carRoot = car.rb ? &car.rb->gameObject().transform() : nullptr;
    SceneObject& arrow = engine.CreateObject("Arrow", carRoot);
    // Just over the roof sign, so that from the chase camera it lies over the car, not the road.
    arrow.transform().SetLocalPosition({0, kArrowHeight, 0});
    arrow.AddComponent<MeshRenderer>(ArrowMesh());
    arrow.SetActive(false);
    return arrow;
}

void BuildTopBar(WidgetMaker& make, Controller& hub, ShopPanel& shop) {
    Ref<Controller> hubRef(hub);
    Ref<ShopPanel> shopRef(shop);
    // The top-left corner starts below the frame-time box. Every driving widget keeps to a frame
    // about 260 reference pixels deep along the window's edges, so the middle stays clear for the road.
    hub.pauseButton = make.AddButton("PauseButton", "II", At(0, 0, 70, 60, 100, 100), [hubRef] {
        if (hubRef)
            hubRef->Pause();
    });
    Text& gaugeLabel =
        make.AddText("PowerGaugeLabel", Texts::Get("hub.powerGauge"), At(0, 0, 330, 28, 360, 40), 30);
    gaugeLabel.alignment = Text::Align::Left;
    gaugeLabel.outline = true;
    Slider& gauge = make.AddSlider("PowerGauge", At(0, 0, 330, 72, 360, 28), 11);
    gauge.wholeNumbers = true;
    hub.slider = gauge;
    Text& coins = make.AddText("CoinText", "0", At(1, 0, -300, 60, 300, 70), 52, kCoinColor);
    coins.alignment = Text::Align::Right;
    hub.wallet.label = coins;
    hub.openShopButton = make.AddButton(
        "PlusShopButton", "+", At(1, 0, -70, 60, 100, 100),
        [shopRef] {
            if (shopRef)
                shopRef->OpenShop();
        },
        kShopColor);
}

void BuildTripWidgets(WidgetMaker& make, Controller& hub, GetTaxiRequest& orders) {
    Ref<GetTaxiRequest> ordersRef(orders);
    hub.requestButton = make.AddButton(
        "GetRequestButton", Texts::Get("hub.takeOrder"), At(1, 0, -140, 190, 240, 110),
        [ordersRef] {
            if (ordersRef)
                ordersRef->GetRequest();
        },
        kAcceptColor);
    hub.requestButton->focusFirst = true; // Tab in the street goes to the trip first
    Button& cancel = make.AddButton(
        "CancelRequestButton", Texts::Get("hub.cancelOrder"), At(1, 0, -140, 320, 240, 110),
        [ordersRef] {
            if (ordersRef)
                ordersRef->CancelRequest();
        },
        kCancelColor);
    Hide(cancel);
    hub.cancelRequestButton = cancel;

    // The trip's texts take the top middle (the distance and fare line sits under them) and the
    // bottom middle above the speedometer.
    Text& toPassenger =
        make.AddText("GoToTheGruzText", Texts::Get("hub.goToPassenger"), At(0.5f, 0, 0, 175, 700, 56));
    Text& deliver =
        make.AddText("DeliverTheGruzText", Texts::Get("hub.deliverPassenger"), At(0.5f, 0, 0, 175, 700, 56));
    Text& reward = make.AddText("NagradaText", Texts::Format("common.earned", {"0"}),
                                At(0.5f, 0, 0, 235, 700, 50), 44, kCoinColor);
    Text& power = make.AddText("PowerIncreasedText", Texts::Get("hub.powerIncreased"),
                               At(0.5f, 1, 0, -230, 1000, 50), 40);
    Hide(toPassenger);
    Hide(deliver);
    Hide(reward);
    Hide(power);
    hub.goToPassengerText = toPassenger;
    hub.deliverPassengerText = deliver;
    hub.reward = reward;
    hub.powerRaisedText = power;
}

void BuildDistrictWidgets(WidgetMaker& make, Controller& hub, ShopPanel& shop) {
    Ref<ShopPanel> shopRef(shop);
    Text& price = make.AddText("PriceForPlaceText", "", At(0.5f, 0.5f, 0, -60, 600, 70), 52, kCoinColor);
    Hide(price);
    hub.priceForPlace = price;
    // The district stops may bind their own offer; opening the shop is what it is for.
    Button& buy = make.AddButton(
        "BuyCoinsButton", Texts::Get("hub.buyCoins"), At(0.5f, 0.5f, 0, 140, 420, 100),
        [shopRef] {
            if (shopRef)
                shopRef->OpenShop();
        },
        kShopColor);
    Hide(buy);
    hub.buyCoins = buy;
    Button& resetBall =
        make.AddButton("ResetBallButton", Texts::Get("hub.resetBall"), At(1, 0, -140, 540, 240, 90), nullptr);
    Hide(resetBall);
    hub.resetBallButton = resetBall;
}

void BuildVideoOffer(WidgetMaker& make, Controller& hub, CityButtons& widgets) {
    // One offer on screen: the hub's countdown and the delivery offer share the button and slider.
    // Pressing the button asks for the rewarded video; its component binds itself to the button.
    Button& offer = make.AddButton("ShowVideoButton", Texts::Get("hub.watchVideo"),
                                   At(0, 0, 140, 470, 240, 120), nullptr, kAcceptColor);
    offer.fontSize = 30;
    Slider& countdown = make.AddSlider("ShowVideoSlider", At(0, 0, 140, 550, 240, 24), 1);
    countdown.value = 1;
    Hide(offer);
    Hide(countdown);
    hub.showVideo = offer;
    hub.videoOfferSlider = countdown;
    widgets.showVideo = offer;
    widgets.videoOfferSlider = countdown;
}

void BuildInformationPanel(WidgetMaker& make, CityButtons& widgets) {
    Ref<CityButtons> widgetsRef(widgets);
    Image& panel = make.AddImage("InformationPanel", At(0.5f, 0.5f, 0, 0, 960, 520), kPanelColor);
    Transform* inside = &panel.transform();
    Text& text = make.AddText("InformationText", Texts::Get("hub.information"),
                              At(0.5f, 0.5f, 0, -60, 880, 320), 38, Color::White(), inside);
    text.alignment = Text::Align::Center;
    Button& understood = make.AddButton(
        "CloseInformationButton", Texts::Get("hub.understood"), At(0.5f, 0.5f, 0, 180, 300, 90),
        [widgetsRef] {
            if (widgetsRef)
                widgetsRef->CloseInformationText();
        },
        kAcceptColor, inside);
    understood.cancel = true;
    widgets.panelWithText = panel;
}

void BuildPauseWidgets(WidgetMaker& make, Controller& hub) {
    Ref<Controller> hubRef(hub);
    Image& curtain =
        make.AddImage("PauseCurtain", At(0.5f, 0.5f, 0, 0, 1920, 1080), {0.04f, 0.05f, 0.08f, 0.88f});
    curtain.fullScreen = true;
    curtain.fillMethod = Image::FillMethod::Vertical;
    curtain.fillAmount = 0;
    curtain.sprite = "curtain";
    Hide(curtain);
    hub.imageForPause = curtain;

    Text& caption =
        make.AddText("TypeUpravlenText", Texts::Get("pause.controlType"), At(0.5f, 0, 0, 110, 600, 70));
    // The car's controls fill in what a choice does; the options are its control types.
    Dropdown& chooser = make.Add<Dropdown>("SelectMobileType", At(0.5f, 0, 0, 190, 420, 80));
    chooser.options = CarControls::TypeNames();
    Hide(caption);
    Hide(chooser);
    hub.controlTypeText = caption;
    hub.selectMobileType = chooser;

    Button& resume = make.AddButton(
        "ContinueButton", Texts::Get("pause.continue"), At(0.5f, 1, -230, -110, 400, 110),
        [hubRef] {
            if (hubRef)
                hubRef->Continue();
        },
        kAcceptColor);
    Button& exit = make.AddButton("ExitToMenuButton", Texts::Get("common.toMenu"),
                                  At(0.5f, 1, 230, -110, 400, 110), [hubRef] {
                                      if (hubRef)
                                          hubRef->ExitMainMenu();
                                  });
    Hide(resume);
    Hide(exit);
    hub.continueButton = resume;
    hub.exitToTheMainMenu = exit;
}

// The dialog that asks before a purchase, over the shop and everything else, blocking the taps
// on what lies below it. It goes with the shop panel.
void BuildConfirmDialog(WidgetMaker& make, Transform* shopPanel, ShopConfirm& confirm) {
    Ref<ShopConfirm> confirmRef(confirm);
    Image& scrim =
        make.AddImage("ConfirmPurchasePanel", At(0.5f, 0.5f, 0, 0, 1920, 1080), {0, 0, 0, 0.6f}, shopPanel);
    scrim.fullScreen = true;
    Transform* inside = &scrim.transform();
    make.AddImage("ConfirmPurchaseBox", At(0.5f, 0.5f, 0, 0, 820, 360), {0.11f, 0.12f, 0.16f, 1}, inside);
    confirm.question =
        make.AddText("ConfirmPurchaseText", "", At(0.5f, 0.5f, 0, -70, 760, 150), 44, Color::White(), inside);
    make.AddButton(
        "ConfirmPurchaseYes", Texts::Get("common.yes"), At(0.5f, 0.5f, -170, 100, 280, 100),
        [confirmRef] {
            if (confirmRef)
                confirmRef->Yes();
        },
        kAcceptColor, inside);
    Button& no = make.AddButton(
        "ConfirmPurchaseNo", Texts::Get("common.no"), At(0.5f, 0.5f, 170, 100, 280, 100),
        [confirmRef] {
            if (confirmRef)
                confirmRef->No();
        },
        kCancelColor, inside);
    no.cancel = true;
    // The question starts on "no": a second Enter, pressed on from the shop, never buys.
    no.focusFirst = true;
    Hide(scrim);
    confirm.panelConfirm = scrim;
}

// The item's name, and under it the operator's display price when there is one.
std::string ShopLabel(const std::string& name, const std::string& price) {
    return price.empty() ? name : Texts::Format("shop.itemWithPrice", {name, price});
}

void BuildShopPanel(WidgetMaker& make, Controller& hub, ShopPanel& shop, CityButtons& widgets,
                    ShopConfirm& confirm) {
    Ref<ShopPanel> shopRef(shop);
    Ref<CityButtons> widgetsRef(widgets);
    Ref<ShopConfirm> confirmRef(confirm);
    Image& panel = make.AddImage("PocupPanel", At(0.5f, 0.5f, 0, 40, 1000, 560), kPanelColor);
    Transform* inside = &panel.transform();
    make.AddText("PocupTitle", Texts::Get("shop.title"), At(0.5f, 0.5f, 0, -190, 600, 70), 50, Color::White(),
                 inside);
    // Every purchase asks first; the item's button only opens the question.
    // The question names the item in the language of the moment, whichever it was built in.
    auto item = [&make, inside, confirmRef](const std::string& objectName, const std::string& nameId,
                                            const char* priceKey, RectLayout rect,
                                            std::function<void()> purchase) -> Button& {
        const std::string price = OperatorSettings::Current().ShopPrice(priceKey);
        Button& button = make.AddButton(
            objectName, ShopLabel(Texts::Get(nameId), price), rect,
            [confirmRef, nameId, price, purchase] {
                if (confirmRef)
                    confirmRef->Ask(Texts::Get(nameId), price, purchase);
            },
            kShopColor, inside);
        button.fontSize = 32;
        return button;
    };
    struct Pack {
        int select;
        const char* label;
        const char* priceKey;
        float x;
    };
    for (Pack pack : {Pack{1, "shop.coinPack1", "coinPack1", -320}, Pack{2, "shop.coinPack2", "coinPack2", 0},
                      Pack{3, "shop.coinPack3", "coinPack3", 320}}) {
        int select = pack.select;
        item("CoinPack" + std::to_string(select), pack.label, pack.priceKey,
             At(0.5f, 0.5f, pack.x, -80, 290, 110), [shopRef, select] {
                 if (shopRef)
                     shopRef->CoinPack(select);
             });
    }
    item("NoAdsButton", "shop.noAds", "noAds", At(0.5f, 0.5f, -250, 60, 420, 110), [shopRef] {
        if (shopRef)
            shopRef->NoAds();
    });
    hub.powerBoostButton = item("IncreaseMoshAvtoButton", "shop.maxPower", "increaseMoshAvto",
                                At(0.5f, 0.5f, 250, 60, 420, 110), [shopRef] {
                                    if (shopRef)
                                        shopRef->BuyPowerBoost();
                                });
    make.AddButton(
        "PrivacyPolicyButton", Texts::Get("shop.privacyPolicy"), At(0.5f, 0.5f, 0, 190, 620, 80),
        [widgetsRef] {
            if (widgetsRef)
                widgetsRef->OpenPolit();
        },
        kPlainColor, inside);
    Button& close = make.AddButton(
        "ClosePocupPanelButton", Texts::Get("common.close"), At(0.5f, 0.5f, 380, -190, 200, 80),
        [shopRef] {
            if (shopRef)
                shopRef->CloseShop();
        },
        kCancelColor, inside);
    close.cancel = true;
    BuildConfirmDialog(make, inside, confirm);
    Hide(close);
    Hide(panel);
    hub.closeShopButton = close;
    hub.shopPanel = panel;
}

void BuildFadeOverlay(WidgetMaker& make, Controller& hub) {
    // Black at both tints: the fades set the tint to white before clearing and only move alpha.
    Image& overlay = make.AddImage("BlackColorImage", At(0.5f, 0.5f, 0, 0, 1920, 1080), Color::Clear());
    overlay.fullScreen = true;
    overlay.sprite = "black";
    // Off at the start, so the transparent overlay lets taps through to the widgets below it.
    overlay.raycastTarget = false;
    // Over every widget of the scene, also those made after the hub (the district stops' offers):
    // while it darkens the screen it takes every tap.
    overlay.sortingOrder = kFadeSortingOrder;
    hub.blackColorImage = overlay;
}

} // namespace

Template HubBuilder::PassengerMarkerTemplate(Controller& hub) {
    return Template("CircleAndPassanger", [hubRef = Ref<Controller>(&hub)](SceneObject& root) {
        BuildMarker(root, hubRef, PassengerMarkerMesh(), kPassengerBeacon);
        root.AddComponent<PassengerFigure>();
    });
}

Template HubBuilder::DestinationMarkerTemplate(Controller& hub) {
    return Template("Destination", [hubRef = Ref<Controller>(&hub)](SceneObject& root) {
        BuildMarker(root, hubRef, DestinationMarkerMesh(), kDestinationBeacon);
    });
}

Controller& HubBuilder::Build(Engine& engine, const CarParts& car) {
    engine.BeginBuild();
    SceneObject& hubObject = engine.CreateObject("Controller");
    Controller& hub = hubObject.AddComponent<Controller>();
    Interstitials& adverts = hubObject.AddComponent<Interstitials>();
    ShopPanel& shop = hubObject.AddComponent<ShopPanel>();
    shop.UseHub(hub);
    CityButtons& widgets = hubObject.AddComponent<CityButtons>();
    ShopConfirm& confirm = hubObject.AddComponent<ShopConfirm>();
    GetTaxiRequest& orders = engine.CreateObject("TaxiOrders").AddComponent<GetTaxiRequest>();
    orders.UseHub(hub);
    hub.interstitials = &adverts;
    hub.cityButtons = widgets;

    hub.rb = car.rb;
    hub.roofSign = car.roofSign;
    hub.roofBox = car.roofBox;
    hub.spoiler = car.spoiler;
    HideIfThere(car.roofSign);
    HideIfThere(car.roofBox);
    HideIfThere(car.spoiler);
    SceneObject& arrow = BuildArrow(engine, car);
    hub.arrow = arrow;
    hub.tr = arrow;
    hub.passengerMarkerTemplate = PassengerMarkerTemplate(hub);
    hub.destinationTemplate = DestinationMarkerTemplate(hub);

    SceneObject& canvas = engine.CreateObject("Canvas");
    WidgetMaker make(engine, canvas.transform());
    BuildTopBar(make, hub, shop);
    BuildTripWidgets(make, hub, orders);
    BuildDistrictWidgets(make, hub, shop);
    BuildVideoOffer(make, hub, widgets);
    BuildInformationPanel(make, widgets);
    BuildPauseWidgets(make, hub);
    // Shown and hidden with the pause menu's other buttons; in the bottom right corner above their
    // row, so that an upright phone, whose middle row reaches the corner, has it clear of "В меню".
    Button& openSettings =
        make.AddButton("SettingsButton", Texts::Get("common.settings"), At(1, 1, -230, -250, 360, 110),
                       nullptr, kPlainColor, &hub.continueButton->transform());
    BuildShopPanel(make, hub, shop, widgets, confirm);
    SettingsPanelBuilder::BindOpenButton(openSettings, SettingsPanelBuilder::Build(engine));
    BuildFadeOverlay(make, hub);
    hubObject.AddComponent<PanelStack>().panels = {widgets.panelWithText, hub.shopPanel};
    PauseKey& pauseKey = hubObject.AddComponent<PauseKey>();
    pauseKey.pauseButton = hub.pauseButton;
    pauseKey.continueButton = hub.continueButton;
    pauseKey.curtain = hub.imageForPause;
    // The pause menu's chooser sets the on-screen controls of the player's car.
    if (PlayerCar* playerCar = car.rb ? car.rb->GetComponent<PlayerCar>() : nullptr)
        if (hub.selectMobileType)
            playerCar->BindControlChooser(*hub.selectMobileType);
    engine.EndBuild();
    return hub;
}

StopZone& HubBuilder::BuildStopZone(Engine& engine, Vector3 center, Vector3 size) {
    engine.BeginBuild();
    SceneObject& zone = engine.CreateObject("StopZone");
    zone.transform().SetPosition(center);
    auto& trigger = zone.AddComponent<BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = size;
    StopZone& stop = zone.AddComponent<StopZone>();

    SceneObject& canvas = engine.CreateObject("StopZoneWidgets");
    WidgetMaker make(engine, canvas.transform());
    // The sign at the left edge under the minimap, the notice in the bottom middle: the crossing
    // itself stays in view.
    Image& picture = make.AddImage("StopImage", At(0, 0, 140, 680, 160, 160), Color::White());
    picture.sprite = "stop";
    picture.raycastTarget = false;
    Text& notice = make.AddText("ThereWillBeManyObjsText", Texts::Get("hub.manyCars"),
                                At(0.5f, 1, 0, -230, 1000, 50), 40);
    Hide(picture);
    Hide(notice);
    stop.stopImages = picture.gameObject();
    stop.stopNotice = notice;
    engine.EndBuild();
    return stop;
}

ResetBall& HubBuilder::BuildBallAndResetZone(Engine& engine, Controller& hub, Vector3 zoneCenter,
                                             Vector3 zoneSize) {
    engine.BeginBuild();
    SceneObject& ball = engine.CreateObject("Ball");
    ball.transform().SetPosition(ResetBall::kBallHome);
    auto& body = ball.AddComponent<Rigidbody>();
    body.mass = 5;
    body.neverSleep = false;
    ball.AddComponent<SphereCollider>().radius = 1;
    ball.AddComponent<MeshRenderer>(
        std::make_shared<Mesh>(MeshFactory::Sphere(1, 10, 16, {0.95f, 0.3f, 0.2f, 1})));
    ball.SetActive(false);
    hub.ball = ball;

    SceneObject& zone = engine.CreateObject("ResetBallZone");
    zone.transform().SetPosition(zoneCenter);
    auto& trigger = zone.AddComponent<BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = zoneSize;
    ResetBall& reset = zone.AddComponent<ResetBall>();
    reset.resetBall = hub.resetBallButton;
    if (hub.resetBallButton) {
        Ref<ResetBall> resetRef(reset);
        hub.resetBallButton->onClick = [resetRef] {
            if (resetRef)
                resetRef->ResetBallMet();
        };
    }
    engine.EndBuild();
    return reset;
}

} // namespace kerbside
