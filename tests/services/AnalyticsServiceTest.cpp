/*
 * Checks how analytics input is cleaned, limited and passed on to the registered sinks. The
 * cleaning tests call the static functions directly. The fixture registers two sink factories, one
 * whose start fails and one that records lines, and Start then initializes the service, which
 * creates the sinks. From there a call goes through cleaning, an optional console echo and the
 * sinks, and the tests compare the lines in g_Log. Startup writes lines as well, so tests that
 * compare the whole list clear it first.
 */
#include "services/AnalyticsService.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/GameServicesProviders.h"
#include "RecordingSinks.h"
#include "ServicesTestApp.h"

using namespace ServicesTests;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

// The recorder writes into the log that this points to when the sink is created, so SetUp replaces
// it before the service starts.
std::shared_ptr<SinkLog> g_Log;
std::unique_ptr<IAnalyticsSink> MakeRecorder() { return std::make_unique<RecordingAnalyticsSink>(g_Log); }
// Uses a log of its own, so nothing from the failing sink can turn up among the recorder's lines.
std::unique_ptr<IAnalyticsSink> MakeBroken() {
  auto log = std::make_shared<SinkLog>();
  log->throwOnStart = true;
  return std::make_unique<RecordingAnalyticsSink>(log, "Broken");
}

// The failing sink is registered first. If its exception ended the startup, the recorder behind it
// would never start and the tests on its lines would fail.
class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameServicesProviders::ClearForTests();
    g_Log = std::make_shared<SinkLog>();
    GameServicesProviders::RegisterAnalyticsSink(&MakeBroken);
    GameServicesProviders::RegisterAnalyticsSink(&MakeRecorder);
  }
  void TearDown() override { GameServicesProviders::ClearForTests(); }
  // By default this is live mode without console echo; passing true for test selects test mode.
  void Start(const std::string& json = R"({"analytics": {"logToConsole": false}})", bool test = false) {
    service.Initialize(GameServicesConfig::FromJson(json), test, PrivacyState{});
  }
  std::vector<std::string>& Lines() { return g_Log->lines; }

  AnalyticsService service;
};

}  // namespace

TEST(AnalyticsCleaningTest, NamesAreLowerCasedMappedAndChecked) {
  // A null second entry means the name is refused. A run of unusable characters becomes one
  // underscore, so the two bytes of é and the space after it give "caf_au". Underscores left at
  // the end are dropped, and long names are cut to 40 characters: three groups of 11 plus
  // "abcdefg".
  const std::pair<const char*, const char*> cases[] = {
      {"Level Start!", "level_start"},
      {"  Item-ID ", "item_id"},
      {"a.b/c-d e", "a_b_c_d_e"},
      {"Café au lait", "caf_au_lait"},
      {"score_2", "score_2"},
      {"1abc", nullptr},                     // a digit first
      {"_private", nullptr},                 // not a letter first
      {"ga_session", nullptr},               // reserved prefixes
      {"Nimbus_Thing", nullptr},
      {"skyline_x", nullptr},
      {"gala", "gala"},                      // only the whole prefix is reserved
      {"", nullptr},
      {"   ", nullptr},
      {"!!!", nullptr},
      {"abcdefghij_abcdefghij_abcdefghij_abcdefghij_abcdefghij", "abcdefghij_abcdefghij_abcdefghij_abcdefg"},
  };
  for (auto [in, out] : cases) {
    auto cleaned = AnalyticsService::CleanName(in);
    if (!out) EXPECT_FALSE(cleaned.has_value()) << in;
    else EXPECT_EQ(cleaned.value_or("<invalid>"), out) << in;
  }
}

TEST(AnalyticsCleaningTest, ValuesBecomeIntegersFloatsOrShortTexts) {
  const std::string long150(150, 'x');
  const std::string accents(120, '\xE9');  // not UTF-8 on purpose: cut by bytes decoded as one each
  struct Case {
    AnalyticsArg in;
    std::optional<AnalyticsValue> out;
  };
  // Whole numbers become signed 64-bit values. 18000000000000000000 is above that type's maximum
  // of about 9.22e18, so it is kept as text instead of wrapping to a negative number. Enum values
  // turn into lower-case names, texts are cut to 100 characters, and a null text or empty argument
  // gives no value.
  const Case cases[] = {
      {true, AnalyticsValue{int64_t{1}}},
      {false, AnalyticsValue{int64_t{0}}},
      {uint8_t{200}, AnalyticsValue{int64_t{200}}},
      {int16_t{-7}, AnalyticsValue{int64_t{-7}}},
      {uint32_t{4000000000u}, AnalyticsValue{int64_t{4000000000}}},
      {int64_t{-9000000000}, AnalyticsValue{int64_t{-9000000000}}},
      {uint64_t{18000000000000000000ull}, AnalyticsValue{std::string("18000000000000000000")}},
      {0.5f, AnalyticsValue{0.5}},
      {2.25, AnalyticsValue{2.25}},
      {ConsentValue::Granted, AnalyticsValue{std::string("granted")}},
      {AdResult::NotReady, AnalyticsValue{std::string("notready")}},
      {AnalyticsArg::Enum("ChildDirected"), AnalyticsValue{std::string("childdirected")}},
      {long150, AnalyticsValue{std::string(100, 'x')}},
      {"text", AnalyticsValue{std::string("text")}},
      {static_cast<const char*>(nullptr), std::nullopt},
      {AnalyticsArg{}, std::nullopt},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(AnalyticsService::CleanValue(cases[i].in), cases[i].out) << i;
  // A long text of two-byte characters is cut after 100 characters, never inside one.
  std::string umlauts;
  for (int i = 0; i < 120; ++i) umlauts += "\xC3\xBC";
  auto cut = AnalyticsService::CleanValue(umlauts);
  // 100 characters of two bytes each make 200 bytes; a limit counted in bytes would give 100.
  EXPECT_EQ(std::get<std::string>(*cut).size(), 200u);
}

TEST_F(AnalyticsTest, EventsAreCleanedEchoedAndHandedToEverySinkInOrder) {
  LogCapture log;
  Start("{}", true);
  // A sink that failed to start is left out, and its failure shows up as a warning.
  EXPECT_EQ(service.SinkNames(), std::vector<std::string>{"Recorder"});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[GameServices] Analytics sink Broken failed to start: no network"));
  std::vector<std::string> seen;
  service.Logged.Add([&](const std::string& name, const std::vector<AnalyticsParameter>& p) {
    seen.push_back(AnalyticsService::Describe(name, p));
  });
  Lines().clear();

  service.LevelEnd("level_3", true, 2);
  // Both the argument without a value and "9lives", whose name starts with a digit, are left out
  // while the rest of the event is still sent.
  service.Event("Level Start!", {{"Item-ID", "Sand"}, {"gone", AnalyticsArg{}}, {"9lives", 1}, {"ratio", 0.5}});
  // Without a score the parameter is missing altogether, not sent as 0.
  service.LevelEnd("level_4", false);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[GameServices] analytics level_end level_name=level_3 success=1 score=2"));
  const std::vector<std::string> expected = {"event level_end level_name=level_3 success=1 score=2",
                                             "event level_start item_id=Sand ratio=0.5",
                                             "event level_end level_name=level_4 success=0"};
  EXPECT_EQ(Lines(), expected);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ("event " + seen[1], expected[1]);

  service.Event("1abc");
  service.Event("ga_thing");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Dropped analytics event with invalid name '1abc'."));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Dropped analytics event with invalid name 'ga_thing'."));
  // Still three lines, so neither refused event reached the sink.
  EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(AnalyticsTest, ThirtyParametersSendTheFirstTwentyFiveWithOneWarning) {
  Start();
  // Created after Start so that the warning about the broken sink is not counted below.
  LogCapture log;
  std::vector<AnalyticsArgument> p;
  p.push_back({"9 bad", 1});  // an invalid name is skipped and does not count
  for (int i = 0; i < 30; ++i) p.push_back({"p" + std::to_string(i), i});
  Lines().clear();
  service.Event("many", p);
  ASSERT_EQ(Lines().size(), 1u);
  // The 25 places go to p0 up to p24. The bad name in front takes none of them, otherwise p24
  // would be lost.
  EXPECT_NE(Lines()[0].find("p24=24"), std::string::npos);
  EXPECT_EQ(Lines()[0].find("p25"), std::string::npos);
  EXPECT_EQ(Lines()[0].find("9_bad"), std::string::npos);
  // One warning covers all five dropped parameters, and the skipped bad name adds none.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "many: more than 25 parameters; extra dropped."));
  EXPECT_FALSE(log.Contains(LogLevel::Info, "analytics many"));  // live mode, no echo
}

TEST_F(AnalyticsTest, UserPropertiesHaveShorterLimits) {
  LogCapture log;
  Start();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"start", "user build_type=live"}));
  Lines().clear();
  // A property name over 24 characters is refused as a whole, not cut as event names are.
  service.SetUserProperty("abcdefghijabcdefghijabcdefghija", std::string("x"));  // 31 characters
  // The value is cut from 40 to 36 characters.
  service.SetUserProperty("Daily Streak", std::string(40, 'y'));
  service.SetUserProperty("edition", std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "User property 'abcdefghijabcdefghijabcdefghija' must be ≤24 chars of a-z, 0-9, _."));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"user daily_streak=" + std::string(36, 'y'), "user edition=<none>"}));
}

TEST_F(AnalyticsTest, DisabledAnalyticsMakesNoSinkAndDoesNothing) {
  Start(R"({"analytics": {"enabled": false}})", true);
  LogCapture log;
  EXPECT_FALSE(service.Enabled());
  EXPECT_TRUE(service.SinkNames().empty());
  service.Event("level_start");
  service.SetUserProperty("x", std::string("y"));
  service.AdImpression({});
  EXPECT_TRUE(Lines().empty());
  // Calls on disabled analytics leave no trace in the log, although test mode would echo them.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticsTest, ImpressionsAreEchoedWithSixDecimalsAndNotRaised) {
  LogCapture log;
  Start("{}", true);
  int raised = 0;
  service.Logged.Add([&](const std::string&, const std::vector<AnalyticsParameter>&) { ++raised; });
  AdImpression a;
  a.Format = "rewarded";
  a.Network = "Net";
  a.RevenueUsd = 0.0123456789;
  service.AdImpression(a);
  AdImpression b = a;
  // With its own revenue and currency set, the echo shows those instead of the USD amount.
  // Trailing zeros are dropped, so 1.5 stays 1.5 while 0.0123456789 is rounded to 0.012346.
  b.Revenue = 1.5;
  b.Currency = "EUR";
  service.AdImpression(b);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "analytics ad_impression rewarded Net 0.012346 USD"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "analytics ad_impression rewarded Net 1.5 EUR"));
  // Impressions go to the sinks but do not raise Logged, which is kept for events.
  EXPECT_EQ(raised, 0);
  // The line ends in a space because the placement, its last part, is empty here.
  EXPECT_EQ(Lines().back(), "impression rewarded Net ");
}
