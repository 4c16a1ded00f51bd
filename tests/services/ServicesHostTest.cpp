/*
 * Tests the path from configuration text to running services. The first groups check how build,
 * command line and config pick test mode, and how FromJson treats missing, mistyped and
 * out-of-range values. The later tests start the host on a TestApp, which supplies the arguments
 * and the build kind, and read the result from GameServices, its consent state and captured log
 * lines. The host is static, and once a start has succeeded a further Initialize is ignored.
 */
#include "services/GameServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "services/ServicesLog.h"
#include "ServicesTestApp.h"

using namespace ServicesTests;
using Engine::LogCapture;
using Engine::LogLevel;

TEST(ServicesModeTest, FirstRuleThatAppliesPicksTheMode) {
  struct Case {
    bool editor, development;
    std::vector<std::string> args;
    ServicesMode mode;
    bool test;
  };
  // After the editor rule, a development build obeys the flag if its value is test or live; then a
  // config mode of Live or Test decides; Auto follows the build, test for development and live for
  // release. With the flag value "other", a development build and Auto, the flag is passed over,
  // the config doesn't decide, and the build gives test mode.
  const Case cases[] = {
      {true, false, {}, ServicesMode::Live, true},                                  // the editor is always test
      {false, false, {"-vq-services", "test"}, ServicesMode::Auto, false},          // the flag needs a development build
      {false, true, {}, ServicesMode::Auto, true},
      {false, true, {"-vq-services", "live"}, ServicesMode::Auto, false},
      {false, true, {"-vq-services", "LIVE"}, ServicesMode::Test, false},           // flag beats config, value lower-cased
      {false, true, {}, ServicesMode::Live, false},
      {false, false, {}, ServicesMode::Test, true},                                 // config "test" in a release build
      {false, false, {}, ServicesMode::Auto, false},
      {false, true, {"-vq-services"}, ServicesMode::Auto, true},                    // flag as the last argument: ignored
      {false, true, {"-vq-services"}, ServicesMode::Live, false},
      {false, true, {"-VQ-SERVICES", "live"}, ServicesMode::Auto, true},            // the flag itself is case-sensitive
      {false, true, {"-vq-services", "other"}, ServicesMode::Auto, true},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"quillory"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(GameServices::ResolveTestMode(c.mode, c.editor, c.development, args), c.test)
        << "editor " << c.editor << " dev " << c.development << " mode " << int(c.mode) << " args " << c.args.size();
  }
}

TEST(ServicesModeTest, ConfigModeAndAudienceAreReadTrimmedAndLowerCased) {
  // Joins the JSON from strings without escaping, so keys and values must hold no quotes or
  // backslashes.
  auto with = [](const std::string& key, const std::string& value) {
    return GameServicesConfig::FromJson("{\"" + key + "\": \"" + value + "\"}");
  };
  EXPECT_EQ(with("mode", " TEST ").Mode(), ServicesMode::Test);
  EXPECT_EQ(with("mode", "Live").Mode(), ServicesMode::Live);
  EXPECT_EQ(with("mode", "production").Mode(), ServicesMode::Auto);
  const std::pair<const char*, Audience> audiences[] = {
      {" Kids ", Audience::ChildDirected}, {"child", Audience::ChildDirected}, {"children", Audience::ChildDirected},
      {"Child-Directed", Audience::ChildDirected}, {"family", Audience::Mixed}, {"MIXED", Audience::Mixed},
      {"teen", Audience::General}, {"general", Audience::General}, {"", Audience::General}};
  // Words outside the two known groups, such as "teen" or an empty text, mean General.
  for (auto [text, kind] : audiences) EXPECT_EQ(with("audience", text).AudienceKind(), kind) << text;
  EXPECT_STREQ(AudienceName(Audience::ChildDirected), "ChildDirected");
}

TEST(ServicesModeTest, CommandLineArgTakesTheValueAfterTheFirstExactFlag) {
  const std::vector<std::string> args = {"quillory", "-vq-region", " Fr ", "-vq-region", "de", "-vq-sim-auto"};
  // Three things at once: the first match wins over "de", the value is lower-cased, and its spaces
  // stay, unlike those of the config values above.
  EXPECT_EQ(GameServices::CommandLineArg("-vq-region", args), " fr ");
  EXPECT_EQ(GameServices::CommandLineArg("-vq-sim-auto", args), "");  // last argument
  EXPECT_EQ(GameServices::CommandLineArg("-VQ-REGION", args), "");
  EXPECT_EQ(GameServices::CommandLineArg("-vq-services", args), "");
  EXPECT_EQ(GameServices::CommandLineArg("-vq-region"), "");  // no app: no arguments
}

TEST(ServicesConfigTest, EmptyObjectGivesEveryDefault) {
  for (const char* text : {"{}", "null", R"({"consent": null, "ads": {"interstitialPacing": null, "rewardedAdUnit": null}})"}) {
    GameServicesConfig c = GameServicesConfig::FromJson(text);
    // Compares the whole config through its JSON, so the fields needn't be listed. The checks
    // below pin some defaults to fixed values, which this comparison can't do because both sides
    // would change together.
    EXPECT_EQ(c.ToJson(), GameServicesConfig{}.ToJson()) << text;
    EXPECT_FLOAT_EQ(c.splash.holdSeconds, 0.45f);
    EXPECT_EQ(c.ads.interstitialPacing.graceSessions, 2);
    EXPECT_EQ(c.consent.policyVersion, 1);
    EXPECT_EQ(c.ads.rewardedAdUnit.android, "");
    EXPECT_EQ(c.ads.provider, AdsSettings::MediationKey);
    EXPECT_EQ(c.multiplayer.directPort, 7777);
    EXPECT_TRUE(c.autoInitialize);
  }
}

TEST(ServicesConfigTest, KeysAreTheFieldNamesInOrderAndUnknownOnesAreIgnored) {
  GameServicesConfig c = GameServicesConfig::FromJson(
      R"({"gameId": "lab", "whatever": 3, "consent": {"policy": "none", "extra": true},
          "ads": {"enabled": true, "rewardedAdUnit": {"android": "unit-a", "ios": " "}, "interstitialPacing": {"everyRuns": 6}},
          "multiplayer": {"directPort": 9000}, "splash": {"holdSeconds": 1.5}})");
  EXPECT_EQ(c.gameId, "lab");
  EXPECT_EQ(c.consent.policy, "none");
  EXPECT_TRUE(c.consent.automaticPrompt);
  EXPECT_EQ(c.ads.rewardedAdUnit.Current(), "unit-a");
  // The iOS unit is a single space; a blank id counts as missing.
  EXPECT_FALSE(c.ads.rewardedAdUnit.HasBoth());
  EXPECT_EQ(c.ads.interstitialPacing.everyRuns, 6);
  // everyRuns was given and graceRuns beside it was not: a partly filled object keeps the defaults
  // of its other fields.
  EXPECT_EQ(c.ads.interstitialPacing.graceRuns, 8);
  EXPECT_EQ(c.multiplayer.directPort, 9000);
  EXPECT_FLOAT_EQ(c.splash.holdSeconds, 1.5f);
  EXPECT_EQ(GameServicesConfig::FromJson(c.ToJson()).ToJson(), c.ToJson());

  const std::string text = GameServicesConfig{}.ToJson();
  size_t last = 0;
  for (const char* key : {"\"gameId\"", "\"displayName\"", "\"mode\"", "\"audience\"", "\"privacyPolicyUrl\"",
                          "\"termsUrl\"", "\"supportEmail\"", "\"autoInitialize\"", "\"consent\"", "\"ads\"",
                          "\"analytics\"", "\"diagnostics\"", "\"multiplayer\"", "\"splash\""}) {
    size_t at = text.find(key);
    // Has to stop the test: npos is the largest size_t, so a missing key would pass the order
    // check below.
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_GT(at, last) << key;
    last = at;
  }
}

TEST(ServicesConfigTest, BadTextRaisesTheParserError) {
  // FromJson lets this error out to its caller, while a mistyped value, tested next, gives a
  // warning and a default. AutoInitialize turns the error into a log entry.
  EXPECT_THROW(GameServicesConfig::FromJson("{ not json"), Engine::JsonError);
}

TEST(ServicesConfigTest, AWrongTypedKeyKeepsOnlyItsOwnDefaultAndIsLogged) {
  struct Case {
    const char* text;
    const char* logged;
  };
  // gameId comes after the bad key, so reading it shows that the reader went on. Values are
  // neither converted nor clamped here: "2" is a string and leaves policyVersion at 1, and port
  // 70000, beyond the 16-bit limit of 65535, leaves 7777.
  const Case cases[] = {
      {R"({"consent": {"policyVersion": "2", "policy": "none"}, "gameId": "lab"})", "consent.policyVersion: expected a number"},
      {R"({"multiplayer": {"directPort": 70000}, "gameId": "lab"})", "multiplayer.directPort: number out of range"},
      {R"({"ads": {"enabled": "yes", "testAds": "x"}, "gameId": "lab"})", "ads.enabled: expected true or false"},
      {R"({"splash": 3, "gameId": "lab"})", "splash: expected an object"},
  };
  for (const Case& c : cases) {
    // A fresh capture per case, so a warning from an earlier one can't satisfy the checks.
    Engine::LogCapture log;
    const GameServicesConfig config = GameServicesConfig::FromJson(c.text);
    EXPECT_EQ(config.gameId, "lab") << c.text;
    EXPECT_EQ(config.consent.policyVersion, 1);
    EXPECT_EQ(config.multiplayer.directPort, 7777);
    EXPECT_FALSE(config.ads.enabled);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, std::string("game_services: ") + c.logged)) << c.text;
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "keeps its default")) << c.text;
  }
  // The good keys beside a bad one still count.
  const GameServicesConfig c = GameServicesConfig::FromJson(R"({"consent": {"policyVersion": "2", "policy": "none"}})");
  EXPECT_EQ(c.consent.policy, "none");
}

TEST(ServicesConfigTest, DurationsAndCountsAreBoundedAndLogged) {
  Engine::LogCapture log;
  // Numbers of the right type but outside their limits move to the nearest limit, not to the
  // default: 1e30 seconds becomes 5, a cap of 99999 becomes 1000, -4 sessions becomes 0 and 0
  // players becomes 1. A null is no number to limit, so minSecondsBetween keeps its default of
  // 120.
  const GameServicesConfig c = GameServicesConfig::FromJson(
      R"({"splash": {"holdSeconds": 1e30, "skippable": false},
          "ads": {"rewardedDailyCap": 99999, "interstitialPacing": {"graceSessions": -4, "minSecondsBetween": null}},
          "multiplayer": {"maxPlayers": 0}})");
  EXPECT_FLOAT_EQ(c.splash.holdSeconds, 5);
  EXPECT_FALSE(c.splash.skippable);
  EXPECT_EQ(c.ads.rewardedDailyCap, 1000);
  EXPECT_EQ(c.ads.interstitialPacing.graceSessions, 0);
  EXPECT_FLOAT_EQ(c.ads.interstitialPacing.minSecondsBetween, 120);
  EXPECT_EQ(c.multiplayer.maxPlayers, 1);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "game_services: splash.holdSeconds 1e+30 is out of range; using 5."));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "ads.interstitialPacing.graceSessions -4 is out of range; using 0."));
  // Values in range, and "no cap", pass untouched and unlogged.
  Engine::LogCapture quiet;
  const GameServicesConfig d = GameServicesConfig::FromJson(R"({"splash": {"holdSeconds": 1.5}, "ads": {"rewardedDailyCap": -1}})");
  EXPECT_FLOAT_EQ(d.splash.holdSeconds, 1.5f);
  EXPECT_EQ(d.ads.rewardedDailyCap, -1);
  EXPECT_EQ(quiet.Count(Engine::LogLevel::Warning), 0);
}

TEST(ServicesConfigTest, ProviderKeyAndAliases) {
  // Case, outer spaces and a hyphen or underscore between the words make no difference. A space
  // between them does, so "mobile ads" counts as unknown and, like an empty text, gives the
  // mediation key.
  for (const char* text : {"mobileads", " MobileAds ", "mobile-ads", "MOBILE_ADS"})
    EXPECT_EQ(AdsSettings::NormaliseProvider(text), AdsSettings::MobileAdsKey) << text;
  for (const char* text : {"", "mediation", "other", "mobile ads"})
    EXPECT_EQ(AdsSettings::NormaliseProvider(text), AdsSettings::MediationKey) << text;
}

TEST(ServicesHostTest, InitializeLogsTheBannerOnceAndWiresConsent) {
  TestApp t({"-vq-region", "US"});
  int raised = 0;
  // Added before Initialize, because the event is raised during that call. The check inside shows
  // that listeners already see the host as initialized.
  GameServices::Initialized().Add([&] {
    ++raised;
    EXPECT_TRUE(GameServices::IsInitialized());
  });
  LogCapture log;
  GameServices::Initialize(TestApp::Config());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[GameServices] v1.0.0 TEST mode · audience General"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[GameServices] Consent region=US required=False resolved=True"));
  EXPECT_TRUE(GameServices::IsTestMode());
  EXPECT_TRUE(ServicesLog::Verbose);
  EXPECT_TRUE(GameServices::Consent().IsResolved());
  EXPECT_EQ(raised, 1);
  // The runner exists from Initialize on, so work posted now drains in the next frame.
  EXPECT_NE(t.app->Find(ServicesRunner::ObjectName), nullptr);
  bool ran = false;
  ServicesRunner::Post([&] { ran = true; });
  t.Frames(1);
  EXPECT_TRUE(ran);

  // Emptied so that the next check can demand no log lines at all from the second Initialize,
  // whose live config is ignored.
  log.Clear();
  GameServices::Initialize(TestApp::Config(R"({"mode": "live"})"));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(GameServices::IsTestMode());
}

TEST(ServicesHostTest, ReleaseBuildIsLiveAndTheSimulatedAnswerNeedsTestMode) {
  {
    // The false makes this a release build, where neither argument has an effect. The scopes
    // matter too: each TestApp is gone before the next begins, and the expected results need every
    // Initialize here to be a fresh start, not an ignored repeat.
    TestApp t({"-vq-services", "test", "-vq-sim-auto", "CANCEL"}, false);
    LogCapture log;
    GameServices::Initialize(TestApp::Config());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "v1.0.0 LIVE mode"));
    EXPECT_FALSE(GameServices::SimulatedAutoAnswer().has_value());
    EXPECT_FALSE(ServicesLog::Verbose);
  }
  {
    TestApp t({"-vq-sim-auto", "CANCEL"});
    GameServices::Initialize(TestApp::Config());
    ASSERT_TRUE(GameServices::SimulatedAutoAnswer().has_value());
    // The value is lower-cased before it is compared, so CANCEL gives false; "yes" in the next
    // scope gives true.
    EXPECT_FALSE(*GameServices::SimulatedAutoAnswer());
  }
  {
    TestApp t({"-vq-sim-auto", "yes"});
    GameServices::Initialize(TestApp::Config(R"({"audience": "family"})"));
    EXPECT_TRUE(*GameServices::SimulatedAutoAnswer());
  }
}

TEST(ServicesHostTest, AFailedStartLeavesTheHostRetryable) {
  TestApp t({"-vq-region", "DE"});
  int prompts = 0, raised = 0;
  GameServices::Consent().Presenter = [&](const ConsentPrompt&, ConsentService::Answer) { ++prompts; };
  GameServices::Initialized().Add([&] { ++raised; });
  // A listener of the engine log (a crash reporter's, say) that throws while the services start.
  bool fail = true;
  // Throws as the consent line is logged, partway through the start. The exception travels out of
  // the log call into Initialize, which catches it. The error line logged then lacks "Consent
  // region=", so the listener doesn't throw a second time.
  int id = Engine::Log::AddListener([&](LogLevel, const std::string& text) {
    if (fail && text.find("Consent region=") != std::string::npos) throw std::runtime_error("sink factory failed");
  });
  {
    LogCapture log;
    EXPECT_NO_THROW(GameServices::Initialize(TestApp::Config()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[GameServices] Services failed to start: sink factory failed"));
  }
  EXPECT_FALSE(GameServices::IsInitialized());
  EXPECT_EQ(raised, 0);

  // The listener holds fail by reference, so this disarms it for the retry. For the same reason it
  // must be removed before the test's variables go away.
  fail = false;
  GameServices::Initialize(TestApp::Config());
  Engine::Log::RemoveListener(id);
  EXPECT_TRUE(GameServices::IsInitialized());
  EXPECT_EQ(raised, 1);
  // Only the finished start asks, once, 0.25 s later.
  t.Frames(30);
  // A prompt left over from the failed start would make this two. The runner tests show that 0.25
  // s pass within 21 frames, so 30 are enough.
  EXPECT_EQ(prompts, 1);
}

TEST(ServicesHostTest, TheShippedConfigurationTreatsAnUnansweredAgeAsAChild) {
  TestApp t({"-vq-region", "DE"});
  const auto previous = Engine::Resources::Root();
  Engine::Resources::SetRoot(QUILLORY_RESOURCES_DIR);
  GameServices::AutoInitialize();
  // Restored before the first ASSERT, which returns from the test when it fails and would leave
  // later tests with this root.
  Engine::Resources::SetRoot(previous);
  ASSERT_TRUE(GameServices::IsInitialized());
  EXPECT_EQ(GameServices::Config()->AudienceKind(), Audience::Mixed);
  // The age question decides; until it is answered nobody is tracked and no card asks.
  ConsentService& consent = GameServices::Consent();
  EXPECT_TRUE(consent.NeedsAgeAnswer());
  EXPECT_TRUE(consent.IsChild());
  EXPECT_TRUE(consent.IsResolved());
  EXPECT_EQ(consent.State().Analytics, ConsentValue::Denied);
  EXPECT_EQ(consent.State().PersonalisedAds, ConsentValue::Denied);
  EXPECT_TRUE(consent.State().ChildDirected);
  EXPECT_FALSE(GameServices::Ads().Enabled());
  // An adult's answer brings the choices card back.
  consent.SetUserIsChild(false);
  // With region DE the adult has a choice to make, so the child's denial turns into Unknown and
  // not into Granted.
  EXPECT_FALSE(consent.IsResolved());
  EXPECT_EQ(consent.State().Analytics, ConsentValue::Unknown);
  GameServices::ResetForTests();
}

TEST(ServicesHostTest, AutoInitializeFollowsTheResource) {
  TestApp t({"-vq-region", "US"});
  const auto previous = Engine::Resources::Root();
  // Replaces the file on each call. The stream is a temporary that closes at the end of its
  // statement, so the text is written out before AutoInitialize reads it.
  auto write = [&](const std::string& text) {
    std::filesystem::create_directories(t.dir / "res");
    std::ofstream(t.dir / "res" / "game_services.json") << text;
  };
  // The steps share one app: a missing file, a broken one and one that opts out each leave the
  // host uninitialized, so the last step can still start it.
  Engine::Resources::SetRoot(t.dir / "res");
  GameServices::AutoInitialize();
  EXPECT_FALSE(GameServices::IsInitialized());  // no resource: idle

  write("{ broken");
  {
    LogCapture log;
    EXPECT_NO_THROW(GameServices::AutoInitialize());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not read game_services"));
  }
  EXPECT_FALSE(GameServices::IsInitialized());

  write(R"({"autoInitialize": false})");
  GameServices::AutoInitialize();
  EXPECT_FALSE(GameServices::IsInitialized());

  write(R"({"gameId": "lab"})");
  GameServices::AutoInitialize();
  EXPECT_TRUE(GameServices::IsInitialized());
  EXPECT_EQ(GameServices::Config()->gameId, "lab");
  Engine::Resources::SetRoot(previous);
}
