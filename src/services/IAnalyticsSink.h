#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "services/AdImpression.h"
#include "services/GameServicesConfig.h"
#include "services/PrivacyState.h"

namespace Morrowick::GameServices {

// A cleaned analytics value: a whole number, a float or a text of at most 100 characters.
using AnalyticsValue = std::variant<int64_t, double, std::string>;
struct AnalyticsParameter {
  std::string name;
  AnalyticsValue value;
};

// An analytics back end. Made by a factory registered in GameServicesProviders.
class IAnalyticsSink {
 public:
  virtual ~IAnalyticsSink() = default;
  virtual std::string Name() const = 0;
  // May throw, which drops the sink.
  virtual void Initialize(const GameServicesConfig& config, bool testMode, const PrivacyState& privacy) = 0;
  virtual void ApplyPrivacy(const PrivacyState& privacy) = 0;
  virtual void Log(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
  virtual void SetUserProperty(const std::string& name, const std::optional<std::string>& value) = 0;
  virtual void LogAdImpression(const AdImpression& impression) = 0;
};

}  // namespace Morrowick::GameServices
