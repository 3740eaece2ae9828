/*
 * Puts a closed stop on the entry road of each layout district that has both a stop and a key,
 * then ties the stops to the hub and the saves. Build first makes sure of the ball and the
 * fencing, because the later wiring needs them. StopMaker then assembles one stop at a time, and
 * its gate keeps references to the barrier and the offer widgets. The wiring helpers run last,
 * over the finished Parts, and change click handlers of buttons the hub already has, so the hub
 * must be built before. Those handlers hold Refs and test them before use.
 */
#include "scenes/DistrictBuilder.hpp"

#include "ads/RewardedVideoOffer.hpp"
#include "car/PlayerCar.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/Log.hpp"
#include "core/MeshFactory.hpp"
#include "core/MeshRenderer.hpp"
#include "core/Quaternion.hpp"
#include "core/lang/Texts.hpp"
#include "districts/Saves.hpp"
#include "hub/CityButtons.hpp"
#include "hub/Controller.hpp"
#include "hub/ResetBall.hpp"
#include "physics/BoxCollider.hpp"
#include "scenes/HubBuilder.hpp"
#include "taxi/CarPower.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace kerbside {

namespace {

constexpr Color kSignRed{0.85f, 0.12f, 0.1f, 1};
constexpr Color kSignWhite{0.95f, 0.95f, 0.95f, 1};
constexpr Color kPostGrey{0.45f, 0.45f, 0.48f, 1};
constexpr Color kFenceColor{0.3f, 0.32f, 0.36f, 1};
constexpr Color kCoinColor{1.0f, 0.82f, 0.2f, 1};
constexpr Color kAcceptColor{0.12f, 0.55f, 0.25f, 0.92f};

// The trigger reaches this far along the road, so that the car is caught well before the barrier.
constexpr float kTriggerDepth = 5;
constexpr float kTriggerHeight = 3;
constexpr float kBarrierHeight = 1.4f;
constexpr float kBarrierThickness = 0.6f;
constexpr Vector3 kResetZoneSize{12, 4, 12};

RectLayout Centre(float x, float y, float width, float height) {
    return RectLayout{0.5f, 0.5f, x, y, width, height};
}

Quaternion Heading(float degrees) {
    return Quaternion::Euler(0, degrees, 0);
}

void AddMesh(SceneObject& object, Mesh mesh) {
    object.AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)));
}

// Where a district's objects go among the fields of Saves.
struct SavesSlots {
    // All three are set together or stay null together, so testing signs is enough to know whether
    // the district has slots.
    Ref<SceneObject>* signs = nullptr;
    Ref<SceneObject>* barrier = nullptr;
    Ref<SceneObject>* trigger = nullptr;
};

// The pointers lead into the given Saves, so they are good only while that component lives;
// WireSaves uses them at once. A number without a case, such as 7, gets null slots.
SavesSlots SlotsOf(Saves& saves, int district) {
    switch (district) {
    case 1:
        return {&saves.firstRayonZnaki, &saves.firstRayonColl, &saves.firstRayonTrig};
    case 2:
        return {&saves.secondRayonZnaki, &saves.secondRayonColl, &saves.secondRayonTrig};
    case 3:
        return {&saves.thirdRayonZnaki, &saves.thirdRayonColl, &saves.thirdRayonTrig};
    case 4:
        return {&saves.ballRayonZnaki, &saves.ballRayonColl, &saves.ballRayonTrig};
    case 5:
        return {&saves.rayonMOSTZnaki, &saves.rayonMOSTColl, &saves.rayonMOSTTrig};
    case 6:
        return {&saves.rayonSCYSCRAPERSZnaki, &saves.rayonSCYSCRAPERSColl, &saves.rayonSCYSCRAPERSTrig};
    case 8:
        return {&saves.nearSkyScrapersZnaki, &saves.nearSkyScrapersColl, &saves.nearSkyScrapersTrig};
    default:
        return {};
    }
}

class StopMaker {
  public:
    StopMaker(Engine& engine, Controller& hub) : m_engine(engine), m_hub(hub) {}

    // Needs a district whose stop is present, since it is dereferenced unchecked; Build skips the
    // others. The trigger, barrier and signs are separate objects, so each can be hidden or
    // removed without the others.
    DistrictBuilder::StopParts Build(const CityLayout::District& district) {
        const CityLayout::Stop& layoutStop = *district.stop;
        const std::string name = "District" + std::to_string(district.number);
        DistrictBuilder::StopParts parts;
        parts.district = district.number;
        parts.position = layoutStop.position;
        parts.heading = layoutStop.heading;
        // The trigger and the barrier share this width, so a car can't pass beside the trigger and
        // still meet the barrier.
        float width = Vector3::Distance(layoutStop.barrierStart, layoutStop.barrierEnd);

        SceneObject& trigger = m_engine.CreateObject(name + "StopTrigger");
        trigger.transform().SetPosition(layoutStop.position);
        trigger.transform().SetRotation(Heading(layoutStop.heading));
        auto& volume = trigger.AddComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = {width, kTriggerHeight, kTriggerDepth};
        // A box is placed by its middle, so it is raised by half its height to stand on the road:
        // 3 high, it spans 0 to 3. Along the road it reaches 2.5 to either side of the stop's
        // position.
        volume.center = {0, kTriggerHeight / 2, 0};
        DistrictGate& stop = trigger.AddComponent<DistrictGate>();
        stop.UseHub(m_hub);
        stop.triggers = trigger;
        stop.priceForPlase = DistrictBuilder::PriceOf(district.number);
        // Must be set before BuildOffer, which chooses the offer's texts by it.
        stop.variantRayon = DistrictBuilder::VariantOf(district.number);

        SceneObject& barrier = BuildBarrier(name, layoutStop, width);
        SceneObject& signs = BuildSigns(name, layoutStop);
        stop.stopCollider = barrier;
        BuildOffer(name, district.number, stop);

        parts.stop = stop;
        parts.trigger = trigger;
        parts.signs = signs;
        parts.barrier = barrier;
        // BuildOffer has filled stop.buy by now; read earlier, it would not yet be this stop's
        // button.
        parts.buy = stop.buy;
        return parts;
    }

  private:
    SceneObject& BuildBarrier(const std::string& name, const CityLayout::Stop& layoutStop, float width) {
        SceneObject& barrier = m_engine.CreateObject(name + "Barrier");
        Vector3 middle = (layoutStop.barrierStart + layoutStop.barrierEnd) * 0.5f;
        barrier.transform().SetPosition(middle);
        barrier.transform().SetRotation(Heading(layoutStop.heading));
        auto& wall = barrier.AddComponent<BoxCollider>();
        wall.size = {width, kBarrierHeight, kBarrierThickness};
        wall.center = {0, kBarrierHeight / 2, 0};
        // A striped boom on two feet.
        Mesh mesh;
        // Stripes are about 1.5 wide, stretched to fill the width exactly, and never fewer than
        // two so that both colours show. A width of 8 gives 5 stripes of 1.6 with middles from
        // -3.2 to 3.2; a width of 2 would give one and is raised to two of 1.
        int stripes = std::max(2, static_cast<int>(width / 1.5f));
        float stripe = width / static_cast<float>(stripes);
        for (int i = 0; i < stripes; ++i) {
            float x = -width / 2 + stripe * (static_cast<float>(i) + 0.5f);
            mesh.Append(MeshFactory::Box({stripe, 0.35f, 0.25f}, i % 2 ? kSignWhite : kSignRed),
                        {x, 1.0f, 0});
        }
        // The feet are set in by 0.2, and being 0.3 wide they end 0.05 inside the barrier's edge.
        // They are 1 high with their middle at 0.5, so they reach from the road to the middle of
        // the boom.
        for (float x : {-width / 2 + 0.2f, width / 2 - 0.2f})
            mesh.Append(MeshFactory::Box({0.3f, 1.0f, 0.3f}, kPostGrey), {x, 0.5f, 0});
        AddMesh(barrier, std::move(mesh));
        return barrier;
    }

    SceneObject& BuildSigns(const std::string& name, const CityLayout::Stop& layoutStop) {
        SceneObject& signs = m_engine.CreateObject(name + "Signs");
        Vector3 middle = (layoutStop.barrierStart + layoutStop.barrierEnd) * 0.5f;
        signs.transform().SetPosition(middle);
        signs.transform().SetRotation(Heading(layoutStop.heading));
        float halfWidth = Vector3::Distance(layoutStop.barrierStart, layoutStop.barrierEnd) / 2;
        // A "stop" board on a post at each kerb, facing the car that comes up to the barrier.
        Mesh mesh;
        // The posts stand 0.6 outside the barrier's ends. Local -z points back to the arriving
        // car, so the layers step that way: the board's face is at -0.89 and the white bar's at
        // -0.915, which keeps the bar in front of the red instead of inside it.
        for (float x : {-halfWidth - 0.6f, halfWidth + 0.6f}) {
            mesh.Append(MeshFactory::Cylinder(0.06f, 2.6f, 8, kPostGrey), {x, 0, -0.8f});
            mesh.Append(MeshFactory::Box({0.9f, 0.9f, 0.06f}, kSignRed), {x, 2.5f, -0.86f});
            mesh.Append(MeshFactory::Box({0.6f, 0.16f, 0.07f}, kSignWhite), {x, 2.5f, -0.88f});
        }
        AddMesh(signs, std::move(mesh));
        // AddMesh has to come first, as it adds the renderer looked up here. Unlit, the boards
        // keep their colours whatever the light.
        signs.GetComponent<MeshRenderer>()->unlit = true;
        return signs;
    }

    // Hangs the offer's widgets under one canvas object and stores them in the gate. Which texts
    // exist depends on the variant: a regulaly stop leaves thereIsSecretThing and moveToTheBall
    // unset, district 6 gets the first and district 4 gets both, so code that uses them has to
    // test them.
    void BuildOffer(const std::string& name, int district, DistrictGate& stop) {
        SceneObject& canvas = m_engine.CreateObject(name + "Offer");
        Transform* inside = &canvas.transform();

        Image& picture = AddWidget<Image>("StopImages", Centre(0, -300, 180, 180), inside);
        picture.sprite = "stop";
        picture.raycastTarget = false;
        stop.stopImages = picture.gameObject();

        stop.needToBuy =
            AddText("NeedToBuyText", Texts::Get("district.newDistrict"), Centre(0, -150, 1100, 70), inside);
        // This text and the buy button below share the place at (0, 40), so showing both at once
        // would lay one over the other. BindBuyCoins also reads this text's active state to tell
        // which stop is short of coins.
        stop.notEnoughMoney = AddText("NotEnoughMoneyText", Texts::Get("district.notEnoughMoney"),
                                      Centre(0, 40, 700, 70), inside);
        stop.notEnoughMoney->color = kCoinColor;
        // Only the two special stops hint at a secret, and only the ball's stop sends the player on.
        if (stop.variantRayon != DistrictGate::VariantRayon::regulaly)
            stop.thereIsSecretThing = AddText("ThereIsSecretThingText", Texts::Get("district.secret"),
                                              Centre(0, 240, 1000, 70), inside);
        if (stop.variantRayon == DistrictGate::VariantRayon::withTheBall)
            stop.moveToTheBall = AddText("MoveToTheBallText", Texts::Get("district.ballWaits"),
                                         RectLayout{0.5f, 0, 0, 400, 1000, 70}, inside);

        Button& buy = AddWidget<Button>("BuyDistrictButton", Centre(0, 40, 380, 100), inside);
        buy.label = Texts::Get("district.open");
        buy.color = kAcceptColor;
        Ref<DistrictGate> stopRef(stop);
        // The district number is copied and the gate is held by Ref, so the handler needs nothing
        // of this call's locals and does nothing once the gate is gone.
        buy.onClick = [stopRef, district] {
            if (stopRef)
                stopRef->DeleteStop(district);
        };
        stop.buy = buy;

        // Everything of the offer waits hidden until the car drives in.
        for (Transform* widget : canvas.transform().children())
            widget->gameObject().SetActive(false);
    }

    template <class W> W& AddWidget(const std::string& name, RectLayout rect, Transform* parent) {
        W& widget = m_engine.CreateObject(name, parent).AddComponent<W>();
        widget.rect = rect;
        return widget;
    }

    Ref<Text> AddText(const std::string& name, const std::string& text, RectLayout rect, Transform* parent) {
        Text& label = AddWidget<Text>(name, rect, parent);
        label.text = text;
        label.fontSize = 44;
        return Ref<Text>(label);
    }

    Engine& m_engine;
    Controller& m_hub;
};

// Makes one wall for each pair of neighbouring points, so a line of four points gives three walls.
// The line isn't closed by itself: a ring has to repeat its first point at the end. The parent
// object is returned even when no fence matches, so the result is always usable.
SceneObject& BuildFencing(Engine& engine, const CityLayout& layout) {
    SceneObject& fencing = engine.CreateObject("FencingScyscapers");
    int index = 0;
    for (const CityLayout::Fence& fence : layout.Fences()) {
        if (fence.district != 6)
            continue;
        // Written as i + 1 < size because size() - 1 would wrap round to a huge number for a fence
        // without points.
        for (size_t i = 0; i + 1 < fence.points.size(); ++i) {
            Vector3 from = fence.points[i], to = fence.points[i + 1];
            float length = Vector3::Distance(from, to);
            // A point given twice in a row has no direction to take a heading from, so it makes no
            // wall and uses up no index.
            if (length <= 0)
                continue;
            SceneObject& wall = engine.CreateObject("Fence" + std::to_string(index++), &fencing.transform());
            wall.transform().SetPosition((from + to) * 0.5f);
            wall.transform().SetRotation(Heading(CityLayout::HeadingOf(to - from)));
            auto& box = wall.AddComponent<BoxCollider>();
            // The length runs along local z, which the heading turns towards the next point. The
            // collider is 0.3 thick around a mesh of 0.2, so it stands out by 0.05 on each face.
            box.size = {0.3f, fence.height, length};
            box.center = {0, fence.height / 2, 0};
            Mesh mesh;
            mesh.Append(MeshFactory::Box({0.2f, fence.height, length}, kFenceColor),
                        {0, fence.height / 2, 0});
            AddMesh(wall, std::move(mesh));
        }
    }
    return fencing;
}

// Runs after every stop is built. Districts the layout leaves out keep their fields in Saves as
// they were, and cityButtons is taken as the hub holds it at this moment.
void WireSaves(Saves& saves, Controller& hub, const DistrictBuilder::Parts& parts) {
    for (const DistrictBuilder::StopParts& stop : parts.stops) {
        SavesSlots slots = SlotsOf(saves, stop.district);
        if (!slots.signs)
            continue;
        *slots.signs = stop.signs;
        *slots.barrier = stop.barrier;
        *slots.trigger = stop.trigger;
    }
    saves.ball = parts.ball;
    saves.fencingScyscapers = parts.fencing;
    saves.cityButtons = hub.cityButtons;
}

// The hub's buy-coins button, shown at a stop when coins are short, opens the shop from the stop
// the car stands at (which also takes the stop's short-balance text away).
void BindBuyCoins(Controller& hub, const DistrictBuilder::Parts& parts) {
    if (!hub.buyCoins)
        return;
    // The Refs are copied out of parts, because the handler lives on with the button after Build
    // has returned.
    std::vector<Ref<DistrictGate>> stops;
    for (const DistrictBuilder::StopParts& stop : parts.stops)
        stops.push_back(stop.stop);
    // The handler already on the button is kept as the fallback for when no stop shows its
    // short-balance text. HubBuilder's own handler simply opens the shop.
    auto previous = hub.buyCoins->onClick;
    hub.buyCoins->onClick = [stops, previous] {
        for (const Ref<DistrictGate>& stop : stops)
            if (stop && stop->notEnoughMoney && stop->notEnoughMoney->gameObject().activeSelf()) {
                // The first match ends the search, so one press opens the shop through one stop
                // and never runs the earlier handler as well.
                stop->OnShopPanel();
                return;
            }
        if (previous)
            previous();
    };
}

// The delivered distance raises the car's power; a car that has no progression yet gets one.
Ref<CarPower> GivePowerProgression(Controller& hub) {
    if (!hub.rb)
        return {};
    SceneObject& car = hub.rb->gameObject();
    // Looked up first, so a car that already has a progression keeps it and never gets a second
    // one. Without a body or a PlayerCar the result is an empty Ref.
    if (CarPower* present = car.GetComponent<CarPower>())
        return present;
    if (!car.GetComponent<PlayerCar>())
        return {};
    return &car.AddComponent<CarPower>();
}

// The component is added and returned even when the hub has no video button; then nothing here
// calls it. Any handler already on the button is replaced, not chained as in BindBuyCoins.
Ref<RewardedVideoOffer> BuildRewardedVideo(Controller& hub) {
    RewardedVideoOffer& video = hub.gameObject().AddComponent<RewardedVideoOffer>();
    Ref<RewardedVideoOffer> videoRef(video);
    if (hub.cityButtons && hub.cityButtons->showVideo) {
        hub.cityButtons->showVideo->onClick = [videoRef] {
            if (videoRef)
                videoRef->RewardedVideo();
        };
    }
    return videoRef;
}

} // namespace

// Returns null for a district without a built stop. The pointer leads into the stops vector, so it
// is lost when that vector grows or the Parts object goes.
const DistrictBuilder::StopParts* DistrictBuilder::Parts::Stop(int district) const {
    for (const StopParts& stop : stops)
        if (stop.district == district)
            return &stop;
    return nullptr;
}

// The numbers here must match those in SlotsOf. A new district missing here would cost 0, and one
// missing there would be built but never handed to Saves.
int DistrictBuilder::PriceOf(int district) {
    switch (district) {
    case 1:
        return 300;
    case 2:
        return 1200;
    case 3:
        return 3000;
    case 4:
        return 6000;
    case 5:
        return 10000;
    case 6:
        return 18000;
    case 8:
        return 30000;
    default:
        return 0;
    }
}

DistrictGate::VariantRayon DistrictBuilder::VariantOf(int district) {
    if (district == 4)
        return DistrictGate::VariantRayon::withTheBall;
    if (district == 6)
        return DistrictGate::VariantRayon::nearTheScycapers;
    return DistrictGate::VariantRayon::regulaly;
}

DistrictBuilder::Parts DistrictBuilder::Build(Engine& engine, Controller& hub, const CityLayout& layout) {
    engine.BeginBuild();
    Parts parts;
    // Also sets hub.ball and binds the hub's reset button, so it must come before the next line
    // reads the ball.
    if (!hub.ball)
        HubBuilder::BuildBallAndResetZone(engine, hub, ResetBall::kBallHome, kResetZoneSize);
    parts.ball = hub.ball;
    // Searched for rather than taken from the builder's result, so that a hub that brought its own
    // ball is covered too.
    parts.resetBall = engine.FindComponent<ResetBall>(true);
    parts.fencing = BuildFencing(engine, layout);

    StopMaker maker(engine, hub);
    for (const CityLayout::District& district : layout.Districts()) {
        if (!district.stop)
            continue;
        if (!DistrictGate::KeyOf(district.number)) {
            Log::Line("city layout: district " + std::to_string(district.number) +
                      " has a stop but no key; it is left closed");
            continue;
        }
        StopParts stop = maker.Build(district);
        // The district 6 gate gets the fencing as well, which is why the fencing is built before
        // this loop.
        if (district.number == 6)
            stop.stop->fencingScyscapers = parts.fencing;
        parts.stops.push_back(stop);
    }

    Saves& saves = engine.CreateObject("Saves").AddComponent<Saves>();
    WireSaves(saves, hub, parts);
    parts.saves = saves;
    BindBuyCoins(hub, parts);
    parts.unAds = BuildRewardedVideo(hub);
    parts.power = GivePowerProgression(hub);
    engine.EndBuild();
    return parts;
}

} // namespace kerbside
