#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/AdsService.h"
#include "services/AnalyticsService.h"
#include "services/ConsentService.h"
#include "services/DiagnosticsService.h"
#include "services/GameServicesConfig.h"
#include "services/ServicesEvent.h"

namespace Morrowick::GameServices {

// The static host of the services: holds the configuration, resolves test or live mode and
// wires the services together once. Game code reaches the services only through it. Nothing
// here throws into the game: a start that fails is logged and can be retried.
class GameServices {
 public:
  static constexpr const char* Version = "1.0.0";

  static const std::optional<GameServicesConfig>& Config() { return s_Config; }
  static bool IsInitialized() { return s_IsInitialized; }
  static bool IsTestMode() { return s_IsTestMode; }
  static ConsentService& Consent();
  static AdsService& Ads();
  static AnalyticsService& Analytics();
  static DiagnosticsService& Diagnostics();
  // Raised at the end of a successful Initialize.
  static ServicesEvent<>& Initialized();
  // "-vq-sim-auto" in test mode: false for "cancel", true for any other word; none otherwise.
  static std::optional<bool> SimulatedAutoAnswer();

  // Registration stage: back to uninitialised with fresh services (the registry is kept).
  static void ResetStatics();
  static void ResetForTests() { ResetStatics(); }
  // Before the first scene: loads the resource and initialises when it asks for it.
  static void AutoInitialize();
  // Without a configuration, loads the resource or uses the defaults.
  static void Initialize(std::optional<GameServicesConfig> config = std::nullopt);

  // The argument after the first one equal to `name`, lower-cased; empty when absent or last.
  static std::string CommandLineArg(std::string_view name);
  static std::string CommandLineArg(std::string_view name, const std::vector<std::string>& commandLine);
  static bool ResolveTestMode(ServicesMode mode, bool isEditor, bool isDevelopmentBuild,
                              const std::vector<std::string>& commandLine);

 private:
  static void Wire(const GameServicesConfig& config, int generation);
  static void SchedulePrompts(const GameServicesConfig& config, int generation);

  static inline std::optional<GameServicesConfig> s_Config;
  static inline bool s_IsInitialized = false;
  static inline bool s_IsTestMode = false;
  static inline int s_Generation = 0;  // one per start attempt; stale delayed steps stop
  static void MakeServices();

  static inline std::unique_ptr<ConsentService> s_Consent;
  static inline std::unique_ptr<AdsService> s_Ads;
  static inline std::unique_ptr<AnalyticsService> s_Analytics;
  static inline std::unique_ptr<DiagnosticsService> s_Diagnostics;
};

}  // namespace Morrowick::GameServices
