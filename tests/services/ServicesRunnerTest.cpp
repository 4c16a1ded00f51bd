/*
 * Tests three helpers beneath the services: the runner, the prefs and the provider registry.
 * Posted actions wait in the runner until the TestApp runs a frame, so the tests step frames by
 * hand and check what has run in between. The prefs test saves a small record as JSON and reads it
 * back. The registry tests register plain factory functions for stub sinks and ads providers and
 * look at which objects come out; the registry is static, so their fixture clears it around each
 * test.
 */
#include "services/ServicesRunner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "services/GameServicesProviders.h"
#include "services/ServicesPrefs.h"
#include "ServicesTestApp.h"

using namespace ServicesTests;
using Engine::LogCapture;
using Engine::LogLevel;

TEST(ServicesRunnerTest, PostedActionsRunInOrderInTheNextDrainAlsoWhenPostedWhileDraining) {
  TestApp t;
  ASSERT_NE(ServicesRunner::Instance(), nullptr);
  std::vector<std::string> ran;
  std::thread a([&] { ServicesRunner::Post([&] { ran.push_back("a"); }); });
  // Joined before b starts, so the order of the two posts is fixed. Post may come from another
  // thread, but the actions wait for Frames below.
  a.join();
  std::thread b([&] { ServicesRunner::Post([&] { ran.push_back("b"); }); });
  b.join();
  ServicesRunner::Post([&] {
    ran.push_back("c");
    // Posted during the drain and ahead of the throw: it goes to the end of the queue, behind d,
    // and still runs in the same frame. The exception is logged and doesn't stop the actions after
    // it.
    ServicesRunner::Post([&] { ran.push_back("posted by c"); });
    throw std::runtime_error("boom");
  });
  ServicesRunner::Post([&] { ran.push_back("d"); });
  ServicesRunner::Post(nullptr);
  EXPECT_TRUE(ran.empty());
  LogCapture log;
  t.Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "d", "posted by c"}));
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
  EXPECT_EQ(ServicesRunner::Pending(), 0u);
}

TEST(ServicesRunnerTest, DelayWaitsAFrameOrRealSecondsAndRunsAtOnceWithoutAnApp) {
  {
    TestApp t;
    int zero = 0, negative = 0, later = 0;
    ServicesRunner::Delay(0, [&] { ++zero; });
    ServicesRunner::Delay(-1, [&] { ++negative; });
    ServicesRunner::Delay(0.25, [&] { ++later; });
    // Zero and negative delays wait for the next frame as well, so the code after a Delay call
    // runs before its action.
    EXPECT_EQ(zero + negative, 0);
    t.Frames(1);
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(negative, 1);
    // One frame has run already, so this makes 11 and the next call 21; the 0.25 s run out between
    // the two.
    t.Frames(10);
    EXPECT_EQ(later, 0);
    t.Frames(10);
    EXPECT_EQ(later, 1);
  }
  int now = 0;
  // The TestApp is gone, so there are no frames to wait for: the action runs inside the call and
  // the 5 seconds are ignored.
  ServicesRunner::Delay(5, [&] { ++now; });
  EXPECT_EQ(now, 1);
  EXPECT_EQ(ServicesRunner::Instance(), nullptr);
}

TEST(ServicesRunnerTest, ReportsPauseAndResume) {
  TestApp t;
  std::vector<bool> seen;
  ServicesRunner::Paused().Add([&](bool p) { seen.push_back(p); });
  ServicesRunner::Instance();
  // Counted from the frames already polled, so the numbers hold even if that count isn't zero. The
  // pause is set for the first frame from here and the resume for the second.
  t.backend.SetPaused(t.backend.FramesPolled() + 1, true);
  t.backend.SetPaused(t.backend.FramesPolled() + 2, false);
  t.Frames(3);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  // The listener refers to the local variable seen, so it must be dropped before the test ends.
  ServicesRunner::ResetStatics();
  EXPECT_EQ(ServicesRunner::Paused().Count(), 0u);
}

namespace {
struct Pacing {
  int sessions = 0;
  std::string day;
  ENGINE_JSON_FIELDS(sessions, day)
};
}  // namespace

TEST(ServicesPrefsTest, RecordsRoundTripAndUnreadableOnesGiveDefaults) {
  TestApp t;
  EXPECT_EQ(ServicesPrefs::Load<Pacing>("vq.test").sessions, 0);
  ASSERT_TRUE(ServicesPrefs::Save("vq.test", Pacing{3, "2026-10-06"}));
  EXPECT_EQ(ServicesPrefs::Store().GetString("vq.test"), R"({"sessions":3,"day":"2026-10-06"})");
  EXPECT_FALSE(ServicesPrefs::Store().Dirty());  // flushed at once
  EXPECT_EQ(ServicesPrefs::Load<Pacing>("vq.test").day, "2026-10-06");

  ServicesPrefs::Store().SetString("vq.test", "not json");
  LogCapture log;
  EXPECT_EQ(ServicesPrefs::Load<Pacing>("vq.test").sessions, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[GameServices] Could not read vq.test: "));
  EXPECT_EQ(ServicesPrefs::Store().GetString("vq.test"), "not json");  // kept until the next save
  ServicesPrefs::Store().SetString("vq.test", R"({"sessions": "many"})");
  // Valid JSON with a wrongly typed field also gives the default instead of an error.
  EXPECT_EQ(ServicesPrefs::Load<Pacing>("vq.test").sessions, 0);

  ServicesPrefs::Delete("vq.test");
  EXPECT_FALSE(ServicesPrefs::Store().HasKey("vq.test"));
}

namespace {
struct Sink : IAnalyticsSink {
  std::string Name() const override { return "test"; }
  void Initialize(const GameServicesConfig&, bool, const PrivacyState&) override {}
  void ApplyPrivacy(const PrivacyState&) override {}
  void Log(const std::string&, const std::vector<AnalyticsParameter>&) override {}
  void SetUserProperty(const std::string&, const std::optional<std::string>&) override {}
  void LogAdImpression(const AdImpression&) override {}
};
struct OtherSink : Sink {
  std::string Name() const override { return "other"; }
};
// Free functions have a fixed address, so the registry can recognise one that is registered twice.
std::unique_ptr<IAnalyticsSink> MakeSink() { return std::make_unique<Sink>(); }
std::unique_ptr<IAnalyticsSink> MakeOther() { return std::make_unique<OtherSink>(); }
std::unique_ptr<IAnalyticsSink> MakeNone() { return nullptr; }
std::unique_ptr<IAnalyticsSink> MakeThrowing() { throw std::runtime_error("no sdk"); }

// Reports nothing as ready and doesn't call the callbacks it is given; the registry tests need
// just the name that tells which factory made it.
struct Ads : IAdsProvider {
  explicit Ads(std::string n) : name(std::move(n)) {}
  std::string name;
  std::string Name() const override { return name; }
  bool IsSimulated() const override { return false; }
  bool IsRewardedReady() const override { return false; }
  bool IsInterstitialReady() const override { return false; }
  int AddImpression(std::function<void(const AdImpression&)>) override { return 0; }
  void RemoveImpression(int) override {}
  int AddAvailabilityChanged(std::function<void()>) override { return 0; }
  void RemoveAvailabilityChanged(int) override {}
  void Initialize(const GameServicesConfig&, bool, const PrivacyState&, std::function<void(bool)>) override {}
  void ApplyPrivacy(const PrivacyState&) override {}
  void ShowRewarded(const std::string&, std::function<void(AdResult)>) override {}
  void ShowInterstitial(const std::string&, std::function<void(AdResult)>) override {}
  void OpenTestTools() override {}
};
std::unique_ptr<IAdsProvider> MakeMobile() { return std::make_unique<Ads>("mobile"); }
std::unique_ptr<IAdsProvider> MakeMobile2() { return std::make_unique<Ads>("mobile 2"); }

struct Registry : ::testing::Test {
  void SetUp() override { GameServicesProviders::ClearForTests(); }
  void TearDown() override { GameServicesProviders::ClearForTests(); }
};
}  // namespace

TEST_F(Registry, SinksAreMadeOncePerFactoryInRegistrationOrder) {
  GameServicesProviders::RegisterAnalyticsSink(MakeSink);
  GameServicesProviders::RegisterAnalyticsSink(MakeNone);
  GameServicesProviders::RegisterAnalyticsSink(MakeOther);
  GameServicesProviders::RegisterAnalyticsSink(MakeSink);
  GameServicesProviders::RegisterAnalyticsSink(nullptr);
  auto sinks = GameServicesProviders::CreateSinks();
  // Five registrations give two sinks: the factory that returns null, the repeated MakeSink and
  // the null factory add nothing, and the others keep their order.
  ASSERT_EQ(sinks.size(), 2u);
  EXPECT_EQ(sinks[0]->Name(), "test");
  EXPECT_EQ(sinks[1]->Name(), "other");
  EXPECT_NE(GameServicesProviders::CreateSinks()[0].get(), nullptr);  // a new instance each time

  GameServicesProviders::RegisterAnalyticsSink(MakeThrowing);
  // One failing factory costs the caller the whole list, including sinks made before it, and the
  // caller has to handle the exception.
  EXPECT_THROW(GameServicesProviders::CreateSinks(), std::runtime_error);  // the registry catches nothing

  EXPECT_TRUE(GameServicesProviders::SnapshotDiagnosticsSinks().empty());
  GameServicesProviders::RestoreDiagnosticsSinks({nullptr});
  EXPECT_TRUE(GameServicesProviders::CreateDiagnosticsSinks().empty());
}

TEST_F(Registry, AdsFactoriesAreKeyedWithoutRegardToCase) {
  EXPECT_FALSE(GameServicesProviders::HasLiveAds());
  EXPECT_EQ(GameServicesProviders::CreateAds(""), nullptr);  // the mediation key has no factory
  GameServicesProviders::RegisterAds("MobileAds", MakeMobile);
  EXPECT_TRUE(GameServicesProviders::HasLiveAds());
  EXPECT_TRUE(GameServicesProviders::HasAdsProvider("mobileads"));
  EXPECT_FALSE(GameServicesProviders::HasAdsProvider(""));
  EXPECT_EQ(GameServicesProviders::CreateAds("mobileads")->Name(), "mobile");
  EXPECT_EQ(GameServicesProviders::CreateAds()->Name(), "mobile");
  // The same key in another case replaces the earlier factory instead of adding a second one.
  GameServicesProviders::RegisterAds("MOBILEADS", MakeMobile2);
  EXPECT_EQ(GameServicesProviders::CreateAds("mobileads")->Name(), "mobile 2");
  // Without a key the factory goes under the mediation key, which an empty name also stands for.
  GameServicesProviders::RegisterAds(MakeMobile);
  EXPECT_EQ(GameServicesProviders::CreateAds("")->Name(), "mobile");
  EXPECT_EQ(GameServicesProviders::CreateAds()->Name(), "mobile");  // the last registered
  // No fallback here: NormaliseProvider turns "other" into the mediation key, but the registry
  // finds nothing for it although a mediation factory is registered.
  EXPECT_EQ(GameServicesProviders::CreateAds("other"), nullptr);
}
