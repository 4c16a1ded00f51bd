/*
 * Tests how the analytics and crash report sinks drive an SDK behind SdkBridge. One fake plays
 * both SDKs and holds back the readiness answer until a test calls Answer, so the time before it
 * can be examined. Calls made in that time wait in the sink's queue; later ones go straight to the
 * fake or are dropped, depending on consent and on the answer. Most checks compare the fake's
 * lines as exact lists, so content and order both count.
 */
#include "services/AnalyticsSdkSink.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/CrashReportSdkSink.h"
#include "services/GameServicesProviders.h"
#include "services/SimulatedAdsProvider.h"
#include "ServicesTestApp.h"

using namespace ServicesTests;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

// Both SDKs in one: every call becomes a line; the readiness answer waits for the test.
struct FakeSdks : AnalyticsSdk, CrashReportSdk {
  std::vector<std::string> lines;
  std::vector<std::function<void(const SdkReadiness&)>> checks;

  // Stores the callback instead of calling it, which is what keeps a sink in its queueing state.
  void CheckReadiness(std::function<void(const SdkReadiness&)> done) override { checks.push_back(std::move(done)); }
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& p) override {
    lines.push_back("event " + AnalyticsService::Describe(name, p));
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    lines.push_back("user " + name + "=" + value);
  }
  void SetConsent(bool a, bool s, bool d, bool p) override {
    // One digit per argument in parameter order: true, true, false, true gives "consent 1101".
    lines.push_back(std::string("consent ") + (a ? "1" : "0") + (s ? "1" : "0") + (d ? "1" : "0") + (p ? "1" : "0"));
  }
  void SetCollectionEnabled(bool on) override { lines.push_back(std::string("collect ") + (on ? "on" : "off")); }
  void SetUncaughtAsFatal(bool fatal) override { lines.push_back(std::string("fatal ") + (fatal ? "on" : "off")); }
  void Log(const std::string& m) override { lines.push_back("crumb " + m); }
  void SetCustomKey(const std::string& k, const std::string& v) override { lines.push_back("key " + k + "=" + v); }
  void RecordNonFatal(const std::string&, const std::string& m) override { lines.push_back("nonfatal " + m); }
  void Answer(SdkReadiness r = {}) {
    // Takes the list out first, so a callback that asks for readiness again doesn't change the
    // vector being looped over. A second Answer reaches just the sinks that asked since the first.
    auto pending = std::move(checks);
    for (auto& c : pending) c(r);
  }
};

PrivacyState Granted() {
  PrivacyState p;
  p.Analytics = p.PersonalisedAds = ConsentValue::Granted;
  return p;
}

class SdkSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdk = std::make_shared<FakeSdks>();
    // One object serves both bridges, so the lines of both sinks land in one list in call order.
    SdkBridge::Analytics = sdk;
    SdkBridge::CrashReports = sdk;
    // The sinks fail off the phone, as the desktop test below shows, so the platform has to be set
    // before they are initialized.
    app.backend.SetPlatform(Engine::Platform::Phone);
  }
  void TearDown() override {
    // The bridges are static and would otherwise carry this fake into the next test.
    SdkBridge::Analytics.reset();
    SdkBridge::CrashReports.reset();
  }
  TestApp app;
  std::shared_ptr<FakeSdks> sdk;
  GameServicesConfig config;
};

}  // namespace

TEST_F(SdkSinkTest, CallsBeforeReadinessArriveInOrderAfterThePrivacyState) {
  AnalyticsSdkSink sink;
  PrivacyState unknown;
  unknown.ConsentRequired = true;
  sink.Initialize(config, false, unknown);
  sink.Log("level_start", {{"level_name", std::string("level_1")}});  // not allowed yet
  sink.ApplyPrivacy(Granted());
  sink.Log("screen_view", {{"screen_name", std::string("home")}});
  sink.SetUserProperty("edition", std::nullopt);
  EXPECT_TRUE(sdk->lines.empty());
  // Two Log calls, ApplyPrivacy and SetUserProperty make four; Initialize takes no place in the
  // queue.
  EXPECT_EQ(sink.Queued(), 4u);
  sdk->Answer();
  // The state remembered at readiness first, then the queued calls; the event queued while
  // consent was unknown is performed under the granted state that holds when it runs.
  EXPECT_EQ(sdk->lines, (std::vector<std::string>{
                            "consent 1111", "user allow_personalized_ads=true", "collect on",
                            "event level_start level_name=level_1",
                            "consent 1111", "user allow_personalized_ads=true", "collect on",
                            "event screen_view screen_name=home", "user edition="}));
}

TEST_F(SdkSinkTest, NothingReachesTheSdkWhileConsentKeepsAnalyticsOff) {
  AnalyticsSdkSink analytics;
  CrashReportSdkSink crashes;
  PrivacyState undecided;
  undecided.ConsentRequired = true;
  analytics.Initialize(config, false, undecided);
  crashes.Initialize(config, false, undecided);
  sdk->Answer();
  sdk->lines.clear();
  analytics.Log("level_start", {});
  analytics.SetUserProperty("edition", std::string("desktop"));
  AdImpression paid;
  paid.Network = "Net";
  analytics.LogAdImpression(paid);
  crashes.Log("scene Main");
  crashes.SetKey("scene", "Main");
  crashes.RecordException(std::runtime_error("x"));
  EXPECT_TRUE(sdk->lines.empty());

  // A child's crash reports stay off unless the configuration allows them.
  PrivacyState child = Granted();
  child.ChildDirected = true;
  crashes.ApplyPrivacy(child);
  crashes.Log("crumb");
  // Switching collection off is the one line; the crumb logged after it is dropped.
  EXPECT_EQ(sdk->lines, std::vector<std::string>{"collect off"});

  analytics.ApplyPrivacy(Granted());
  crashes.ApplyPrivacy(Granted());
  sdk->lines.clear();
  analytics.Log("level_start", {});
  analytics.LogAdImpression(paid);
  crashes.Log("crumb");
  // Three entries: the adjacent literals in the middle join into one string. Impression fields the
  // test left unset still appear, empty or with defaults such as value=0.
  EXPECT_EQ(sdk->lines, (std::vector<std::string>{
                            "event level_start",
                            "event ad_impression ad_platform=Ads Mediation ad_source=Net ad_format= ad_unit_name= "
                            "value=0 currency=USD",
                            "crumb crumb"}));
}

TEST_F(SdkSinkTest, QueueKeepsTwoHundredAndAnUnavailableSdkDropsEverything) {
  AnalyticsSdkSink sink;
  sink.Initialize(config, false, Granted());
  for (int i = 0; i < 250; ++i) sink.Log("e" + std::to_string(i), {});
  EXPECT_EQ(sink.Queued(), SdkCallQueue::MaxQueued);
  sdk->Answer();
  // Three lines set the privacy state, then 200 events follow. A full queue refuses new calls
  // instead of pushing out old ones, so e0 to e199 survive and e200 to e249 are lost.
  EXPECT_EQ(sdk->lines.size(), 3u + 200u);
  EXPECT_EQ(sdk->lines.back(), "event e199");

  CrashReportSdkSink crashes;
  crashes.Initialize(config, false, Granted());
  crashes.Log("queued");
  sdk->lines.clear();
  // Must exist before Answer, because the warning is logged while the readiness callback runs.
  LogCapture log;
  SdkReadiness missing;
  missing.status = "MissingService";
  sdk->Answer(missing);
  crashes.Log("after");
  EXPECT_TRUE(crashes.Failed());
  EXPECT_TRUE(sdk->lines.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[GameServices] Nimbus Crash Reports unavailable: MissingService"));
}

TEST_F(SdkSinkTest, CrashSinkSetsTheFatalSwitchAndSimulatedImpressionsStayHome) {
  config.diagnostics.uncaughtAsFatal = false;
  CrashReportSdkSink crashes;
  crashes.Initialize(config, false, Granted());
  sdk->Answer();
  EXPECT_EQ(sdk->lines, (std::vector<std::string>{"fatal off", "collect on"}));

  AnalyticsSdkSink analytics;
  analytics.Initialize(config, false, Granted());
  sdk->Answer();
  sdk->lines.clear();
  // Consent is granted and the SDK is ready, so it is the simulated origin that keeps this
  // impression back.
  analytics.LogAdImpression(SimulatedAdsProvider::Fake("rewarded", "hint"));
  EXPECT_TRUE(sdk->lines.empty());

  // A child with analytics not allowed for children: the analytics sink never starts.
  PrivacyState child = Granted();
  child.ChildDirected = true;
  AnalyticsSdkSink forChild;
  forChild.Initialize(config, false, child);
  EXPECT_TRUE(forChild.Failed());
  // The last Answer left the list empty, so this shows that the child's sink didn't even ask for
  // readiness.
  EXPECT_TRUE(sdk->checks.empty());
}

TEST(SdkSinkDesktopTest, BothSinksFailSilentlyOffThePhone) {
  TestApp app;
  // The sink names below are compared as whole lists, so a sink left registered by another test
  // would break them.
  GameServicesProviders::ClearForTests();
  AnalyticsSdkSink::Register();
  CrashReportSdkSink::Register();
  LogCapture log;
  GameServices::Initialize(TestApp::Config(R"({"consent": {"policy": "none"}})"));
  EXPECT_EQ(GameServices::Analytics().SinkNames(), std::vector<std::string>{"Nimbus Analytics"});
  EXPECT_EQ(GameServices::Diagnostics().SinkNames(), std::vector<std::string>{"Nimbus Crash Reports"});
  GameServices::Analytics().Event("level_start");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  GameServicesProviders::ClearForTests();
}
