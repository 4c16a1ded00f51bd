#include "services/GameServices.h"

#include <exception>

#include "engine/core/App.h"
#include "services/ConsentDialog.h"
#include "services/ServicesLog.h"
#include "services/ServicesRunner.h"
#include "services/ServicesText.h"
#include "services/StudioSplash.h"

namespace Morrowick::GameServices {

namespace {
bool InEditor() { return false; }  // this engine has no editor
bool DevelopmentBuild() {
  Engine::App* app = Engine::App::Current();
  return app && app->IsDevelopmentBuild();
}
const std::vector<std::string>& CommandLine() {
  static const std::vector<std::string> none;
  Engine::App* app = Engine::App::Current();
  return app ? app->CommandLine() : none;
}
}  // namespace

ConsentService& GameServices::Consent() {
  if (!s_Consent) s_Consent = std::make_unique<ConsentService>();
  return *s_Consent;
}

ServicesEvent<>& GameServices::Initialized() {
  static ServicesEvent<> event;
  return event;
}

void GameServices::ResetStatics() {
  ++s_Generation;
  s_Config.reset();
  s_IsInitialized = false;
  s_IsTestMode = false;
  s_SimAutoAnswer.reset();
  // Shutting the diagnostics service down joins here with diagnostics.
  ConsentDialog::Close();
  s_Consent = std::make_unique<ConsentService>();
  Initialized().Clear();
}

void GameServices::AutoInitialize() {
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
    s_SimAutoAnswer.reset();
    if (s_IsTestMode && !simAuto.empty()) s_SimAutoAnswer = simAuto != "cancel";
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
  s_IsInitialized = true;
  Initialized().Raise();
}

void GameServices::Wire(const GameServicesConfig& config, int generation) {
  // The runner exists from here on, so posted and delayed work always drains.
  ServicesRunner::Instance();
  ConsentService& consent = Consent();
  consent.Initialize(config);
  // Analytics, diagnostics and the ads binding start here with the consent state, in that order,
  // once those services exist; consent changes then fan out to their ApplyPrivacy, the ads start
  // once consent is resolved, and a resume lets the ads save their pacing.
  if (config.consent.automaticPrompt) SchedulePrompts(config, generation);
}

void GameServices::SchedulePrompts(const GameServicesConfig&, int generation) {
  ConsentService& consent = Consent();
  auto live = [generation] { return generation == s_Generation; };
  // The prompts wait for the end of the studio splash.
  if (consent.NeedsAgeAnswer()) {
    ServicesRunner::Delay(0.25, [live] {
      StudioSplash::WhenFinished([live] {
        if (!live()) return;
        Consent().RequestAge([live] {
          if (live()) Consent().RequestIfNeeded();
        });
      });
    });
  } else if (!consent.IsResolved()) {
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

std::string GameServices::CommandLineArg(std::string_view name, const std::vector<std::string>& commandLine) {
  for (size_t i = 0; i < commandLine.size(); ++i)
    if (commandLine[i] == name) return i + 1 < commandLine.size() ? ServicesText::Lower(commandLine[i + 1]) : "";
  return {};
}

bool GameServices::ResolveTestMode(ServicesMode mode, bool isEditor, bool isDevelopmentBuild,
                                   const std::vector<std::string>& commandLine) {
  if (isEditor) return true;
  std::string flag = CommandLineArg("-vq-services", commandLine);
  if (isDevelopmentBuild && flag == "test") return true;
  if (isDevelopmentBuild && flag == "live") return false;
  if (mode == ServicesMode::Test) return true;
  return isDevelopmentBuild && mode != ServicesMode::Live;
}

}  // namespace Morrowick::GameServices
