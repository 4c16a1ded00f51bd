/*
 * Passes events, user properties and ad revenue to the analytics SDK on a phone. Initialize asks
 * the SDK whether it is ready, and m_Calls holds the calls until the answer comes. Consent is read
 * from m_Privacy when a call runs, not when it is made.
 */
#include "services/AnalyticsSdkSink.h"

#include "engine/core/App.h"
#include "services/GameServicesProviders.h"
#include "services/ServicesLog.h"

namespace Morrowick::GameServices {

namespace {
bool OnPhone() {
  Engine::App* app = Engine::App::Current();
  return app && app->IsPhone();
}
}  // namespace

void AnalyticsSdkSink::Register() { GameServicesProviders::RegisterAnalyticsSink(&AnalyticsSdkSink::Create); }

std::unique_ptr<IAnalyticsSink> AnalyticsSdkSink::Create() { return std::make_unique<AnalyticsSdkSink>(); }

void AnalyticsSdkSink::Initialize(const GameServicesConfig& config, bool, const PrivacyState& privacy) {
  m_Privacy = privacy;
  m_Sdk = SdkBridge::Analytics;
  // In these cases the sink fails at once, and the SDK is not even asked whether it is ready.
  if (!OnPhone() || !m_Sdk || (privacy.ChildDirected && !config.analytics.allowWhenChildDirected)) {
    m_Calls.Fail();
    return;
  }
  std::weak_ptr<const int> life = m_Life;
  m_Sdk->CheckReadiness([this, life](const SdkReadiness& result) {
    if (!life.expired()) m_Calls.Answer(result, ProductName, [this] { Apply(); });
  });
}

void AnalyticsSdkSink::Apply() {
  const bool analytics = m_Privacy.AnalyticsAllowed();
  const bool ads = m_Privacy.PersonalisedAdsAllowed();
  m_Sdk->SetConsent(analytics, ads, ads, ads);
  m_Sdk->SetUserProperty("allow_personalized_ads", ads ? "true" : "false");
  // Collection comes last: when it is switched on, the new consent is already in place.
  m_Sdk->SetCollectionEnabled(analytics);
}

void AnalyticsSdkSink::ApplyPrivacy(const PrivacyState& privacy) {
  // Stored at once even if Apply has to wait, because waiting calls read it when they run.
  m_Privacy = privacy;
  m_Calls.Run([this] { Apply(); });
}

void AnalyticsSdkSink::RunAllowed(std::function<void(AnalyticsSdk&)> call) {
  m_Calls.Run([this, call = std::move(call)] {
    // An event logged with consent is dropped if consent has been withdrawn by the time it runs.
    if (m_Privacy.AnalyticsAllowed()) call(*m_Sdk);
  });
}

void AnalyticsSdkSink::Log(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  if (m_Calls.IsFailed()) return;
  RunAllowed([name, parameters](AnalyticsSdk& sdk) { sdk.LogEvent(name, parameters); });
}

void AnalyticsSdkSink::SetUserProperty(const std::string& name, const std::optional<std::string>& value) {
  // A missing value is sent as empty text.
  RunAllowed([name, value](AnalyticsSdk& sdk) { sdk.SetUserProperty(name, value.value_or("")); });
}

void AnalyticsSdkSink::LogAdImpression(const AdImpression& impression) {
  // Keeps made-up revenue from simulated ads out of the figures.
  if (impression.Network == "Simulated") return;
  std::vector<AnalyticsParameter> p = {
      {"ad_platform", impression.Platform.empty() ? std::string(MediationPlatform) : impression.Platform},
      {"ad_source", impression.Network},
      {"ad_format", impression.Format},
      {"ad_unit_name", impression.AdUnit},
      {"value", impression.Currency.empty() ? impression.RevenueUsd : impression.Revenue},
      {"currency", impression.Currency.empty() ? std::string("USD") : impression.Currency},
  };
  RunAllowed([p](AnalyticsSdk& sdk) { sdk.LogEvent(ImpressionEvent, p); });
}

}  // namespace Morrowick::GameServices
