#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/AdPacing.h"
#include "services/GameServicesConfig.h"
#include "services/IAdsProvider.h"
#include "services/PrivacyState.h"
#include "services/ServicesEvent.h"

namespace Morrowick::GameServices {

// The one door to adverts: binds the ads back end the configuration and mode call for, starts
// it once consent is resolved, shows rewarded ads (with the daily cap) and paced interstitials,
// and reports every show as "ad_show". Every callback given to it runs exactly once, on the
// main thread, also when nothing was shown; nothing it does throws into the game.
class AdsService {
 public:
  // A back end that has not answered a show by then counts as failed, so the world never
  // stays paused behind a lost ad.
  static constexpr double ShowTimeoutSeconds = 180;
  static constexpr const char* MobileAdsSdkName = "Mobile Ads SDK";

  AdsService() = default;
  ~AdsService();
  AdsService(const AdsService&) = delete;
  AdsService& operator=(const AdsService&) = delete;

  bool Enabled() const;
  bool ChildAdsAllowed() const;
  bool PrivacyOptionsRequired() const;
  bool IsSimulated() const { return m_Provider && m_Provider->IsSimulated(); }
  std::string ProviderName() const;
  bool IsShowing() const { return m_Showing; }
  bool IsStarted() const { return m_Started; }
  bool AdsRemoved() const { return m_RemovedManually; }
  int32_t RewardedLeftToday() const;
  AdPacing& Pacing() const;

  bool RewardedReady(const std::string& placement = {}) const;
  bool InterstitialReady() const;
  bool InterstitialDue(const std::string& placement = {}) const;

  void SetAdsRemoved(bool removed);
  void Bind(const GameServicesConfig& config, bool testMode);
  void Start(const PrivacyState& privacy);
  void ApplyPrivacy(const PrivacyState& privacy);
  void OnSessionResumed();

  void ShowRewarded(const std::string& placement, std::function<void(bool)> rewarded);
  void ShowRewardedWithResult(const std::string& placement, std::function<void(AdResult)> done);
  void ShowInterstitial(const std::string& placement, std::function<void()> done);
  bool ShowInterstitialIfDue(const std::string& placement, std::function<void()> done);
  void RecordRunFinished();
  void ShowPrivacyOptions(std::function<void()> done);
  void OpenTestTools();

  ServicesEvent<bool> Showing;
  ServicesEvent<const AdImpression&> Impression;
  ServicesEvent<> Changed;

 private:
  using Answer = std::function<void(AdResult)>;
  void OpenBracket();
  void CloseBracket();
  // Asks the back end, guarding its answer: taken once, and Failed when the back end throws or
  // stays silent past the time-out.
  void RunShow(bool rewarded, const std::string& placement, Answer onResult);
  // "ad_show", then the caller's callback; neither can stop the other.
  void Report(const char* format, const std::string& placement, AdResult result) const;
  void OnImpression(const AdImpression& impression);
  void Unsubscribe();

  std::unique_ptr<IAdsProvider> m_Provider;
  int m_ImpressionListener = 0;
  int m_AvailabilityListener = 0;
  std::optional<GameServicesConfig> m_Config;
  bool m_TestMode = false;
  bool m_Started = false;
  bool m_Showing = false;
  bool m_RemovedManually = false;
  mutable std::optional<AdPacing> m_Pacing;
  std::shared_ptr<const int> m_Life = std::make_shared<const int>(0);
};

}  // namespace Morrowick::GameServices
