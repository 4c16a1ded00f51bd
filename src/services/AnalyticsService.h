#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/AdImpression.h"
#include "services/AnalyticsArg.h"
#include "services/GameServicesConfig.h"
#include "services/IAnalyticsSink.h"
#include "services/PrivacyState.h"
#include "services/ServicesEvent.h"

namespace Morrowick::GameServices {

// The one entry for analytics events and user properties: cleans names and values to the back
// ends' limits, echoes events in test mode and hands them to every started sink. Exceptions of a
// sink leave the call; callers wrap their calls (see GameServices::Safely).
class AnalyticsService {
 public:
  static constexpr size_t MaxNameLength = 40;
  static constexpr size_t MaxParameters = 25;
  static constexpr size_t MaxStringValueLength = 100;
  static constexpr size_t MaxUserPropertyName = 24;
  static constexpr size_t MaxUserPropertyValue = 36;
  // Prefixes the analytics SDK keeps for its own events.
  static constexpr std::string_view ReservedPrefixes[3] = {"ga_", "nimbus_", "skyline_"};

  void Initialize(const GameServicesConfig& config, bool testMode, const PrivacyState& privacy);
  bool Enabled() const { return m_Config && m_Config->analytics.enabled; }
  std::vector<std::string> SinkNames() const;

  void Event(std::string_view name, const std::vector<AnalyticsArgument>& parameters = {});
  void SetUserProperty(std::string_view name, const std::optional<std::string>& value);
  void ApplyPrivacy(const PrivacyState& privacy);
  void AdImpression(const struct AdImpression& impression);

  // Typed standard events.
  void LevelStart(const std::string& level);
  void LevelEnd(const std::string& level, bool success, int64_t score = -1);
  void LevelUp(int32_t level, const std::string& character);
  void PostScore(int64_t score, int32_t level);
  void Earn(const std::string& currency, int64_t amount, const std::string& source);
  void Spend(const std::string& currency, int64_t amount, const std::string& item);
  void TutorialBegin();
  void TutorialComplete();
  void Unlock(const std::string& achievementId);
  void Screen(const std::string& screenName);
  void SelectContent(const std::string& contentType, const std::string& itemId);

  // Raised with each sent event's cleaned name and parameters.
  ServicesEvent<const std::string&, const std::vector<AnalyticsParameter>&> Logged;

  // None when the name is invalid.
  static std::optional<std::string> CleanName(std::string_view name);
  // None when the value is missing.
  static std::optional<AnalyticsValue> CleanValue(const AnalyticsArg& value);
  static std::string Trim(std::string_view text);
  static std::string ValueText(const AnalyticsValue& value);
  static std::string Describe(const std::string& name, const std::vector<AnalyticsParameter>& parameters,
                              size_t maxParameters = MaxParameters);
  // For tests: a sink added as if the registry had made it.
  void AddSinkForTests(std::unique_ptr<IAnalyticsSink> sink) { m_Sinks.push_back(std::move(sink)); }

 private:
  std::optional<GameServicesConfig> m_Config;
  std::vector<std::unique_ptr<IAnalyticsSink>> m_Sinks;
  bool m_Console = false;
};

}  // namespace Morrowick::GameServices
