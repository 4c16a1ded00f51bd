#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/IAdsProvider.h"
#include "services/IAnalyticsSink.h"
#include "services/IDiagnosticsSink.h"

namespace Morrowick::GameServices {

// Where back ends join the services: each registers a factory at start-up and the services ask
// for new instances when they initialise. Factories are plain functions, so registering the
// same one twice is recognised. Exceptions from a factory pass to the caller.
class GameServicesProviders {
 public:
  using AdsFactory = std::unique_ptr<IAdsProvider> (*)();
  using AnalyticsSinkFactory = std::unique_ptr<IAnalyticsSink> (*)();
  using DiagnosticsSinkFactory = std::unique_ptr<IDiagnosticsSink> (*)();

  // Under the mediation key.
  static void RegisterAds(AdsFactory factory);
  // An empty key means the mediation key; keys compare without regard to case; a later
  // registration under a key replaces the earlier one and becomes the last registered.
  static void RegisterAds(std::string_view provider, AdsFactory factory);
  static bool HasAdsProvider(std::string_view name);
  static bool HasLiveAds();
  // From the factory registered last; null when none.
  static std::unique_ptr<IAdsProvider> CreateAds();
  static std::unique_ptr<IAdsProvider> CreateAds(std::string_view provider);

  static void RegisterAnalyticsSink(AnalyticsSinkFactory factory);
  static void RegisterDiagnosticsSink(DiagnosticsSinkFactory factory);
  // New instances of every registered sink in registration order; factories returning null are
  // skipped.
  static std::vector<std::unique_ptr<IAnalyticsSink>> CreateSinks();
  static std::vector<std::unique_ptr<IDiagnosticsSink>> CreateDiagnosticsSinks();

  static std::vector<DiagnosticsSinkFactory> SnapshotDiagnosticsSinks();
  static void RestoreDiagnosticsSinks(const std::vector<DiagnosticsSinkFactory>& factories);

  // Empties every registration (tests; nothing in the game clears the registry).
  static void ClearForTests();

 private:
  struct Registry {
    AdsFactory ads = nullptr;
    std::map<std::string, AdsFactory> adsByName;
    std::vector<AnalyticsSinkFactory> sinks;
    std::vector<DiagnosticsSinkFactory> diagnosticsSinks;
  };
  static Registry& Get();
  static std::string Key(std::string_view provider);
};

}  // namespace Morrowick::GameServices
