/*
 * Checks what the game reports to analytics and how it reacts to adverts, in an app started with
 * the services installed. A recording sink turns each event into a line of text, and Sent empties
 * the list, so an expectation covers just what was reported since the last call. Most reports go
 * out while a frame runs, so a test changes the state, runs frames and then compares. The services
 * are shared by the process and are reset after each test.
 */
#include <gtest/gtest.h>

#include "app/AppFixture.h"
#include "app/services/ServicesStartup.h"
#include "engine/ui/UiSystem.h"
#include "services/GameServices.h"
#include "services/StudioSplash.h"

namespace Kestrum2D {

using namespace Morrowick::GameServices;

namespace {

// Every event and user property the game sends, as text; can be told to throw.
struct Recorder : IAnalyticsSink {
  // Both pointers lead to members of the fixture. The analytics service owns the sink, and
  // TearDown resets the services while those members still exist.
  std::vector<std::string>* lines;
  bool* fail;
  Recorder(std::vector<std::string>* l, bool* f) : lines(l), fail(f) {}
  std::string Name() const override { return "Recorder"; }
  void Initialize(const GameServicesConfig&, bool, const PrivacyState&) override {}
  void ApplyPrivacy(const PrivacyState&) override {}
  void Log(const std::string& name, const std::vector<AnalyticsParameter>& p) override {
    // The throw comes before the line is added, so a failed event leaves no trace in the list.
    if (*fail) throw std::runtime_error("analytics down");
    lines->push_back(AnalyticsService::Describe(name, p));
  }
  // User properties ignore the fail switch and are still recorded. A property without a value is
  // written as empty text.
  void SetUserProperty(const std::string& name, const std::optional<std::string>& value) override {
    lines->push_back("user " + name + "=" + value.value_or(""));
  }
  void LogAdImpression(const AdImpression&) override {}
};

class AnalyticsGlueTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    options.frameTime = 0.5;  // whole and half seconds stay exact
    // The hook has to be set before Start, which brings up the app with it.
    beforeStartup = [](Engine::App& a) { ServicesStartup::Install(a); };
    Start({"-vq-no-splash", "-vq-region", "us"});
    GameServices::Initialize(GameServicesConfig::FromJson(R"({"consent": {"policy": "none"}})"));
    GameServices::Analytics().AddSinkForTests(std::make_unique<Recorder>(&sent, &fail));
  }
  void TearDown() override {
    // The app goes first, while its services still exist. The resets after it keep the next test
    // from inheriting this one's sink, splash state and interface.
    AppTest::TearDown();
    GameServices::ResetForTests();
    StudioSplash::ResetStatics();
    Engine::UiSystem::Detach();
  }
  // What was sent since the last call.
  std::vector<std::string> Sent() {
    auto out = std::move(sent);
    // A moved-from vector is valid but its contents are not specified, so it is cleared to be
    // certainly empty.
    sent.clear();
    return out;
  }

  std::vector<std::string> sent;
  bool fail = false;
};

}  // namespace

TEST_F(AnalyticsGlueTest, ScreensAndPicksAreReportedOncePerChange) {
  Frames(1);
  // The first frame sends the three user properties and then the screen, in that order.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"user edition=desktop", "user campaign_stars=0_9", "user daily_streak=0",
                                              "screen_view screen_name=home screen_class=home"}));
  lumbra->Home().homePage = 7;
  // Two frames give one event, since a screen is reported when it changes and not on each frame.
  Frames(2);
  EXPECT_EQ(Sent(), std::vector<std::string>{"screen_view screen_name=creations screen_class=creations"});

  lumbra->StartBlankSandbox();  // picks Sand
  lumbra->Home().menu = false;
  Frames(1);
  lumbra->SelectMaterial(2);
  Frames(1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"screen_view screen_name=sandbox screen_class=sandbox",
                                              "select_content content_type=material item_id=Sand",
                                              "select_content content_type=material item_id=Water"}));
  lumbra->Guide().tutorialStep = 0;
  Frames(1);
  lumbra->SelectToken(Lumbra::LifeTokenOffset + 3);  // remembered, not reported during the tutorial
  Frames(1);
  lumbra->Guide().tutorialStep = -1;
  Frames(1);
  // The step field is already -1 when the end is reported, so last_step=0 comes from a step
  // remembered from an earlier frame.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"screen_view screen_name=tutorial screen_class=tutorial",
                                              "tutorial_begin",
                                              "screen_view screen_name=sandbox screen_class=sandbox",
                                              "tutorial_complete last_step=0"}));
  // Sand and Water count. The life token picked during the tutorial does not.
  EXPECT_EQ(lumbra->Analytics().anPicks, 2);

  // Code 12 has no name of its own and falls back to home_ with the number.
  for (auto [code, name] : {std::pair{30, "tutorial"}, {31, "campaign_level"}, {32, "playground"}, {33, "sandbox"},
                            {2, "settings"}, {9, "lab_pass"}, {12, "home_12"}})
    EXPECT_EQ(Lumbra::AnalyticsScreenName(code), name);
  // The values sit on both sides of a border: 9 and 10, then 149 and 150.
  for (auto [stars, band] : {std::pair{0, "0_9"}, {9, "0_9"}, {10, "10_49"}, {149, "50_149"}, {150, "150_plus"}})
    EXPECT_EQ(Lumbra::CampaignStarsBand(stars), band);
}

TEST_F(AnalyticsGlueTest, SettingChangesSendOneEventPerBitSoundFirst) {
  Frames(1);
  // Throws away the start-up lines so that the next expectation sees only the settings.
  Sent();
  lumbra->ToggleMusic();
  Frames(1);
  EXPECT_EQ(Sent(), std::vector<std::string>{"setting_change setting=music on=0"});
  // Three settings change before the next frame. Music is switched first here, yet sound is
  // reported first, so the order comes from the settings and not from the calls.
  lumbra->ToggleMusic();
  lumbra->ToggleSound();
  lumbra->Profile().daily.reminders = true;
  Frames(1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"setting_change setting=sound on=0", "setting_change setting=music on=1",
                                              "setting_change setting=reminders on=1"}));
}

TEST_F(AnalyticsGlueTest, PauseSendsTheSessionSummaryRoundedHalfToEven) {
  Frames(1);
  lumbra->SelectMaterial(3);  // picks made in the home menu do not count
  backend->SetFrameTime(30);  // two minutes on
  // Four frames of 30 seconds bring the clock past the longest session below. With less, the start
  // time set in the loop would be negative.
  Frames(4);
  backend->SetFrameTime(0.5);
  // Both lengths end in a half and go to the even neighbour: 90.5 becomes 90 and 91.5 becomes 92.
  // Rounding halves up would give 91 for the first.
  for (auto [length, seconds] : {std::pair{90.5f, "90"}, {91.5f, "92"}}) {
    Sent();
    lumbra->Analytics().anSessionStart = static_cast<float>(app->RealtimeSinceStartup()) - length;
    lumbra->AnalyticsPause(true);
    EXPECT_EQ(Sent(), std::vector<std::string>{std::string("session_summary seconds=") + seconds + " picks=0"});
  }
  // The pause is planned for the next polled frame and the return for the one after, so the three
  // frames below cover both.
  backend->SetPaused(backend->FramesPolled() + 1, true);
  backend->SetPaused(backend->FramesPolled() + 2, false);
  Frames(3);
  auto lines = Sent();
  ASSERT_GE(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("session_summary")) << lines[0];
  EXPECT_EQ(lines.back(), "user daily_streak=0");  // resuming starts a new session
  // Coming back to the app does not start the world again by itself.
  EXPECT_TRUE(lumbra->Session().paused);
}

TEST_F(AnalyticsGlueTest, AFailingAnalyticsLayerLeavesTheGameAsItWasAndIsLoggedOnce) {
  Frames(1);
  // Switched on after the first frame, so start-up reports normally and only later events fail.
  fail = true;
  lumbra->StartBlankSandbox();
  lumbra->Home().menu = false;
  lumbra->SelectMaterial(3);
  Frames(3);
  lumbra->SelectMaterial(2);
  Frames(1);
  EXPECT_FALSE(lumbra->Home().menu);
  // The token, screen and pick count moved on although sending threw, so a failed report does not
  // hold up the bookkeeping.
  EXPECT_EQ(lumbra->Analytics().anToken, 2);
  EXPECT_EQ(lumbra->Analytics().anScreen, 33);
  EXPECT_EQ(lumbra->Analytics().anPicks, 2);
  // Several events fail over these frames, and just one warning may reach the log.
  int warnings = 0;
  for (const auto& line : log.Lines())
    if (line.text == "Analytics call failed: analytics down") ++warnings;
  EXPECT_EQ(warnings, 1);
}

TEST_F(AnalyticsGlueTest, StartUpSwitchesInterstitialsOffEvenWithPacingOn) {
  EXPECT_TRUE(GameServices::Ads().AdsRemoved());
  // A configuration that paces interstitials from the first run still shows none.
  GameServices::ResetForTests();
  Restart({"-vq-no-splash", "-vq-region", "us"});
  GameServices::Initialize(GameServicesConfig::FromJson(
      R"({"mode": "test", "consent": {"policy": "none"}, "ads": {"enabled": true, "interstitialPacing": )"
      R"({"enabled": true, "graceSessions": -1, "graceRuns": 0, "everyRuns": 0, "minSecondsBetween": 0, )"
      R"("minSecondsAfterRewarded": 0}}})"));
  // Adverts must be on here, or the refusal of the interstitial below would prove nothing.
  ASSERT_TRUE(GameServices::Ads().Enabled());
  EXPECT_TRUE(GameServices::Ads().AdsRemoved());
  // The pacing above sets no waiting time and no free runs, so the refusal comes from AdsRemoved
  // and not from the pacing.
  EXPECT_FALSE(GameServices::Ads().InterstitialDue("level_end"));
  EXPECT_TRUE(GameServices::Ads().RewardedReady("hint")) << "rewarded videos stay";
}

TEST_F(AnalyticsGlueTest, AnAdvertOnScreenPausesTheWorldAndEndsTheStroke) {
  EXPECT_TRUE(lumbra->Analytics().servicesReady);
  lumbra->StartBlankSandbox();
  lumbra->Home().menu = false;
  lumbra->Session().paused = false;
  lumbra->Studio().stroke = lumbra->Stage().viewDragging = lumbra->Stage().rightPanning = true;
  // The signal is raised directly, without a real advert. No frame runs before the checks, so the
  // handler has to act at once.
  GameServices::Ads().Showing.Raise(true);
  EXPECT_TRUE(lumbra->Session().paused);
  EXPECT_FALSE(lumbra->Studio().stroke || lumbra->Stage().viewDragging || lumbra->Stage().rightPanning);
  // Unpaused by hand so that the next signal is tested alone: the end of an advert must not pause
  // the world again.
  lumbra->Session().paused = false;
  GameServices::Ads().Showing.Raise(false);
  EXPECT_FALSE(lumbra->Session().paused);
}

}  // namespace Kestrum2D
