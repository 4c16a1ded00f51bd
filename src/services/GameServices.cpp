/*
 * Starts the services in a fixed order and ties them together through events. Initialize settles
 * the configuration and the mode, then Wire starts consent first, because the others take its
 * privacy state, and lets ads start only once consent is resolved. Each attempt takes a new
 * s_Generation; listeners and delayed steps keep their own number and do nothing once it is out of
 * date. ResetStatics also moves the number on before it replaces the services.
 */
#include "services/GameServices.h"

#include <exception>

#include "engine/core/App.h"
#include "services/ConsentDialog.h"
#include "services/ServicesLog.h"
#include "services/ServicesRunner.h"
#include "services/ServicesText.h"
#include "services/StudioSplash.h"
#include "services/TestOverlay.h"

namespace Morrowick::GameServices {

namespace {
bool InEditor() { return false; }  // this engine has no editor
bool DevelopmentBuild() {
  Engine::App* app = Engine::App::Current();
  return app && app->IsDevelopmentBuild();
}
const std::vector<std::string>& CommandLine() {
  // The result is a reference, so the empty list must outlive the call.
  static const std::vector<std::string> none;
  Engine::App* app = Engine::App::Current();
  return app ? app->CommandLine() : none;
}
}  // namespace

// Makes all four at once and destroys the ones held before, so a reference from Consent(), Ads()
// and the like must not be kept across ResetStatics.
void GameServices::MakeServices() {
  s_Consent = std::make_unique<ConsentService>();
  s_Ads = std::make_unique<AdsService>();
  s_Analytics = std::make_unique<AnalyticsService>();
  s_Diagnostics = std::make_unique<DiagnosticsService>();
}

// Made on first use, so listeners can be added before Initialize runs.
ConsentService& GameServices::Consent() {
  if (!s_Consent) MakeServices();
  return *s_Consent;
}

AdsService& GameServices::Ads() {
  if (!s_Ads) MakeServices();
  return *s_Ads;
}

AnalyticsService& GameServices::Analytics() {
  if (!s_Analytics) MakeServices();
  return *s_Analytics;
}

DiagnosticsService& GameServices::Diagnostics() {
  if (!s_Diagnostics) MakeServices();
  return *s_Diagnostics;
}

std::optional<bool> GameServices::SimulatedAutoAnswer() { return TestOverlay::AutoAnswer; }

ServicesEvent<>& GameServices::Initialized() {
  static ServicesEvent<> event;
  return event;
}

void GameServices::ResetStatics() {
  // Comes first, so steps still waiting from the earlier start find themselves out of date.
  ++s_Generation;
  s_Config.reset();
  s_IsInitialized = false;
  s_IsTestMode = false;
  TestOverlay::AutoAnswer.reset();
  // Must come before MakeServices, which destroys the analytics service that diagnostics still has
  // to detach from.
  if (s_Diagnostics) s_Diagnostics->Shutdown();
  ConsentDialog::Close();
  MakeServices();
  Initialized().Clear();
}

void GameServices::AutoInitialize() {
  // An unreadable resource is logged as an error and a missing one as information; one with
  // autoInitialize off is left quietly for a later call to Initialize.
  std::optional<GameServicesConfig> config;
  try {
    config = GameServicesConfig::Load();
  } catch (const std::exception& e) {
    ServicesLog::Error(std::string("Could not read game_services: ") + e.what() + "; services stay idle.");
    return;
  }
  if (!config) {
    ServicesLog::Info("No game_services.json in Resources; services stay idle.");
    return;
  }
  if (config->autoInitialize) Initialize(std::move(config));
}

void GameServices::Initialize(std::optional<GameServicesConfig> config) {
  // Once started, a further call does nothing and its configuration is ignored.
  if (s_IsInitialized) return;
  if (!config) {
    try {
      config = GameServicesConfig::Load();
    } catch (const std::exception& e) {
      ServicesLog::Error(std::string("Could not read game_services: ") + e.what() + "; services stay idle.");
      return;
    }
  }
  if (!config) config = GameServicesConfig{};
  const int generation = ++s_Generation;
  try {
    s_Config = config;
    s_IsTestMode = ResolveTestMode(config->Mode(), InEditor(), DevelopmentBuild(), CommandLine());
    std::string simAuto = CommandLineArg("-vq-sim-auto");
    TestOverlay::AutoAnswer.reset();
    // Outside test mode the argument has no effect, so live prompts are not answered by it.
    if (s_IsTestMode && !simAuto.empty()) TestOverlay::AutoAnswer = simAuto != "cancel";
    ServicesLog::Verbose = s_IsTestMode || config->analytics.logToConsole;
    ServicesLog::Always(std::string("v") + Version + " " + (s_IsTestMode ? "TEST" : "LIVE") + " mode · audience " +
                        AudienceName(config->AudienceKind()));
    Wire(*config, generation);
  } catch (const std::exception& e) {
    ++s_Generation;  // drops delayed steps of this attempt
    s_IsInitialized = false;
    ServicesLog::Error(std::string("Services failed to start: ") + e.what());
    return;
  }
  // Set only after Wire has returned, so a failed attempt can be repeated, and before the event,
  // so its listeners already see IsInitialized() as true.
  s_IsInitialized = true;
  Initialized().Raise();
}

void GameServices::Wire(const GameServicesConfig& config, int generation) {
  // The runner exists from here on, so posted and delayed work always drains.
  ServicesRunner::Instance();
  ConsentService& consent = Consent();
  consent.Initialize(config);
  Analytics().Initialize(config, s_IsTestMode, consent.State());
  // Comes after analytics, whose Logged event it listens to when breadcrumbs are on.
  Diagnostics().Initialize(config, s_IsTestMode, consent.State(), &Analytics());
  Ads().Bind(config, s_IsTestMode);
  // A failed attempt can leave its listeners on the same consent service; this test keeps them
  // silent when a later attempt adds its own.
  auto live = [generation] { return generation == s_Generation; };
  // Each service gets the new state even when another one fails on it.
  consent.Changed.Add([live](const PrivacyState& privacy) {
    if (!live()) return;
    ServicesRunner::Invoke([&] { Analytics().ApplyPrivacy(privacy); });
    ServicesRunner::Invoke([&] { Diagnostics().ApplyPrivacy(privacy); });
    ServicesRunner::Invoke([&] { Ads().ApplyPrivacy(privacy); });
  });
  // Ads start at once when consent is already settled, and otherwise from the Resolved listener
  // below.
  if (consent.IsResolved()) Ads().Start(consent.State());
  consent.Resolved.Add([live] {
    if (live()) Ads().Start(Consent().State());
  });
  if (config.consent.automaticPrompt) SchedulePrompts(config, generation);
  // This event does not belong to the replaced services, so a listener can outlast a reset and has
  // to test live() itself.
  ServicesRunner::Paused().Add([live](bool paused) {
    if (live() && !paused) Ads().OnSessionResumed();
  });
}

void GameServices::SchedulePrompts(const GameServicesConfig&, int generation) {
  ConsentService& consent = Consent();
  auto live = [generation] { return generation == s_Generation; };
  // The prompts wait for the end of the studio splash.
  if (consent.NeedsAgeAnswer()) {
    // The age question comes first, and consent is asked for only from its callback. Each step
    // tests live() again, because a reset can happen during the delay, the splash or the question,
    // and fetches Consent() anew instead of holding a reference.
    ServicesRunner::Delay(0.25, [live] {
      StudioSplash::WhenFinished([live] {
        if (!live()) return;
        Consent().RequestAge([live] {
          if (live()) Consent().RequestIfNeeded();
        });
      });
    });
  } else if (!consent.IsResolved()) {
    // With no age answer needed, consent is asked for directly; when it is resolved as well,
    // nothing is scheduled.
    ServicesRunner::Delay(0.25, [live] {
      StudioSplash::WhenFinished([live] {
        if (live()) Consent().RequestIfNeeded();
      });
    });
  }
}

std::string GameServices::CommandLineArg(std::string_view name) {
  try {
    return CommandLineArg(name, CommandLine());
  } catch (const std::exception&) {
    return {};
  }
}

// The name must match exactly, but the value is lower-cased, so "-vq-services LIVE" reads as
// "live". Whatever follows counts as the value, even another flag.
std::string GameServices::CommandLineArg(std::string_view name, const std::vector<std::string>& commandLine) {
  for (size_t i = 0; i < commandLine.size(); ++i)
    if (commandLine[i] == name) return i + 1 < commandLine.size() ? ServicesText::Lower(commandLine[i + 1]) : "";
  return {};
}

bool GameServices::ResolveTestMode(ServicesMode mode, bool isEditor, bool isDevelopmentBuild,
                                   const std::vector<std::string>& commandLine) {
  if (isEditor) return true;
  // The flag counts only in development builds, where it beats the configured mode: "live" wins
  // over ServicesMode::Test. A release build is in test mode only when the configuration says
  // Test.
  std::string flag = CommandLineArg("-vq-services", commandLine);
  if (isDevelopmentBuild && flag == "test") return true;
  if (isDevelopmentBuild && flag == "live") return false;
  if (mode == ServicesMode::Test) return true;
  // Reached when the mode is not Test: a development build still tests unless the mode is Live,
  // and a release build runs live.
  return isDevelopmentBuild && mode != ServicesMode::Live;
}

}  // namespace Morrowick::GameServices
