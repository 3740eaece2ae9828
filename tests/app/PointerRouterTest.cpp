/*
 * Feeds a fixed script of mouse and finger events through PointerRouter and checks what the
 * widgets show after each frame, then does the same from a recording. Play runs BeginFrame, Handle
 * and EndFrame for a frame, snapshots the widgets into Seen and can collect the router's
 * frameEvents as a journal. The second test writes that journal to a file, loads it and plays it
 * into a fresh router; both runs must give equal Seen lists. AdvertCard is static state, so the
 * fixture clears it before and after each test.
 */
#include "hud/PointerRouter.hpp"

#include "app/recording/InputRecorder.hpp"
#include "app/recording/InputRecording.hpp"
#include "app/recording/RecordingFormat.hpp"
#include "core/AdvertCard.hpp"
#include "core/Button.hpp"
#include "core/Dropdown.hpp"
#include "core/Engine.hpp"
#include "core/Slider.hpp"
#include "hud/AdvertCardView.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

namespace kerbside {
namespace {

using Kind = PointerEvent::Kind;
constexpr float kW = 1920, kH = 1080; // the reference screen: reference pixels are window pixels
// kThumb is odd and above 2^56, so a double cannot hold it exactly; the id keeps its value in a
// recording only if it stays a 64-bit integer.
constexpr std::int64_t kMouse = -1, kThumb = 81985529216486895LL, kFinger = 7;

PointerEvent At(Kind kind, std::int64_t id, float x, float y) {
    return {kind, id, x, y, kW, kH};
}

// What the widgets show after a frame.
struct Seen {
    float wheel;
    bool wheelHeld, pedalHeld;
    int chosen, presses, cardsClosed;
    // Floats compare exactly, so a replay that turns the wheel by a slightly different amount
    // fails.
    bool operator==(const Seen&) const = default;
};

// An on-screen wheel (a slider), a pedal that is held, a drop-down and a button, played by a mouse
// and two fingers, with an advert card in the middle of it.
class PointerRouterTest : public testing::Test {
  protected:
    void SetUp() override {
        AdvertCard::Clear();
        // The first two numbers are fractions of the screen, and the script aims by them: 0.5 *
        // 1920 = 960 and 0.8 * 1080 = 864 hit the wheel, 0.9 * 1920 = 1728 the pedal.
        wheel = &Add<Slider>("wheel", {0.5f, 0.8f, 0, 0, 600, 100});
        wheel->minValue = -1;
        wheel->interactable = true;
        pedal = &Add<Button>("pedal", {0.9f, 0.8f, 0, 0, 150, 200});
        choice = &Add<Dropdown>("choice", {0.5f, 0.1f, 0, 0, 300, 60});
        choice->options = {"кнопки", "руль", "наклон"};
        button = &Add<Button>("button", {0.1f, 0.1f, 0, 0, 200, 100});
        button->onClick = [this] { ++presses; };
    }
    void TearDown() override { AdvertCard::Clear(); }

    template <class W> W& Add(const char* name, RectLayout rect) {
        W& w = engine.CreateObject(name).AddComponent<W>();
        w.rect = rect;
        return w;
    }

    // Frames of what the player did; before frame 6 an advert card comes up.
    std::vector<std::vector<PointerEvent>> Script() const {
        // The option and close button positions come from the layout code, so the taps follow it
        // if it changes; index 2 of 3 is the third option. kFinger goes down again in frame 5 and
        // is not lifted after that, so the pedal's release in frame 6 has to come from the card.
        HudLayout layout(kW, kH);
        ScreenRect third = layout.DropdownOption(layout.RectOf(*choice), 2, 3);
        ScreenRect close = AdvertCardView::CloseButton(layout);
        return {
            {At(Kind::Down, kThumb, 960, 864), At(Kind::Move, kThumb, 1100, 860),
             At(Kind::Move, kMouse, 10, 10), At(Kind::Move, kMouse, 20, 12)},
            {At(Kind::Down, kFinger, 1728, 864), At(Kind::Move, kThumb, 700, 870)},
            {At(Kind::Up, kThumb, 700, 870), At(Kind::Move, kMouse, 30, 14)},
            {At(Kind::Up, kFinger, 1728, 864), At(Kind::Down, kMouse, 960, 108),
             At(Kind::Up, kMouse, 960, 108)},
            {At(Kind::Down, kMouse, third.centreX(), third.centreY()),
             At(Kind::Up, kMouse, third.centreX(), third.centreY())},
            {At(Kind::Down, kMouse, 192, 108), At(Kind::Up, kMouse, 192, 108),
             At(Kind::Down, kFinger, 1728, 864)},
            {At(Kind::Down, kMouse, 960, 540), At(Kind::Up, kMouse, 50, 50)},
            {At(Kind::Up, kMouse, close.centreX(), close.centreY())},
            {At(Kind::CancelAll, 0, 0, 0)},
        };
    }

    std::vector<Seen> Play(PointerRouter& router, const std::vector<std::vector<PointerEvent>>& frames,
                           std::vector<std::vector<PointerEvent>>* journal = nullptr) {
        std::vector<Seen> seen;
        for (size_t f = 0; f < frames.size(); ++f) {
            // The card is raised by frame number and not by an event, so it comes up at the same
            // point in a replay. That needs the journal to have one entry for each frame, even an
            // empty one.
            if (f == 6)
                AdvertCard::Show(
                    {AdvertCard::Kind::Interstitial, "", 5, 2, 0, [this] { ++cardsClosed; }, nullptr});
            router.BeginFrame();
            for (const PointerEvent& e : frames[f])
                router.Handle(e);
            router.EndFrame();
            if (journal)
                journal->push_back(router.frameEvents());
            seen.push_back({wheel->value, wheel->held, pedal->held, choice->value, presses, cardsClosed});
        }
        return seen;
    }

    // Takes the widgets back to their starting values for a second run. The held flags are not
    // reset here: the wheel is let go in frame 2 and the pedal in frame 6.
    void ResetWidgets() {
        wheel->value = 0;
        choice->value = 0;
        presses = cardsClosed = 0;
        AdvertCard::Clear();
    }

    Engine engine;
    Slider* wheel = nullptr;
    Button *pedal = nullptr, *button = nullptr;
    Dropdown* choice = nullptr;
    int presses = 0, cardsClosed = 0;
};

TEST_F(PointerRouterTest, TheScriptDoesWhatAPlayerWouldSee) {
    PointerRouter router;
    std::vector<Seen> seen = Play(router, Script());
    EXPECT_GT(seen[0].wheel, 0.3f) << "the thumb turned the wheel right";
    EXPECT_TRUE(seen[1].pedalHeld && seen[1].wheelHeld) << "two fingers at once";
    EXPECT_FALSE(seen[2].wheelHeld);
    EXPECT_EQ(seen[4].chosen, 2) << "the drop-down opened and took the third option";
    EXPECT_EQ(seen[5].presses, 1);
    EXPECT_TRUE(seen[5].pedalHeld);
    EXPECT_FALSE(seen[6].pedalHeld) << "the advert card lets go of every pointer";
    EXPECT_EQ(seen[7].cardsClosed, 1) << "the card closed by a tap on its button";
}

TEST_F(PointerRouterTest, ItsJournalThroughARecordingFileDoesTheSameToTheWidgets) {
    std::vector<std::vector<PointerEvent>> journal;
    std::vector<Seen> played;
    {
        PointerRouter router;
        played = Play(router, Script(), &journal);
    }
    size_t fed = 0, kept = 0;
    for (size_t f = 0; f < journal.size(); ++f) {
        fed += Script()[f].size();
        kept += journal[f].size();
    }
    EXPECT_LT(kept, fed) << "moves of a free mouse and taps swallowed by the card are not kept";

    TempDir dir;
    {
        // The block ends the recorder's life before Load opens the same file.
        InputRecorder recorder;
        RecordingHeader header{
            RecordingFormat::kFormat, RecordingFormat::GameVersion(), 1, 1, -1, false, {}, {}};
        ASSERT_TRUE(recorder.Open((dir / "touch.jsonl").string(), header));
        for (const auto& frame : journal)
            recorder.Write({1.0 / 60, {}, frame});
    }
    std::string error;
    auto recording = InputRecording::Load((dir / "touch.jsonl").string(), error);
    ASSERT_TRUE(recording) << error;
    std::vector<std::vector<PointerEvent>> replayed;
    FrameInput frame;
    // A failed NextFrame also ends the loop; replayed is then too short, and the comparison below
    // fails on the length.
    while (!recording->finished() && recording->NextFrame(frame, error))
        replayed.push_back(frame.pointers);

    ResetWidgets();
    PointerRouter fresh;
    EXPECT_EQ(Play(fresh, replayed), played);
}

} // namespace
} // namespace kerbside
