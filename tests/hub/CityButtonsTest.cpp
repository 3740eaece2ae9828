/*
 * Checks the city's buttons, from the timed video offer and the information panel to the privacy
 * link, and the rule that decides which addresses may be opened. The fixture replaces the
 * application's URL opener with one that records addresses in a vector, so no real browser starts
 * and a test can see exactly what was let through. The Browser tests need no hub; the one that
 * opens addresses installs a recorder of its own. Either recorder must be removed before the
 * vector it writes to goes away.
 */
#include "hub/CityButtons.hpp"
#include "core/Application.hpp"
#include "services/Browser.hpp"
#include "services/OperatorSettings.hpp"
#include "support/HubFixture.hpp"

#include <string>
#include <vector>

namespace kerbside {
namespace {

class CityButtonsTest : public HubFixture {
  protected:
    void SetUp() override {
        HubFixture::SetUp();
        Application::SetUrlOpener([this](const std::string& address) { opened.push_back(address); });
    }
    void TearDown() override {
        // The opener captured this fixture, so it is taken out before the fixture is torn down.
        Application::SetUrlOpener(nullptr);
        HubFixture::TearDown();
    }
    CityButtons& Widgets() const { return *hub().cityButtons; }

    std::vector<std::string> opened;
};

TEST_F(CityButtonsTest, TheVideoOfferShowsItsButtonAndDrainsInFiveSeconds) {
    Widgets().OfferRewardedVideo();
    EXPECT_TRUE(Shown(Widgets().showVideo));
    EXPECT_TRUE(Shown(Widgets().videoOfferSlider));
    EXPECT_LT(Widgets().videoOfferSlider->value, 1) << "the first subtraction happens at once";
    RunFor(1);
    // The slider loses a fifth per second, so one second leaves 1 - 0.2 = 0.8; the tolerance
    // allows for a few frames' worth of draining.
    EXPECT_NEAR(Widgets().videoOfferSlider->value, 0.8f, 0.011f);
    // This makes 4.8 seconds in all, just short of the end; the next 0.3 pass the five-second
    // mark.
    RunFor(3.8);
    EXPECT_TRUE(Shown(Widgets().showVideo));
    RunFor(0.3);
    EXPECT_FALSE(Shown(Widgets().showVideo));
    EXPECT_FALSE(Shown(Widgets().videoOfferSlider));
}

TEST_F(CityButtonsTest, ASecondOfferWhileOneRunsDrainsTheSliderTwiceAsFast) {
    // Each call starts its own countdown on the same slider. Together they take 0.4 per second,
    // leaving 0.6 after one second and nothing after 2.5, which the total of 2.6 seconds below
    // passes.
    Widgets().OfferRewardedVideo();
    Widgets().OfferRewardedVideo();
    RunFor(1);
    EXPECT_NEAR(Widgets().videoOfferSlider->value, 0.6f, 0.021f);
    RunFor(1.6);
    EXPECT_FALSE(Shown(Widgets().showVideo));
}

TEST_F(CityButtonsTest, CloseInformationTextHidesThePanel) {
    ASSERT_TRUE(Shown(Widgets().panelWithText)) << "the information panel shows at the start";
    SceneObject* close = engine->Find("CloseInformationButton");
    ASSERT_NE(close, nullptr);
    Press(Ref<Button>(close->GetComponent<Button>()));
    EXPECT_FALSE(Shown(Widgets().panelWithText));
}

TEST_F(CityButtonsTest, ThePrivacyButtonOpensTheOperatorsAddress) {
    Press(hub().openShopButton);
    SceneObject* privacy = engine->Find("PrivacyPolicyButton");
    ASSERT_NE(privacy, nullptr);
    Press(Ref<Button>(privacy->GetComponent<Button>()));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], OperatorSettings::Current().privacyPolicyUrl);
}

TEST_F(CityButtonsTest, AnAddressThatIsNotHttpsIsRefusedAndLogged) {
    // Changes a copy of the current settings and installs it. OpenPolit must then drop the plain
    // http address before it reaches the opener and leave only a log line.
    OperatorSettings settings = OperatorSettings::Current();
    settings.privacyPolicyUrl = "http://privacy.example.org/kerbside";
    OperatorSettings::SetCurrent(settings);
    Widgets().OpenPolit();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(Logged("refused"));
}

TEST(BrowserTest, OpensOnlyPlainHttpsAddresses) {
    struct Case {
        const char* address;
        bool allowed;
    };
    // The scheme has to be lower-case https with something after it, and spaces, line breaks and
    // backticks are refused anywhere. A dollar sign and brackets are each fine, as in a$b(c), but
    // a dollar sign directly followed by an opening bracket is not.
    for (Case c : {Case{"https://example.com/privacy", true}, Case{"https://a.b/c?d=e&f=g#h", true},
                   Case{"http://example.com/privacy", false}, Case{"HTTPS://example.com", false},
                   Case{"https://", false}, Case{"", false}, Case{"file:///etc/passwd", false},
                   Case{"javascript:alert(1)", false}, Case{"https://example.com/ ; rm -rf ~", false},
                   Case{"https://example.com/\nsecond-line", false}, Case{" https://example.com", false},
                   Case{"https://example.com/$(reboot)", false}, Case{"https://example.com/`reboot`", false},
                   Case{"https://example.com/a$b(c)", true}}) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Browser::IsAllowed(c.address), c.allowed);
    }
}

TEST(BrowserTest, HandsAllowedAddressesToTheApplicationOnly) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& address) { opened.push_back(address); });
    EXPECT_TRUE(Browser::Open("https://example.com/privacy"));
    EXPECT_FALSE(Browser::Open("ftp://example.com/privacy"));
    // The lambda holds a reference to the local vector, so it must not stay installed after this
    // test returns.
    Application::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/privacy"});
}

} // namespace
} // namespace kerbside
