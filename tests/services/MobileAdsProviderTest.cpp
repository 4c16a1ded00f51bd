/*
 * Runs the mobile ads provider against a fake SDK that records calls and keeps load callbacks
 * until a test answers them. The normal path goes from the consent update through the form and the
 * SDK start to one load for each kind of ad; showing an ad then leads to a result and a fresh
 * load. SDK answers are posted to the main thread, so frames have to run before their effects can
 * be checked. The tests also set the frame time, which turns retry delays and the grace time for
 * late rewards into exact numbers of frames.
 */
#include "services/MobileAdsProvider.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/ServicesLog.h"
#include "ServicesTestApp.h"

using namespace ServicesTests;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

// An ad that does nothing by itself: it keeps the handlers it is given so that a test can fire
// them in any order, such as closed before reward. Once destroyed it can no longer be shown.
struct FakeAd : MobileAd {
  std::function<void()> reward, closed;
  std::function<void(const MobileAdValue&)> paid;
  std::function<void(const std::string&)> failed;
  bool destroyed = false;
  bool CanShow() const override { return !destroyed; }
  void Show(std::function<void()> r) override { reward = std::move(r); }
  void OnPaid(std::function<void(const MobileAdValue&)> h) override { paid = std::move(h); }
  void OnClosed(std::function<void()> h) override { closed = std::move(h); }
  void OnShowFailed(std::function<void(const std::string&)> h) override { failed = std::move(h); }
  std::string AdSourceName() const override { return "Some Network"; }
  void Destroy() override { destroyed = true; }
};

// Plays both the ads and the consent SDK in one object, so that a single list records the order of
// calls across the two. Consent and start answer at once, while loads wait in the pending lists
// for the test.
struct FakeAdsSdk : MobileAdsSdk, ConsentSdk {
  std::vector<std::string> calls;
  std::vector<MobileAdRequest> requests;
  std::vector<Loaded> pendingRewarded, pendingInterstitial;
  MobileAdsRequestConfiguration configuration;
  // The two answers the tests vary or rely on: whether consent lets ads be requested, and whether
  // a privacy options entry is needed.
  bool canRequest = true;
  bool optionsRequired = true;

  void RaiseEventsOnMainThread(bool) override {}
  void SetRequestConfiguration(const MobileAdsRequestConfiguration& c) override { configuration = c; }
  void Initialize(std::function<void()> done) override {
    calls.push_back("initialize");
    done();
  }
  void LoadRewarded(const std::string& unit, const MobileAdRequest& r, Loaded done) override {
    calls.push_back("load rewarded " + unit);
    requests.push_back(r);
    // Held back and not called, so a test can choose between a filled ad and a failure, and can
    // count how many loads are open.
    pendingRewarded.push_back(std::move(done));
  }
  void LoadInterstitial(const std::string& unit, const MobileAdRequest& r, Loaded done) override {
    calls.push_back("load interstitial " + unit);
    requests.push_back(r);
    pendingInterstitial.push_back(std::move(done));
  }
  void OpenAdInspector(std::function<void(const std::string&)>) override { calls.push_back("inspector"); }
  void UpdateConsentInfo(bool, Done done) override {
    calls.push_back("consent update");
    done("");
  }
  void LoadAndShowFormIfRequired(Done done) override {
    calls.push_back("consent form");
    done("");
  }
  bool CanRequestAds() const override { return canRequest; }
  bool PrivacyOptionsRequired() const override { return optionsRequired; }
  void ShowPrivacyOptionsForm(Done done) override { done(""); }
};

class MobileAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdk = std::make_shared<FakeAdsSdk>();
    // The bridge is shared by the whole process; both slots get the same fake and are emptied
    // again in TearDown, so that other tests find no SDK.
    MobileAdsBridge::Ads = sdk;
    MobileAdsBridge::Consent = sdk;
    // On a desktop platform the provider would stop at once and never reach the fake.
    app.backend.SetPlatform(Engine::Platform::Phone);
    ServicesRunner::Instance();  // drains the posted SDK answers, as after the host's start
    config.ads.rewardedAdUnit.android = "unit/rewarded";
    config.ads.interstitialAdUnit.android = "unit/interstitial";
    config.ads.maxAdContentRating = " pg ";
  }
  void TearDown() override {
    MobileAdsBridge::Ads.reset();
    MobileAdsBridge::Consent.reset();
  }
  void Start(const PrivacyState& privacy = {}) {
    provider.Initialize(config, false, privacy, [this](bool ok) { ready.push_back(ok); });
    app.Frames(3);  // the posted SDK answers run
  }
  // Answers the newest open load with a new ad. The list must not be empty. The callback is moved
  // out and removed before it is called, so a load started in answer to it cannot disturb the
  // entry in use; one frame then lets the posted answer arrive.
  std::shared_ptr<FakeAd> Fill(std::vector<MobileAdsSdk::Loaded>& pending) {
    auto ad = std::make_shared<FakeAd>();
    auto done = std::move(pending.back());
    pending.pop_back();
    done(ad, "");
    app.Frames(1);
    return ad;
  }

  // Declared first and so destroyed last, after the provider that runs on it.
  TestApp app;
  std::shared_ptr<FakeAdsSdk> sdk;
  GameServicesConfig config;
  MobileAdsProvider provider;
  std::vector<bool> ready;
};

}  // namespace

TEST(MobileAdsRetryTest, FailedLoadsWaitLongerEachTimeUpToAMinute) {
  // The delay in seconds doubles with each failure and stops at 64: try 4 waits 32, tries 5, 6 and
  // 7 wait 64.
  const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
  for (int n = 0; n < 8; ++n) EXPECT_EQ(MobileAdsProvider::RetryDelay(n), expected[n]) << n;
}

TEST(MobileAdsDesktopTest, ReportsThatItRunsOnPhonesOnly) {
  TestApp app;
  // Shared by all tests, so it is put back at the end.
  ServicesLog::Verbose = true;
  LogCapture log;
  MobileAdsProvider provider;
  std::vector<bool> ready;
  provider.Initialize(GameServicesConfig{}, false, PrivacyState{}, [&](bool ok) { ready.push_back(ok); });
  // The refusal comes within the call, with no frame run.
  EXPECT_EQ(ready, std::vector<bool>{false});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Mobile Ads SDK runs on Android and iOS only; ads stay off."));
  EXPECT_FALSE(provider.IsRewardedReady());
  EXPECT_FALSE(provider.PrivacyOptionsRequired());
  ServicesLog::Verbose = false;
}

TEST_F(MobileAdsTest, ConsentFlowThenStartLoadsBothAdsWithTheConfiguredRating) {
  Start();
  EXPECT_EQ(ready, std::vector<bool>{true});
  // The order is the point: consent is settled before the SDK starts, and nothing is loaded before
  // it has started.
  EXPECT_EQ(sdk->calls, (std::vector<std::string>{"consent update", "consent form", "initialize",
                                                  "load rewarded unit/rewarded", "load interstitial unit/interstitial"}));
  EXPECT_EQ(sdk->configuration.maxContentRating, "PG");
  EXPECT_FALSE(sdk->configuration.ageRestricted);
  // A load that has only been requested does not count as ready; the fill below makes it so.
  EXPECT_FALSE(provider.IsRewardedReady());
  Fill(sdk->pendingRewarded);
  EXPECT_TRUE(provider.IsRewardedReady());
  EXPECT_TRUE(provider.PrivacyOptionsRequired());
}

TEST_F(MobileAdsTest, AChildIsNeverAskedAndGetsRatingG) {
  PrivacyState child;
  child.ChildDirected = true;
  // Set on purpose: even where consent is required, a child skips the consent steps, so the first
  // call is the start itself.
  child.ConsentRequired = true;
  Start(child);
  EXPECT_EQ(sdk->calls.front(), "initialize");
  // G replaces the configured rating, which would have been PG.
  EXPECT_EQ(sdk->configuration.maxContentRating, "G");
  EXPECT_EQ(sdk->configuration.underAgeOfConsent, true);
  EXPECT_TRUE(sdk->configuration.ageRestricted);
  // The fake says that options are required, so the false comes from the provider's own check for
  // a child.
  EXPECT_FALSE(provider.PrivacyOptionsRequired());
}

TEST_F(MobileAdsTest, RequestsCarryNonPersonalisedExtrasOnlyWhereConsentIsNotRequired) {
  struct Case {
    bool required;
    ConsentValue ads;
    bool extras;
  };
  // The extras go out only for a refusal where consent is not required. Where it is required, a
  // refusal adds nothing, and neither does a granted choice.
  for (auto c : {Case{false, ConsentValue::Denied, true}, Case{true, ConsentValue::Denied, false},
                 Case{false, ConsentValue::Granted, false}}) {
    PrivacyState p;
    p.ConsentRequired = c.required;
    p.PersonalisedAds = c.ads;
    provider.ApplyPrivacy(p);
    auto extras = provider.NewRequest().extras;
    EXPECT_EQ(extras.size(), c.extras ? 2u : 0u);
    if (c.extras) {
      EXPECT_EQ(extras["npa"], "1");
      EXPECT_EQ(extras["rdp"], "1");
    }
  }
}

TEST_F(MobileAdsTest, ConsentRefusingAdsKeepsTheSdkStopped) {
  // Set before the start, because the provider asks during the consent flow whether ads may be
  // requested.
  sdk->canRequest = false;
  LogCapture log;
  Start();
  EXPECT_EQ(ready, std::vector<bool>{false});
  EXPECT_FALSE(provider.SdkStarted());
  EXPECT_EQ(std::count(sdk->calls.begin(), sdk->calls.end(), "initialize"), 0);
  // A new choice in the privacy options may allow ads.
  sdk->canRequest = true;
  bool closed = false;
  // Closing the options form makes the provider check again, and it starts the SDK late if ads are
  // now allowed.
  provider.ShowPrivacyOptions([&] { closed = true; });
  app.Frames(2);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(provider.SdkStarted());
}

TEST_F(MobileAdsTest, FailedLoadsRetryAfterTheirDelay) {
  Start();
  // Half a second a frame keeps the waits short to run: a delay of 2 s is 4 frames and one of 8 s
  // is 16.
  app.backend.SetFrameTime(0.5);
  for (int n = 0; n < 3; ++n) {
    // Taken off the list before failing it, so that any entry found later must be the retry.
    auto done = std::move(sdk->pendingRewarded.back());
    sdk->pendingRewarded.pop_back();
    done(nullptr, "no fill");
    app.Frames(1);
    EXPECT_EQ(provider.RetryCount(true), n + 1);
    const int frames = static_cast<int>(MobileAdsProvider::RetryDelay(n) / 0.5);
    // Stops just short of the delay, where no new load may be open; the three frames after that
    // carry it past the end. For the first failure that is two frames without a load, then three
    // more.
    app.Frames(frames - 2);
    EXPECT_TRUE(sdk->pendingRewarded.empty()) << n;
    app.Frames(3);
    ASSERT_EQ(sdk->pendingRewarded.size(), 1u) << n;
  }
  Fill(sdk->pendingRewarded);
  // A filled ad sets the count back, so the next failure starts again at the shortest delay.
  EXPECT_EQ(provider.RetryCount(true), 0);
}

TEST_F(MobileAdsTest, ALateRewardCountsWithinSixTenthsOfASecond) {
  Start();
  // With a tenth of a second a frame, 0.3 s is three frames and 0.8 s is eight, one on each side
  // of the limit.
  app.backend.SetFrameTime(0.1);
  AdImpression seen;
  provider.AddImpression([&](const AdImpression& i) { seen = i; });
  for (auto [delay, expected] : {std::pair{0.3, AdResult::Rewarded}, std::pair{0.8, AdResult::Skipped}}) {
    // The second round fills the load that the provider opened by itself after the first ad
    // closed.
    auto ad = Fill(sdk->pendingRewarded);
    std::optional<AdResult> got;
    provider.ShowRewarded("hint", [&](AdResult r) { got = r; });
    // The value is in millionths of the currency: 2500 becomes 0.0025. The currency comes out in
    // upper case and the precision in lower case.
    ad->paid({2500, "eur", "PRECISE"});
    // Closed comes before the reward, so the provider has to wait a little before it decides. At
    // 0.3 s the reward still counts; at 0.8 s the ad was already reported as skipped and the
    // reward changes nothing.
    ad->closed();
    app.Frames(static_cast<int>(delay * 10));
    ad->reward();
    app.Frames(10);
    EXPECT_EQ(got, expected) << delay;
    EXPECT_TRUE(ad->destroyed);
    EXPECT_EQ(sdk->pendingRewarded.size(), 1u);  // the next one is loading
  }
  EXPECT_EQ(seen.Network, "Some Network");
  EXPECT_EQ(seen.Currency, "EUR");
  EXPECT_DOUBLE_EQ(seen.Revenue, 0.0025);
  // An amount in euros is not converted, so the dollar value stays zero.
  EXPECT_EQ(seen.RevenueUsd, 0);
  EXPECT_EQ(seen.Precision, "precise");
  EXPECT_EQ(seen.Placement, "hint");
}

TEST_F(MobileAdsTest, InterstitialClosedCompletesAndAFailedShowReportsFailed) {
  Start();
  auto ad = Fill(sdk->pendingInterstitial);
  std::vector<AdResult> got;
  provider.ShowInterstitial("level_end", [&](AdResult r) { got.push_back(r); });
  ad->closed();
  app.Frames(1);
  // The first ad is used up; this fills the load opened after it closed.
  ad = Fill(sdk->pendingInterstitial);
  LogCapture log;
  provider.ShowInterstitial("level_end", [&](AdResult r) { got.push_back(r); });
  ad->failed("timeout");
  app.Frames(1);
  EXPECT_EQ(got, (std::vector<AdResult>{AdResult::Completed, AdResult::Failed}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Mobile Ads SDK interstitial display failed: timeout"));
  // Nothing has been filled since the failed show, so the answer comes at once, without a frame.
  provider.ShowInterstitial("level_end", [&](AdResult r) { got.push_back(r); });
  EXPECT_EQ(got.back(), AdResult::NotReady);
}
