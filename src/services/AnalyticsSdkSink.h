#pragma once
#include <memory>

#include "services/IAnalyticsSink.h"
#include "services/SdkBridge.h"
#include "services/SdkCallQueue.h"

namespace Morrowick::GameServices {

// Hands analytics to the phone's analytics SDK once its readiness check passed; calls made
// before that wait in a queue. Events, user properties and impressions reach the SDK only
// while the player's privacy state allows analytics.
class AnalyticsSdkSink : public IAnalyticsSink {
 public:
  static constexpr const char* ProductName = "Nimbus Analytics";
  // Names the SDK gives the parts of its standard ad-impression event.
  static constexpr const char* ImpressionEvent = "ad_impression";
  static constexpr const char* MediationPlatform = "Ads Mediation";

  static void Register();
  static std::unique_ptr<IAnalyticsSink> Create();

  std::string Name() const override { return ProductName; }
  void Initialize(const GameServicesConfig& config, bool testMode, const PrivacyState& privacy) override;
  void ApplyPrivacy(const PrivacyState& privacy) override;
  void Log(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
  void SetUserProperty(const std::string& name, const std::optional<std::string>& value) override;
  void LogAdImpression(const AdImpression& impression) override;

  bool Ready() const { return m_Calls.IsReady(); }
  bool Failed() const { return m_Calls.IsFailed(); }
  size_t Queued() const { return m_Calls.Queued(); }

 private:
  void Apply();
  // Runs the call once ready, and only while analytics is allowed at that moment.
  void RunAllowed(std::function<void(AnalyticsSdk&)> call);

  std::shared_ptr<AnalyticsSdk> m_Sdk;
  SdkCallQueue m_Calls;
  PrivacyState m_Privacy;
  std::shared_ptr<const int> m_Life = std::make_shared<const int>(0);
};

}  // namespace Morrowick::GameServices
