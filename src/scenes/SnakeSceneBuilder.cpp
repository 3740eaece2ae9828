#include "scenes/SnakeSceneBuilder.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "car/PlayerCar.hpp"
#include "core/Button.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/MeshFactory.hpp"
#include "core/MeshRenderer.hpp"
#include "core/Slider.hpp"
#include "core/Template.hpp"
#include "core/Text.hpp"
#include "core/lang/Texts.hpp"
#include "hub/CityButtons.hpp"
#include "hub/Controller.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/WheelCollider.hpp"
#include "scenes/CameraRigBuilder.hpp"
#include "scenes/HubBuilder.hpp"
#include "scenes/NitroPickupBuilder.hpp"
#include "scenes/PlayerCarBuilder.hpp"
#include "scenes/SceneObjectNames.hpp"
#include "scenes/SnakeTrackPiece.hpp"
#include "scenes/VehicleSupport.hpp"
#include "snake/RunCountdown.hpp"
#include "snake/RunScoreLabel.hpp"
#include "snake/SnakeRun.hpp"
#include "snake/TrackMark.hpp"
#include "snake/TrackMarkList.hpp"
#include "taxi/CarPower.hpp"

namespace kerbside {
namespace {

constexpr Color kStartGreen = {0.1f, 0.8f, 0.25f, 1};
constexpr Color kStartRed = {0.9f, 0.12f, 0.1f, 1};
constexpr Color kGantryGrey = {0.3f, 0.3f, 0.33f, 1};
constexpr Color kLineYellow = {1.f, 0.85f, 0.1f, 1};
constexpr Color kLineWhite = {0.95f, 0.95f, 0.95f, 1};
constexpr Color kPanelColor = {0.05f, 0.07f, 0.12f, 0.88f};

// Moves the mesh into shared, read-only storage, the form the renderers here are given.
std::shared_ptr<const Mesh> Share(Mesh mesh) {
    return std::make_shared<const Mesh>(std::move(mesh));
}

// Everything the builder wires together.
struct SnakeScene {
    Engine& engine;
    const SnakeSceneBuilder::Variant& variant;
    int sceneIndex;
    std::shared_ptr<SnakeTrackPiece::Plan> plan;
    SceneObject* canvas = nullptr;
    SnakeRun* run = nullptr;
    PlayerCarParts car;
};

// Creates a child object with one widget on it. It works for any component type that has a rect,
// and takes the engine from the parent.
template <class W> W& AddWidget(SceneObject& parent, const char* name, RectLayout rect) {
    SceneObject& object = parent.engine().CreateObject(name, &parent.transform());
    W& widget = object.AddComponent<W>();
    widget.rect = rect;
    return widget;
}

Text& AddLabel(SceneObject& parent, const char* name, RectLayout rect, std::string text, float fontSize) {
    Text& label = AddWidget<Text>(parent, name, rect);
    label.text = std::move(text);
    label.fontSize = fontSize;
    return label;
}

// The run's labels are made after the hub, yet the hub's pause menu and shop must cover them: they
// are drawn in an earlier order than the hub's widgets. The game-over panel stays over the hub, so
// that its buttons take the keyboard's focus.
Text& AddRunLabel(SceneObject& parent, const char* name, RectLayout rect, std::string text, float fontSize) {
    Text& label = AddLabel(parent, name, rect, std::move(text), fontSize);
    label.sortingOrder = -1;
    label.outline = true;
    return label;
}

// Shorter travel with the same spring would let the car sink onto its belly; the spring is
// stiffened in proportion, so that every variant rides at the same share of its travel, and the
// damper with it, so that it settles as quickly. Short travel is then a hard ride, not a grounded car.
void FitSuspension(WheelCollider& wheel, float travel) {
    // Must be worked out before the travel is overwritten below, and needs a travel above zero. A
    // wheel going from 0.25 to 0.05 gets a factor of 5: the spring becomes 5 times as stiff, so
    // spring times travel is unchanged. The damper grows by the root, about 2.24, because critical
    // damping rises with the root of the spring rate.
    const float stiffening = wheel.suspensionDistance / travel;
    wheel.suspensionSpring.spring *= stiffening;
    wheel.suspensionSpring.damper *= std::sqrt(stiffening);
    wheel.suspensionDistance = travel;
}

constexpr float kTrackTopSpeed = 110;     // km/h
constexpr float kTrackEngineTorque = 220; // N·m

void BuildCar(SnakeScene& scene) {
    scene.car =
        PlayerCarBuilder::Build(scene.engine, SnakeSceneBuilder::kCarStart, SnakeSceneBuilder::kCarHeading);
    for (const Ref<WheelCollider>& wheel : scene.car.wheels)
        if (wheel)
            FitSuspension(*wheel, scene.variant.suspensionDistance);
    // The open track is laid out for a faster car than the city streets.
    scene.car.car->maxspeed = kTrackTopSpeed;
    scene.car.car->maxEngineTorque = kTrackEngineTorque;
    // The track keeps the plain handling its recorded runs and ghosts were driven with.
    scene.car.car->keyHelps = false;
    // The stored power level applies here too, but the track never raises it.
    scene.car.root->AddComponent<CarPower>().sceneKind = CarPower::SceneKind::Snake;
    VehicleSupport::AttachToPlayerCar(scene.car);
    CameraRigBuilder::Build(scene.engine, *scene.car.root);
    VehicleSupport::BuildSceneHelpers(scene.engine);
}

// The hub of a snake scene: the coin balance, the pause and the shop as in the city, without the
// taxi's own widgets (no orders are taken on the track, and the city's first-start help stays there).
void BuildHub(SnakeScene& scene) {
    HubBuilder::CarParts parts{scene.car.rigidbody, scene.car.roofSign, scene.car.roofBox, scene.car.spoiler};
    Controller& hub = HubBuilder::Build(scene.engine, parts);
    if (hub.requestButton)
        hub.requestButton->gameObject().SetActive(false);
    // The track never raises the power level: its gauge and the gauge's label stay off.
    if (hub.slider)
        hub.slider->gameObject().SetActive(false);
    if (SceneObject* gaugeLabel = scene.engine.Find("PowerGaugeLabel"))
        gaugeLabel->SetActive(false);
    if (hub.cityButtons && hub.cityButtons->panelWithText)
        hub.cityButtons->panelWithText->gameObject().SetActive(false);
}

void BuildTrack(SnakeScene& scene) {
    SnakeTrackPiece::Plan& plan = *scene.plan;
    for (int slot = 0; slot < 3; ++slot) {
        SceneObject& piece = scene.engine.CreateObject("TrackPiece" + std::to_string(slot));
        piece.transform().SetPosition(SnakeSceneBuilder::StartPiecePosition(slot));
        SnakeTrackPiece::Build(piece, plan, slot == 0);
        NitroPickupBuilder::AddToTrackPiece(piece);
        scene.run->trackPieces[slot] = piece;
    }
    std::shared_ptr<SnakeTrackPiece::Plan> shared = scene.plan;
    scene.run->pieceTemplate = Template(
        "TrackPiece",
        [shared](SceneObject& root) {
            SnakeTrackPiece::Build(root, *shared, false);
            NitroPickupBuilder::AddToTrackPiece(root);
        },
        SnakeSceneBuilder::TemplatePosition());
}

// The start gantry: a green and a red stripe across the road under a bar on two posts. It sinks
// out of the way when the car is let go.
SceneObject& BuildStartLines(SnakeScene& scene) {
    // Everything goes into one mesh on one object, so the stripes, posts, bar and lamps move
    // together when the gantry sinks.
    SceneObject& lines = scene.engine.CreateObject("RedAndGreenLines");
    lines.transform().SetPosition({SnakeSceneBuilder::kStartLinesX, 0, 0});
    Mesh mesh;
    const float width = SnakeTrackPiece::kRoadWidth;
    // The stripes are 0.8 deep and centred at 0.6 and -0.6, which leaves a gap of 0.4 between
    // green and red.
    mesh.Append(MeshFactory::Quad(0.8f, width, kStartGreen), {0.6f, 0.02f, 0});
    mesh.Append(MeshFactory::Quad(0.8f, width, kStartRed), {-0.6f, 0.02f, 0});
    // Each post is 4.2 high and centred at 2.1, so it stands on the ground, 0.3 in from the road's
    // edge.
    for (float side : {-1.f, 1.f})
        mesh.Append(MeshFactory::Box({0.3f, 4.2f, 0.3f}, kGantryGrey),
                    {0, 2.1f, side * (width * 0.5f - 0.3f)});
    mesh.Append(MeshFactory::Box({0.4f, 0.5f, width}, kGantryGrey), {0, 4.2f, 0});
    // Five lamps at z -3.2, -1.6, 0, 1.6 and 3.2, the first three red and the last two green. They
    // are 0.45 deep against the bar's 0.4, so they stand out on both faces.
    for (int i = 0; i < 5; ++i)
        mesh.Append(MeshFactory::Box({0.45f, 0.35f, 0.35f}, i < 3 ? kStartRed : kStartGreen),
                    {0, 4.2f, -3.2f + i * 1.6f});
    lines.AddComponent<MeshRenderer>(Share(std::move(mesh))).unlit = true;
    return lines;
}

// The two lines that creep forward with every stick taken.
SceneObject& BuildLine(SnakeScene& scene, const char* name, float x, Color color) {
    SceneObject& line = scene.engine.CreateObject(name);
    line.transform().SetPosition({x, 0, 0});
    line.AddComponent<MeshRenderer>(
        Share(MeshFactory::Quad(0.5f, SnakeTrackPiece::kRoadWidth - 1.5f, color)));
    line.AddComponent<TrackMark>();
    return line;
}

void BuildGameOverPanel(SnakeScene& scene) {
    SnakeRun& run = *scene.run;
    // A little below the middle, with everything on it, clear of the run's score under the top bar.
    Image& panel = AddWidget<Image>(*scene.canvas, "PanelGameOver", {0.5f, 0.5f, 0, 50, 820, 620});
    panel.color = kPanelColor;
    SceneObject& p = panel.gameObject();
    run.overTitle =
        AddLabel(p, "GameOverTitle", {0.5f, 0.5f, 0, -180, 760, 90}, Texts::Get("snake.over"), 64);
    run.scoreText =
        AddLabel(p, "ScoreTxt", {0.5f, 0.5f, 0, -70, 760, 70}, Texts::Get("snake.scorePrefix"), 48);
    run.earnedCoins =
        AddLabel(p, "EarnedCoins", {0.5f, 0.5f, 0, 10, 760, 70}, Texts::Get("common.earnedPrefix"), 48);
    run.recordText =
        AddLabel(p, "RecordTxt", {0.5f, 0.5f, 0, 90, 760, 70}, Texts::Get("snake.recordPrefix"), 48);
    run.panelGameOver = panel;

    Ref<SnakeRun> self(run);
    const int sceneIndex = scene.sceneIndex;
    Button& restart = AddWidget<Button>(p, "RestartButton", {0.5f, 0.5f, -190, 250, 340, 100});
    restart.label = Texts::Get("snake.again");
    restart.focusFirst = true;
    restart.onClick = [self, sceneIndex] {
        if (self)
            self->RestartRun(sceneIndex);
    };
    Button& menu = AddWidget<Button>(p, "MenuButton", {0.5f, 0.5f, 190, 250, 340, 100});
    menu.label = Texts::Get("common.toMenu");
    menu.cancel = true;
    menu.onClick = [self] {
        if (self)
            self->RestartRun(SnakeSceneBuilder::kMenuSceneIndex);
    };
    p.SetActive(false);
}

void BuildLabels(SnakeScene& scene, RunCountdown& countdown) {
    Text& count = AddRunLabel(*scene.canvas, "CountOfTime", {0.5f, 0.4f, 0, 0, 300, 220}, "3", 180);
    count.color = {1, 0.9f, 0.3f, 1};
    countdown.countOfTime = count;
    // How to play, under the countdown and gone with it when the car is let go: one line on a wide
    // screen, two on a portrait one, whose width it is narrowed to; outlined, as it stands over the
    // road and the car.
    AddRunLabel(count.gameObject(), "HowToPlayTxt", {0.5f, 0.4f, 0, 170, 1300, 110},
                Texts::Get("snake.howToPlay"), 40);
    // The remaining time and the score stand under the top bar's row, in the middle, where a
    // portrait screen has room for them beside nothing else.
    Text& stay = AddRunLabel(*scene.canvas, "StayTimeTxt", {0.5f, 0, 0, 150, 600, 70},
                             Texts::Get("snake.timeLeftPrefix"), 48);
    scene.run->stayTimeText = stay;
    stay.gameObject().SetActive(false);
    // The score rides with the remaining time: shown from the moment the car is let go.
    Text& score = AddRunLabel(stay.gameObject(), "RunScoreTxt", {0.5f, 0, 0, 225, 600, 70},
                              Texts::Get("snake.scorePrefix") + std::string("0"), 48);
    score.color = {1, 0.9f, 0.3f, 1};
    stay.gameObject().AddComponent<RunScoreLabel>().label = score;
    AddRunLabel(*scene.canvas, "VariantTitle", {0, 0, 420, 70, 480, 60}, Texts::Get(scene.variant.title), 32)
        .alignment = Text::Align::Left;
}

void BuildRun(SnakeScene& scene) {
    SceneObject& runObject = scene.engine.CreateObject(SceneObjectNames::kSnakeRun);
    scene.run = &runObject.AddComponent<SnakeRun>();
    GameOver& gameOver = runObject.AddComponent<GameOver>();
    gameOver.reward = scene.variant.reward;
    scene.run->gameOver = gameOver;
    scene.run->carBody = scene.car.rigidbody;
}

} // namespace

const std::array<SnakeSceneBuilder::Variant, SnakeSceneBuilder::kVariantCount>&
SnakeSceneBuilder::Variants() {
    using N = GameOver::Reward;
    static const std::array<Variant, kVariantCount> variants = {{
        {N::Plain, 0.25f, false, "snake.plain.title", "snake.plain.about"},
        {N::SmallSuspension, 0.12f, false, "snake.low.title", "snake.low.about"},
        {N::VerySmallSuspension, 0.05f, false, "snake.veryLow.title", "snake.veryLow.about"},
        {N::WithBox, 0.25f, true, "snake.boxes.title", "snake.boxes.about"},
        {N::VerySmallSuspensionAndBox, 0.05f, true, "snake.veryLowBoxes.title", "snake.veryLowBoxes.about"},
    }};
    return variants;
}

// An index outside the snake scenes falls back to the first variant. With i = 3 the result is the
// crash box variant with 0.25 travel; with i = -1 or i = kVariantCount it is entry 0.
const SnakeSceneBuilder::Variant& SnakeSceneBuilder::VariantOfScene(int sceneIndex) {
    const int i = sceneIndex - kFirstSceneIndex;
    return Variants()[i >= 0 && i < kVariantCount ? i : 0];
}

void SnakeSceneBuilder::Build(Engine& engine, int sceneIndex) {
    SnakeScene scene{engine,     VariantOfScene(sceneIndex),
                     sceneIndex, std::make_shared<SnakeTrackPiece::Plan>(),
                     nullptr,    nullptr,
                     {}};
    scene.plan->crashBoxes = scene.variant.crashBoxes;
    scene.canvas = &engine.CreateObject("SnakeCanvas");

    BuildCar(scene);
    BuildHub(scene);
    BuildRun(scene);
    BuildTrack(scene);

    SceneObject& countdownObject = engine.CreateObject(SceneObjectNames::kRunCountdown);
    RunCountdown& countdown = countdownObject.AddComponent<RunCountdown>();
    countdown.redAndGreenLines = BuildStartLines(scene);
    BuildLabels(scene, countdown);
    BuildGameOverPanel(scene);

    SnakeRun& run = *scene.run;
    run.triggerLine = BuildLine(scene, "TriggerLine", kTriggerLineX, kLineYellow);
    run.backTriggerLine = BuildLine(scene, "BackTriggerLine", kBackTriggerLineX, kLineWhite);
    SceneObject& registry = engine.CreateObject(SceneObjectNames::kTrackMarks);
    registry.AddComponent<TrackMarkList>().trackMarks = {run.triggerLine, run.backTriggerLine};
}

void SnakeSceneBuilder::RegisterSnakeScenes() {
    for (int i = 0; i < kVariantCount; ++i) {
        // Captured by value, so each registered function keeps its own index. Nothing is built
        // here; Build runs when the engine calls the function.
        const int sceneIndex = kFirstSceneIndex + i;
        Engine::RegisterScene(sceneIndex, [sceneIndex](Engine& engine) { Build(engine, sceneIndex); });
    }
}

} // namespace kerbside
