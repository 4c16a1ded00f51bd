/*
 * Checks the rules that decide when ads may be shown, and the ad service's promise that a caller
 * gets one answer per request whatever the back end does. The pacing tests work on plain records
 * and the stored preferences. The service tests register factories in SetUp, then Start builds an
 * app and initializes the services, which pick up those factories. A scripted back end takes its
 * behaviour from g_Script, and g_Sink collects the analytics lines. Both globals must be renewed
 * before Start, since the objects made there read them. The last fixture swaps in the simulated
 * back end and answers it by tapping overlay buttons.
 */
#include "services/AdsService.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/AudioMixer.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "services/GameServicesProviders.h"
#include "services/ServicesPrefs.h"
#include "services/SimulatedAdsProvider.h"
#include "services/TestOverlay.h"
#include "RecordingSinks.h"
#include "ServicesTestApp.h"

using namespace ServicesTests;
using Engine::DateTime;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

// Times in the pacing record are ticks of 100 ns, so ten million make one second.
constexpr int64_t Second = 10'000'000;

// Pacing rules as a table: each row a record, a time and whether an interstitial is due.
TEST(AdPacingTest, RulesPassInOrderAndTheFirstFailingOneDecides) {
  InterstitialPacing rules;  // 2 grace sessions, 8 grace runs, every 4 runs, 120 s between, 60 s after rewarded
  // Far enough from zero that a row storing 0 as its last time passes the 120 s and 60 s waits.
  const int64_t now = 1'000'000 * Second;
  struct Case {
    const char* what;
    int sessions, runs, since;
    int64_t lastInterstitial, lastRewarded;
    int everyRuns;
    bool due;
  };
  // Each failing row breaks a single rule, so a wrong answer points at that rule. Limits are
  // tested on both sides: 119 s is too early and 120 s is due. An everyRuns of 0 acts like 1, as
  // one run is enough but none is not. A last time 500 s in the future gives a negative gap, which
  // counts as not having waited long enough.
  const Case cases[] = {
      {"all rules met", 3, 8, 4, 0, 0, 4, true},
      {"second app start is still grace", 2, 8, 4, 0, 0, 4, false},
      {"seven runs are still grace", 3, 7, 4, 0, 0, 4, false},
      {"three runs since the last one", 3, 9, 3, 0, 0, 4, false},
      {"everyRuns 0 means every run", 3, 9, 1, 0, 0, 0, true},
      {"everyRuns 1", 3, 9, 1, 0, 0, 1, true},
      {"no run since the last one", 3, 9, 0, 0, 0, 0, false},
      {"119 s after the last interstitial", 3, 9, 4, now - 119 * Second, 0, 4, false},
      {"120 s after the last interstitial", 3, 9, 4, now - 120 * Second, 0, 4, true},
      {"clock set back before the last one", 3, 9, 4, now + 500 * Second, 0, 4, false},
      {"59 s after a rewarded ad", 3, 9, 4, 0, now - 59 * Second, 4, false},
      {"60 s after a rewarded ad", 3, 9, 4, 0, now - 60 * Second, 4, true},
  };
  for (const auto& c : cases) {
    AdPacing p;
    p.sessions = c.sessions;
    p.runs = c.runs;
    p.runsSinceInterstitial = c.since;
    p.lastInterstitialUtcTicks = c.lastInterstitial;
    p.lastRewardedUtcTicks = c.lastRewarded;
    // Copied for each row so that a changed everyRuns does not carry over to the next one.
    InterstitialPacing r = rules;
    r.everyRuns = c.everyRuns;
    EXPECT_EQ(p.Due(r, now), c.due) << c.what;
  }
}

// The caller passes the local day apart from the tick time, so the daily count follows the
// calendar and not a 24-hour span. The first show on another day restarts the count: two on
// Monday, then one on Tuesday leaves rewardedOnDay at 1, not 3.
TEST(AdPacingTest, RewardedCountsPerLocalDayAndTheRecordIsSavedWhole) {
  DateTime monday;
  DateTime::TryParseDate("2026-10-05", monday);
  DateTime tuesday = monday.AddDays(1);
  AdPacing p;
  p.RewardedShown(5 * Second, monday);
  p.RewardedShown(6 * Second, monday);
  EXPECT_EQ(p.RewardedToday(monday), 2);
  // Asking about a day other than the stored one gives 0 without changing the record.
  EXPECT_EQ(p.RewardedToday(tuesday), 0);
  p.RewardedShown(7 * Second, tuesday);
  EXPECT_EQ(p.rewardedDay, "2026-10-06");
  EXPECT_EQ(p.rewardedOnDay, 1);
  p.InterstitialShown(9 * Second);
  p.RunFinished();
  // Nothing here saves explicitly, so the recording calls themselves must write the store. The
  // whole text is compared, which also fixes field names and order: 9 s is stored as 90000000
  // ticks and 7 s as 70000000. A renamed field would break this and lose the values players
  // already have stored.
  EXPECT_EQ(ServicesPrefs::Store().GetString(AdPacing::Key, ""),
            R"({"sessions":0,"runs":1,"runsSinceInterstitial":1,"lastInterstitialUtcTicks":90000000,)"
            R"("lastRewardedUtcTicks":70000000,"rewardedDay":"2026-10-06","rewardedOnDay":1})");
  // Text that cannot be parsed must give a fresh record and a warning, not an exception at start.
  ServicesPrefs::Store().SetString(AdPacing::Key, "not json");
  LogCapture log;
  EXPECT_EQ(AdPacing::Load().runs, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Could not read vq.gs.adpacing"));
  // The preference store outlives the test, so the key is removed to keep this record out of later
  // ones.
  ServicesPrefs::Delete(AdPacing::Key);
}

// Counters stop at the largest 32-bit value. Adding one more would overflow a signed integer, and
// a count that turned negative would fail the grace and run rules from then on.
TEST(AdPacingTest, CountersStoredAtTheirMaximumStayThere) {
  const int32_t top = std::numeric_limits<int32_t>::max();
  ServicesPrefs::Store().SetString(AdPacing::Key, R"({"sessions":2147483647,"runs":2147483647,)"
                                                  R"("runsSinceInterstitial":2147483647,"rewardedDay":"2026-10-05",)"
                                                  R"("rewardedOnDay":2147483647})");
  AdPacing p = AdPacing::Load();
  ASSERT_EQ(p.sessions, top);
  p.SessionStarted();
  p.RunFinished();
  DateTime monday;
  DateTime::TryParseDate("2026-10-05", monday);
  // The day equals the stored rewardedDay, so this takes the path that adds to the count. Another
  // day would restart it at 1 and prove nothing about the limit.
  p.RewardedShown(5 * Second, monday);
  EXPECT_EQ(p.sessions, top);
  EXPECT_EQ(p.runs, top);
  EXPECT_EQ(p.runsSinceInterstitial, top);
  EXPECT_EQ(p.rewardedOnDay, top);
  // Interstitials stay due by the counts.
  InterstitialPacing rules;
  // At 100 s the rewarded ad of second 5 is 95 s old, past the 60 s wait. The record holds no
  // interstitial time, and that must count as none shown yet: measured from tick 0, 100 s would
  // fall short of the 120 s wait.
  EXPECT_TRUE(p.Due(rules, 100 * Second));
  ServicesPrefs::Delete(AdPacing::Key);
}

// A back end whose answers the test scripts.
struct Script {
  // Answer calls back before the show call returns, Silent never calls back, and Throw raises an
  // exception before any callback.
  enum class Mode { Answer, Silent, Throw };
  Mode mode = Mode::Answer;
  AdResult answer = AdResult::Rewarded;
  bool ready = true;
  // Counts requests that reached the back end, including those that throw or stay silent, so tests
  // can tell a refused request from a failed one.
  int shows = 0;
};
// Global because the service creates the provider through a plain function and the tests never
// hold the instance. Changes take effect at the next call, even after Start.
Script g_Script;

// Stands in for a real ad back end and keeps no state of its own. Impression and availability
// handlers are dropped, so neither event is raised with this provider.
class ScriptedProvider : public IAdsProvider {
 public:
  std::string Name() const override { return "Scripted"; }
  bool IsSimulated() const override { return false; }
  bool IsRewardedReady() const override { return g_Script.ready; }
  bool IsInterstitialReady() const override { return g_Script.ready; }
  int AddImpression(std::function<void(const AdImpression&)>) override { return 1; }
  void RemoveImpression(int) override {}
  int AddAvailabilityChanged(std::function<void()>) override { return 1; }
  void RemoveAvailabilityChanged(int) override {}
  // Answers at once, so the ads are ready for use as soon as Start returns.
  void Initialize(const GameServicesConfig&, bool, const PrivacyState&, std::function<void(bool)> done) override {
    done(true);
  }
  void ApplyPrivacy(const PrivacyState&) override {}
  void ShowRewarded(const std::string&, std::function<void(AdResult)> done) override { Show(done); }
  void ShowInterstitial(const std::string&, std::function<void(AdResult)> done) override { Show(done); }
  void OpenTestTools() override {}

 private:
  void Show(const std::function<void(AdResult)>& done) {
    // Counted before the mode is looked at, so a throwing show is counted too.
    ++g_Script.shows;
    if (g_Script.mode == Script::Mode::Throw) throw std::runtime_error("ad view crashed");
    if (g_Script.mode == Script::Mode::Answer) {
      done(g_Script.answer);
      done(AdResult::Failed);  // a second answer is ignored
    }
  }
};
std::unique_ptr<IAdsProvider> MakeScripted() { return std::make_unique<ScriptedProvider>(); }

// Shared with the sink that MakeSink creates, which lets a test read the lines after the service
// has taken ownership of the sink.
std::shared_ptr<SinkLog> g_Sink;
std::unique_ptr<IAnalyticsSink> MakeSink() { return std::make_unique<RecordingAnalyticsSink>(g_Sink); }

// Holds the app and the recorded Showing changes. Registrations, script and sink log are global,
// so SetUp renews them for each test and TearDown clears the registrations.
class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameServicesProviders::ClearForTests();
    GameServicesProviders::RegisterAds(AdsSettings::MediationKey, &MakeScripted);
    GameServicesProviders::RegisterAnalyticsSink(&MakeSink);
    g_Script = {};
    g_Sink = std::make_shared<SinkLog>();
  }
  void TearDown() override {
    // The app goes first, while the registrations it was started with are still in place.
    app.reset();
    GameServicesProviders::ClearForTests();
    // Drops the fixed clock that the daily cap test sets, so later tests do not run on its date.
    DateTime::SetClockForTests(std::nullopt);
  }
  // Consent is not asked ("none"), so the ads start inside Initialize.
  void Start(const std::string& ads, const std::string& mode = "live", std::vector<std::string> args = {},
             const std::string& extra = "") {
    app = std::make_unique<TestApp>(std::move(args));
    // Must come before the shows: in batch mode the simulated back end answers rewarded ads by
    // itself and opens no overlay.
    app->backend.SetBatchMode(false);
    // The pieces are joined into one JSON object. The extra text follows the value of "ads"
    // directly, so it has to begin with a comma, as in , "analytics": {...}.
    GameServices::Initialize(TestApp::Config(R"({"mode": ")" + mode + R"(", "consent": {"policy": "none"}, "ads": )" +
                                             ads + extra + "}"));
    Ads().Showing.Add([this](bool on) { showing.push_back(on); });
  }
  static AdsService& Ads() { return GameServices::Ads(); }
  // The "ad_show" events the analytics sink got.
  std::vector<std::string> Shows() const {
    std::vector<std::string> out;
    // The prefix "event ad_show" has 13 characters and a space follows, so cutting 14 leaves just
    // the parameters, such as "ad_format=rewarded placement=hint result=rewarded".
    for (auto& line : g_Sink->lines)
      if (line.starts_with("event ad_show")) out.push_back(line.substr(14));
    return out;
  }

  std::unique_ptr<TestApp> app;
  std::vector<bool> showing;
};

// The scripted provider answers inside the show call, so all results are in place when the loop
// ends. It also answers Failed a second time for each ad; three results and three on/off pairs
// show that the extra answer is dropped.
TEST_F(AdsTest, RewardedShowsPauseAroundTheAdReportAndCountOnlyWatchedAds) {
  Start(R"({"enabled": true})");
  ASSERT_EQ(Ads().ProviderName(), "Scripted");
  ASSERT_TRUE(Ads().RewardedReady("hint"));
  EXPECT_EQ(Ads().Pacing().sessions, 1);

  std::vector<AdResult> results;
  bool audioPausedDuring = false;
  Ads().Showing.Add([&](bool on) {
    // Reads the mixer from within the handler, which proves that audio is already paused when
    // Showing reports true.
    if (on) audioPausedDuring = Engine::AudioMixer::Main().Paused();
  });
  for (AdResult r : {AdResult::Rewarded, AdResult::Skipped, AdResult::Failed}) {
    g_Script.answer = r;
    // The failed case passes an empty placement on purpose, which the event must report as
    // "default".
    Ads().ShowRewardedWithResult(r == AdResult::Failed ? "" : "hint", [&](AdResult got) { results.push_back(got); });
  }
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Rewarded, AdResult::Skipped, AdResult::Failed}));
  EXPECT_EQ(showing, (std::vector<bool>{true, false, true, false, true, false}));
  EXPECT_TRUE(audioPausedDuring);
  EXPECT_FALSE(Engine::AudioMixer::Main().Paused());
  EXPECT_EQ(Shows(), (std::vector<std::string>{"ad_format=rewarded placement=hint result=rewarded",
                                               "ad_format=rewarded placement=hint result=skipped",
                                               "ad_format=rewarded placement=default result=failed"}));
  EXPECT_EQ(Ads().Pacing().RewardedToday(DateTime::Now()), 1);  // skipped and failed do not count
  EXPECT_GT(Ads().Pacing().lastRewardedUtcTicks, 0);

  bool rewarded = false;
  g_Script.answer = AdResult::Rewarded;
  // The shorter form reduces the result to a bool that is true for Rewarded.
  Ads().ShowRewarded("tune", [&](bool ok) { rewarded = ok; });
  EXPECT_TRUE(rewarded);
}

TEST_F(AdsTest, DailyCapHoldsUntilTheLocalDateChanges) {
  // The clock is fixed before Start so that no show can fall on another date while the test runs.
  DateTime::SetClockForTests(DateTime{2026, 10, 6, 12, 0, 0}.ToUnixMilliseconds());
  Start(R"({"enabled": true, "rewardedDailyCap": 3})");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Ads().RewardedLeftToday(), 3 - i);
    Ads().ShowRewarded("daily_gift", {});
  }
  EXPECT_FALSE(Ads().RewardedReady("daily_gift"));
  // Starts as Rewarded so that the check for NotReady fails if the callback is never run.
  AdResult late = AdResult::Rewarded;
  Ads().ShowRewardedWithResult("daily_gift", [&](AdResult r) { late = r; });
  EXPECT_EQ(late, AdResult::NotReady);
  // The fourth request is refused by the service itself and never reaches the back end.
  EXPECT_EQ(g_Script.shows, 3);

  // One second past midnight is enough: the cap depends on the date, although only about twelve
  // hours have gone by.
  DateTime::SetClockForTests(DateTime{2026, 10, 7, 0, 0, 1}.ToUnixMilliseconds());
  EXPECT_TRUE(Ads().RewardedReady("daily_gift"));
  Ads().ShowRewarded("daily_gift", {});
  EXPECT_EQ(Ads().Pacing().rewardedDay, "2026-10-07");
  EXPECT_EQ(Ads().Pacing().rewardedOnDay, 1);
}

TEST_F(AdsTest, InterstitialsFollowThePacingAndOnlyCompletedOnesReset) {
  Start(R"({"enabled": true, "interstitialPacing": {"enabled": true, "graceSessions": 0, "graceRuns": 1,
            "everyRuns": 2, "minSecondsBetween": 0, "minSecondsAfterRewarded": 0}})");
  int done = 0;
  // Returning false means no ad was tried, yet the callback still runs so that the game can go on.
  // Such a skipped attempt leaves no ad_show event.
  EXPECT_FALSE(Ads().ShowInterstitialIfDue("level_end", [&] { ++done; }));  // no run finished yet
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(Shows().empty());
  Ads().RecordRunFinished();
  Ads().RecordRunFinished();
  g_Script.answer = AdResult::Failed;
  // Two finished runs pass the grace of one and the interval of two. True means that a show was
  // attempted, not that it succeeded.
  EXPECT_TRUE(Ads().ShowInterstitialIfDue("level_end", [&] { ++done; }));
  EXPECT_EQ(Ads().Pacing().runsSinceInterstitial, 2);  // a failed ad changes nothing
  g_Script.answer = AdResult::Completed;
  // Due again without another run, because the failed ad left the count at 2. Completing resets it
  // to 0 and stores the time.
  EXPECT_TRUE(Ads().ShowInterstitialIfDue("level_end", [&] { ++done; }));
  EXPECT_EQ(Ads().Pacing().runsSinceInterstitial, 0);
  EXPECT_GT(Ads().Pacing().lastInterstitialUtcTicks, 0);
  EXPECT_FALSE(Ads().InterstitialDue("level_end"));
  EXPECT_EQ(done, 3);
  EXPECT_EQ(Shows(), (std::vector<std::string>{"ad_format=interstitial placement=level_end result=failed",
                                               "ad_format=interstitial placement=level_end result=completed"}));

  // The ads-removed switch stops interstitials only.
  Ads().SetAdsRemoved(true);
  EXPECT_FALSE(Ads().InterstitialReady());
  EXPECT_TRUE(Ads().RewardedReady("hint"));
  // Unlike the paced call, a direct request that is refused does log an event, with result
  // notready, and still runs its callback.
  Ads().ShowInterstitial("", [&] { ++done; });
  EXPECT_EQ(Shows().back(), "ad_format=interstitial placement=default result=notready");
  EXPECT_EQ(done, 4);
}

TEST_F(AdsTest, WithoutAProviderEveryCallbackStillRuns) {
  struct Case {
    const char* ads;
    const char* mode;
    const char* line;  // the log line that says why
  };
  const Case cases[] = {
      {R"({"enabled": false})", "live", ""},
      {R"({"enabled": true, "provider": "MobileAds"})", "live", "Mobile Ads SDK runs on Android and iOS only; ads stay off on this platform."},
      {R"({"enabled": true, "testAds": "mediation-demo"})", "test", ""},  // demo ads use the registered back end
  };
  for (const auto& c : cases) {
    // Start is called once per row, so the registrations made by SetUp or an earlier row are
    // removed first. This also takes away the recording sink.
    GameServicesProviders::ClearForTests();
    if (std::string(c.mode) == "test") GameServicesProviders::RegisterAds(AdsSettings::MediationKey, &MakeScripted);
    LogCapture log;
    Start(c.ads, c.mode, {}, R"(, "analytics": {"logToConsole": true})");
    if (*c.line) {
      EXPECT_TRUE(log.Contains(LogLevel::Info, c.line)) << c.ads;
    }
    if (std::string(c.mode) == "test") {
      EXPECT_EQ(Ads().ProviderName(), "Scripted");
      continue;
    }
    EXPECT_EQ(Ads().ProviderName(), "none");
    std::vector<AdResult> got;
    int done = 0;
    Ads().ShowRewardedWithResult("hint", [&](AdResult r) { got.push_back(r); });
    Ads().ShowInterstitial("level_end", [&] { ++done; });
    // Ads that are off answer Disabled, which callers can tell from the NotReady of a cap or a
    // running ad.
    EXPECT_EQ(got, std::vector<AdResult>{AdResult::Disabled}) << c.ads;
    EXPECT_EQ(done, 1);
    app.reset();
  }
  GameServicesProviders::ClearForTests();
  LogCapture log;
  Start(R"({"enabled": true})");
  // With no provider named, the service looks for "mediation"; nothing is registered under it now,
  // so it warns.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Ads are enabled with provider \"mediation\" but the"));
}

TEST_F(AdsTest, AThrowingSinkNeverCostsTheReward) {
  Start(R"({"enabled": true})");
  // Set after Start, so the events logged during startup still pass.
  g_Sink->throwOnLog = true;
  LogCapture log;
  bool rewarded = false;
  Ads().ShowRewarded("hint", [&](bool ok) { rewarded = ok; });
  EXPECT_TRUE(rewarded);
  // The exception from the ad_show event must not stop the service from ending the show, or every
  // later request would be refused.
  EXPECT_FALSE(Ads().IsShowing());
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "sink broke"));
  int done = 0;
  g_Script.answer = AdResult::Completed;
  Ads().ShowInterstitial("level_end", [&] { ++done; });
  EXPECT_EQ(done, 1);

  // The consent choice is kept and resolves although its event failed.
  GameServices::Consent().Record(true, false);
  EXPECT_EQ(GameServices::Consent().Stored().analytics, static_cast<int>(ConsentValue::Granted));
}

TEST_F(AdsTest, ASilentOrThrowingBackEndAnswersFailedAndUnpauses) {
  Start(R"({"enabled": true})");
  LogCapture log;
  // An exception from the back end is turned into Failed, and its text goes into the warning.
  g_Script.mode = Script::Mode::Throw;
  std::vector<AdResult> got;
  Ads().ShowRewardedWithResult("hint", [&](AdResult r) { got.push_back(r); });
  EXPECT_EQ(got, std::vector<AdResult>{AdResult::Failed});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "could not show an ad: ad view crashed"));

  g_Script.mode = Script::Mode::Silent;
  Ads().ShowRewardedWithResult("continue", [&](AdResult r) { got.push_back(r); });
  EXPECT_TRUE(Ads().IsShowing());
  EXPECT_FALSE(Ads().RewardedReady("continue"));
  // Nothing else shows meanwhile, and those callers still hear back.
  int interstitialDone = 0;
  Ads().ShowRewardedWithResult("hint", [&](AdResult r) { got.push_back(r); });
  Ads().ShowInterstitial("level_end", [&] { ++interstitialDone; });
  EXPECT_EQ(got, (std::vector<AdResult>{AdResult::Failed, AdResult::NotReady}));
  EXPECT_EQ(interstitialDone, 1);
  // The throwing and the silent request reached the back end; the two made while an ad was showing
  // did not.
  EXPECT_EQ(g_Script.shows, 2);
  // Removes the NotReady of the refused request, so that the next entry is the answer of the ad
  // still open.
  got.pop_back();
  app->backend.SetFrameTime(10);
  // With frames of 10 s this stops about 20 s before the timeout, and the four frames below go
  // about 20 s past it. That shows the ad is neither given up early nor kept open.
  app->Frames(static_cast<int>(AdsService::ShowTimeoutSeconds / 10) - 2);
  EXPECT_TRUE(Ads().IsShowing());
  app->Frames(4);
  EXPECT_FALSE(Ads().IsShowing());
  EXPECT_EQ(got, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed}));
  EXPECT_EQ(showing.back(), false);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "did not finish an ad in time"));
  EXPECT_EQ(Shows().back(), "ad_format=rewarded placement=continue result=failed");
  EXPECT_TRUE(Ads().RewardedReady("continue"));
}

// The simulated back end, answered through its overlay's buttons.
class SimulatedAdsTest : public AdsTest {
 protected:
  void StartSimulated(std::vector<std::string> args = {}) {
    // In test mode without "testAds" the simulated back end is used, even though SetUp has
    // registered the scripted one.
    Start(R"({"enabled": true})", "test", std::move(args));
    Ads().Impression.Add([this](const AdImpression& i) { impressions.push_back(i.Format + " " + i.AdUnit); });
  }
  std::vector<std::string> impressions;
};

TEST_F(SimulatedAdsTest, RewardedOverlayOffersTheThreeOutcomes) {
  StartSimulated({"-vq-region", "fr"});
  ASSERT_TRUE(Ads().IsSimulated());
  struct Case {
    const char* button;
    AdResult result;
    bool impression;
  };
  // Of the three outcomes, only watching to the end raises an impression.
  const Case cases[] = {{"Watch to the end (reward)", AdResult::Rewarded, true},
                        {"Close early (no reward)", AdResult::Skipped, false},
                        {"Simulate an ad error", AdResult::Failed, false}};
  for (const auto& c : cases) {
    impressions.clear();
    // Empty until an answer arrives, which lets the test check that opening the card alone does
    // not answer.
    std::optional<AdResult> got;
    Ads().ShowRewardedWithResult("streak_repair", [&](AdResult r) { got = r; });
    ASSERT_EQ(TestOverlay::OpenCount(), 1);
    EXPECT_NE(app->FindText(TestOverlay::Banner), nullptr);
    EXPECT_NE(app->FindText("Placement \"streak_repair\". A real ad would play here; watching it to the end earns the reward."), nullptr);
    EXPECT_TRUE(Ads().IsShowing());
    EXPECT_FALSE(got.has_value());
    app->Frames(2);  // laid out and drawn
    app->SaveShot("simulated-rewarded");
    ASSERT_TRUE(app->Tap(c.button)) << c.button;
    EXPECT_EQ(TestOverlay::OpenCount(), 0);
    EXPECT_EQ(got, c.result) << c.button;
    EXPECT_EQ(impressions.size(), c.impression ? 1u : 0u) << c.button;
    EXPECT_FALSE(Ads().IsShowing());
  }
  // The region given at startup as "fr" comes back in capitals as the country of a fake
  // impression.
  EXPECT_EQ(SimulatedAdsProvider::Fake("rewarded", "x").Country, "FR");
  // The analytics service echoes the fake impression; the SDK sink would drop it.
  EXPECT_NE(std::find(g_Sink->lines.begin(), g_Sink->lines.end(), "impression rewarded Simulated streak_repair"),
            g_Sink->lines.end());
}

TEST_F(SimulatedAdsTest, ATimedOutAdClosesItsCardAndAWatchedAdPaysOnce) {
  StartSimulated();
  std::vector<AdResult> got;
  Ads().ShowRewardedWithResult("hint", [&](AdResult r) { got.push_back(r); });
  ASSERT_EQ(TestOverlay::OpenCount(), 1);
  app->backend.SetFrameTime(10);
  // Two frames of 10 s beyond the timeout, so rounding cannot leave the ad just short of it.
  app->Frames(static_cast<int>(AdsService::ShowTimeoutSeconds / 10) + 2);
  EXPECT_EQ(got, std::vector<AdResult>{AdResult::Failed});
  EXPECT_EQ(TestOverlay::OpenCount(), 0) << "the card went with the timeout";
  EXPECT_FALSE(app->Tap("Watch to the end (reward)"));
  EXPECT_FALSE(Ads().IsShowing());

  // The next ad, watched, pays once; its own timeout later changes nothing.
  app->backend.SetFrameTime(1.0 / 60);
  Ads().ShowRewardedWithResult("hint", [&](AdResult r) { got.push_back(r); });
  app->Frames(2);
  ASSERT_TRUE(app->Tap("Watch to the end (reward)"));
  app->backend.SetFrameTime(10);
  // Runs past the moment when the second ad would have timed out. An answer that came from that
  // timer would add a third entry.
  app->Frames(static_cast<int>(AdsService::ShowTimeoutSeconds / 10) + 2);
  EXPECT_EQ(got, (std::vector<AdResult>{AdResult::Failed, AdResult::Rewarded}));
  EXPECT_EQ(impressions.size(), 1u);
}

TEST_F(SimulatedAdsTest, InterstitialClosesItselfAfterTwoSecondsAndAnswersOnce) {
  StartSimulated();
  int done = 0;
  Ads().ShowInterstitial("level_end", [&] { ++done; });
  ASSERT_NE(app->FindText("Placement \"level_end\". Closes by itself in 2 seconds."), nullptr);
  app->Frames(100);  // 1.7 s
  EXPECT_EQ(done, 0);
  // Together 130 frames of 1/60 s make about 2.17 s, just past the two seconds.
  app->Frames(30);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(TestOverlay::OpenCount(), 0);

  Ads().ShowInterstitial("level_end", [&] { ++done; });
  app->Frames(2);
  app->SaveShot("simulated-interstitial");
  ASSERT_TRUE(app->Tap("Close ad"));
  EXPECT_EQ(done, 2);
  app->Frames(150);  // the pending auto-complete finds the card answered
  EXPECT_EQ(done, 2);
  // Both ads raise an impression, whether the card closed by itself or was tapped away.
  EXPECT_EQ(impressions, (std::vector<std::string>{"interstitial test-interstitial", "interstitial test-interstitial"}));
  EXPECT_EQ(Shows().size(), 2u);
}

TEST_F(SimulatedAdsTest, AutomaticAnswersSkipTheOverlay) {
  StartSimulated({"-vq-sim-auto", "cancel"});
  std::vector<AdResult> got;
  Ads().ShowRewardedWithResult("hint", [&](AdResult r) { got.push_back(r); });
  // The Completed pushed here marks that the callback ran; an interstitial callback carries no
  // result.
  Ads().ShowInterstitial("level_end", [&] { got.push_back(AdResult::Completed); });
  EXPECT_EQ(got, (std::vector<AdResult>{AdResult::Skipped, AdResult::Completed}));
  EXPECT_EQ(impressions, std::vector<std::string>{"interstitial test-interstitial"});
  EXPECT_EQ(TestOverlay::OpenCount(), 0);

  // A batch run without the flag watches every rewarded ad to the end.
  app.reset();
  StartSimulated();
  // Set after StartSimulated because Start turns batch mode off. The provider therefore has to
  // look at it when an ad is shown, not at startup.
  app->backend.SetBatchMode(true);
  got.clear();
  Ads().ShowRewardedWithResult("hint", [&](AdResult r) { got.push_back(r); });
  EXPECT_EQ(got, std::vector<AdResult>{AdResult::Rewarded});
}

TEST_F(SimulatedAdsTest, OpenTestToolsPointsAtTheDemoAds) {
  StartSimulated();
  // The hint must appear even with verbose logging off, since it is the whole answer to the
  // request.
  ServicesLog::Verbose = false;
  LogCapture log;
  Ads().OpenTestTools();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Simulated ads have no test suite; use \"testAds\": \"mediation-demo\" on a device build for real test ads."));
}

}  // namespace
