/*
 * Checks what the diagnostics service hands on to its sinks: keys, breadcrumbs and exceptions. Two
 * recording sinks are registered through the provider list and write into shared logs, which the
 * tests read as plain lines. Engine errors, scene changes and analytics events enter on one side
 * and come out as breadcrumbs, with repeats and bursts held back. Setup order matters: the sinks
 * are registered first, then analytics starts, then diagnostics, which hooks into both analytics
 * and the engine log.
 */
#include "services/DiagnosticsService.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/AnalyticsService.h"
#include "services/GameServicesProviders.h"
#include "RecordingSinks.h"
#include "ServicesTestApp.h"

using namespace ServicesTests;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

// The factories below are registered as plain function pointers and cannot capture anything, so
// the logs they write to live at file scope. They are shared so that the lines can still be read
// after the service has shut down.
std::shared_ptr<SinkLog> g_First, g_Second;
std::unique_ptr<IDiagnosticsSink> MakeFirst() { return std::make_unique<RecordingDiagnosticsSink>(g_First, "First"); }
std::unique_ptr<IDiagnosticsSink> MakeSecond() { return std::make_unique<RecordingDiagnosticsSink>(g_Second, "Second"); }

class DiagnosticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registrations are shared by the whole process; clearing before and after each test keeps
    // sinks from leaking into other tests.
    GameServicesProviders::ClearForTests();
    g_First = std::make_shared<SinkLog>();
    g_Second = std::make_shared<SinkLog>();
    GameServicesProviders::RegisterDiagnosticsSink(&MakeFirst);
    GameServicesProviders::RegisterDiagnosticsSink(&MakeSecond);
  }
  void TearDown() override {
    // Takes the hooks off the engine log and analytics while both ends still exist.
    diagnostics.Shutdown();
    GameServicesProviders::ClearForTests();
  }
  // Starts analytics before diagnostics, which is given a pointer to it. The keys written at start
  // are then dropped from the first log only; a test that reads the second log clears it itself.
  void Start(const std::string& json = "{}") {
    auto config = GameServicesConfig::FromJson(json);
    analytics.Initialize(config, false, PrivacyState{});
    diagnostics.Initialize(config, false, PrivacyState{}, &analytics);
    g_First->lines.clear();
  }
  // Keeps the lines that start with "log " and strips those four characters, so keys and
  // exceptions do not show up here.
  std::vector<std::string> Crumbs() const {
    std::vector<std::string> out;
    for (auto& l : g_First->lines)
      if (l.starts_with("log ")) out.push_back(l.substr(4));
    return out;
  }

  // Declared before diagnostics, so it is destroyed after it and the pointer that diagnostics
  // holds stays valid.
  AnalyticsService analytics;
  DiagnosticsService diagnostics;
};

}  // namespace

TEST_F(DiagnosticsTest, StartKeysThenCleanedKeysAndCutValues) {
  GameServicesConfig config = GameServicesConfig::FromJson(R"({"gameId": "quillory", "audience": " Kids "})");
  // Passing no analytics is allowed: keys work without it. The audience is reported exactly as
  // configured, blanks included.
  diagnostics.Initialize(config, true, PrivacyState{}, nullptr);
  EXPECT_EQ(diagnostics.SinkNames(), (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(g_First->lines, (std::vector<std::string>{"key game_id=quillory", "key build_type=test",
                                                      "key audience= Kids ", "key services_version=1.0.0"}));
  g_First->lines.clear();
  LogCapture log;
  // The name is put in lower case with the blank turned into an underscore, and the value of 150
  // characters is cut to 100.
  diagnostics.SetKey("Scene Name", std::optional<std::string>(std::string(150, 'v')));
  diagnostics.SetKey("count", 7);
  diagnostics.SetKey("muted", true);
  // The cast picks the text overload; a null value is sent as an empty one and not skipped.
  diagnostics.SetKey("empty", static_cast<const char*>(nullptr));
  // A name may not start with a digit, so this key reaches no sink and only leaves a warning.
  diagnostics.SetKey("2nd", std::optional<std::string>("x"));
  EXPECT_EQ(g_First->lines, (std::vector<std::string>{"key scene_name=" + std::string(100, 'v'), "key count=7",
                                                      "key muted=true", "key empty="}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Dropped diagnostics key with invalid name '2nd'."));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[GameServices] diagnostics key count=7"));
}

TEST_F(DiagnosticsTest, EngineErrorsBecomeBreadcrumbsWithoutRepeatsOrFloods) {
  Start();
  // Fifty equal errors in a row leave one breadcrumb, and the warning and the exception after them
  // leave none.
  for (int i = 0; i < 50; ++i) diagnostics.OnEngineLog(LogLevel::Error, "same", 0.0f);
  diagnostics.OnEngineLog(LogLevel::Warning, "a warning", 0.1f);
  diagnostics.OnEngineLog(LogLevel::Exception, "an exception", 0.1f);
  EXPECT_EQ(Crumbs(), std::vector<std::string>{"error: same"});
  // The window holds ten: "same" and e0 to e8 get through, e9 to e14 do not.
  for (int i = 0; i < 15; ++i) diagnostics.OnEngineLog(LogLevel::Assert, "e" + std::to_string(i), 0.5f);
  // "same" opened the window: it and nine more fit, the rest of the burst is dropped.
  EXPECT_EQ(Crumbs().size(), 10u);
  EXPECT_EQ(Crumbs().back(), "error: e8");
  // At 1.2 s the window opened at 0 has run out, so only the repeat check can stop e14; "later"
  // then becomes the eleventh breadcrumb.
  diagnostics.OnEngineLog(LogLevel::Error, "e14", 1.2f);  // dropped last time, still the last text
  diagnostics.OnEngineLog(LogLevel::Error, "later", 1.2f);
  EXPECT_EQ(Crumbs().size(), 11u);
  EXPECT_EQ(Crumbs().back(), "error: later");
}

TEST_F(DiagnosticsTest, HooksTurnEngineErrorsScenesAndEventsIntoBreadcrumbs) {
  TestApp app;
  Start();
  ASSERT_TRUE(diagnostics.Hooked());
  {
    LogCapture quiet;
    Engine::Log::Error("boom");
  }
  diagnostics.OnSceneChanged("Main");
  // Six parameters go in and five come out, so d is cut; true is written as 1. The ad impression
  // after it leaves no breadcrumb.
  analytics.Event("level_end", {{"level_name", "level_3"}, {"success", true}, {"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
  analytics.AdImpression({});
  EXPECT_EQ(Crumbs(), (std::vector<std::string>{"error: boom", "scene Main",
                                                "event level_end level_name=level_3 success=1 a=1 b=2 c=3"}));
  EXPECT_NE(std::find(g_First->lines.begin(), g_First->lines.end(), "key scene=Main"), g_First->lines.end());

  // After this neither the engine error nor the event may add a line, so the count stays at three.
  diagnostics.Shutdown();
  Engine::Log::Error("after");
  analytics.Event("screen_view");
  EXPECT_EQ(Crumbs().size(), 3u);
}

TEST_F(DiagnosticsTest, BreadcrumbsOffKeepsKeysButNoHooks) {
  Start(R"({"diagnostics": {"breadcrumbs": false}})");
  EXPECT_FALSE(diagnostics.Hooked());
  analytics.Event("level_start");
  EXPECT_TRUE(Crumbs().empty());
  diagnostics.SetKey("k", std::optional<std::string>("v"));
  EXPECT_EQ(g_First->lines, std::vector<std::string>{"key k=v"});
}

TEST_F(DiagnosticsTest, ExceptionsReachEverySinkEvenWhenOneFails) {
  Start();
  g_Second->lines.clear();
  // Makes the first sink fail on the context line; the second must still receive everything, in
  // the same order.
  g_First->throwOnLog = true;
  std::vector<std::string> logged;
  diagnostics.Logged.Add([&](const std::string& text) { logged.push_back(text); });
  LogCapture log;
  // Without an exception to pass on, the service reports a general one with the text "problem".
  // The context goes out first, as its own breadcrumb.
  diagnostics.Report(std::nullopt, "saving");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Diagnostics sink First could not record: sink broke"));
  EXPECT_EQ(g_Second->lines, (std::vector<std::string>{"log while: saving", "exception problem"}));
  EXPECT_EQ(logged, (std::vector<std::string>{"while: saving",
                                              "exception Morrowick::GameServices::ReportedProblem: problem"}));
  // A null exception is ignored, so listeners hear nothing new.
  diagnostics.RecordException(nullptr);
  EXPECT_EQ(logged.size(), 2u);
}
