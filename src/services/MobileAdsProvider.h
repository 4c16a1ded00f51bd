#pragma once
#include <memory>
#include <optional>

#include "services/IAdsProvider.h"
#include "services/MobileAdsSdk.h"
#include "services/ServicesEvent.h"

namespace Morrowick::GameServices {

// The ads back end of the phone's mobile ads SDK: runs the consent SDK's flow, starts the SDK,
// keeps one rewarded and one interstitial ad loaded (retrying failed loads with a growing
// delay), shows them and reports paid impressions. SDK callbacks are handled on the main
// thread through the services runner. It runs on phones only.
class MobileAdsProvider : public IAdsProvider, public IAdsPrivacyOptions {
 public:
  static constexpr const char* SdkName = "Mobile Ads SDK";
  static constexpr const char* ConsentSdkName = "Consent SDK";
  static constexpr const char* TestUnitsLabel = "(SDK test units)";
  static constexpr const char* TestRewardedUnit = "test/rewarded";
  static constexpr const char* TestInterstitialUnit = "test/interstitial";
  static constexpr double LateRewardSeconds = 0.6;

  static void Register();
  static std::unique_ptr<IAdsProvider> Create();
  // A phone with the SDK bindings installed.
  static bool Supported();
  // The wait before the next load after `failures` failed loads in a row (2, 4, ... 64 s).
  static double RetryDelay(int failures);

  MobileAdsProvider();
  ~MobileAdsProvider() override;

  std::string Name() const override { return SdkName; }
  bool IsSimulated() const override { return false; }
  bool IsRewardedReady() const override { return m_Rewarded.ad && m_Rewarded.ad->CanShow(); }
  bool IsInterstitialReady() const override { return m_Interstitial.ad && m_Interstitial.ad->CanShow(); }
  int AddImpression(std::function<void(const AdImpression&)> listener) override { return m_Impression.Add(listener); }
  void RemoveImpression(int id) override { m_Impression.Remove(id); }
  int AddAvailabilityChanged(std::function<void()> listener) override { return m_Availability.Add(listener); }
  void RemoveAvailabilityChanged(int id) override { m_Availability.Remove(id); }
  void Initialize(const GameServicesConfig& config, bool testMode, const PrivacyState& privacy,
                  std::function<void(bool)> done) override;
  void ApplyPrivacy(const PrivacyState& privacy) override;
  void ShowRewarded(const std::string& placement, std::function<void(AdResult)> done) override;
  void ShowInterstitial(const std::string& placement, std::function<void(AdResult)> done) override;
  void OpenTestTools() override;

  bool PrivacyOptionsRequired() const override;
  void ShowPrivacyOptions(std::function<void()> done) override;

  // The request the next load sends.
  MobileAdRequest NewRequest() const;
  int RetryCount(bool rewarded) const { return rewarded ? m_Rewarded.retry : m_Interstitial.retry; }
  bool SdkStarted() const { return m_SdkStarted; }

 private:
  struct Slot {
    explicit Slot(const char* f) : format(f) {}
    const char* format;  // "rewarded" or "interstitial"
    std::string unit;
    std::shared_ptr<MobileAd> ad;
    bool loading = false;
    int retry = 0;
    std::function<void(AdResult)> done;
  };

  // Runs the handler on the main thread through the runner, while this provider lives.
  template <class... Args, class F>
  std::function<void(Args...)> Posted(F handler);
  // Supported, with the bindings taken from the bridge.
  bool Bridged();
  void Complete(bool ok);
  void StartSdk();
  void Load(Slot& slot);
  void Loaded(Slot& slot, std::shared_ptr<MobileAd> ad, const std::string& error);
  void Retry(Slot& slot);
  void Show(Slot& slot, const std::string& placement, std::function<void(AdResult)> done,
            std::function<void()> reward);
  void Finish(Slot& slot, AdResult result, const std::string& error);
  void OnPaid(const Slot& slot, const MobileAdValue& value);

  ServicesEvent<const AdImpression&> m_Impression;
  ServicesEvent<> m_Availability;
  std::optional<GameServicesConfig> m_Config;
  PrivacyState m_Privacy;
  bool m_Test = false;
  bool m_ServicesTest = false;
  bool m_SdkStarted = false;
  bool m_Starting = false;
  Slot m_Rewarded{"rewarded"};
  Slot m_Interstitial{"interstitial"};
  bool m_RewardEarned = false;
  std::function<void(bool)> m_InitDone;
  std::string m_LastPlacement;
  std::shared_ptr<MobileAdsSdk> m_Sdk;
  std::shared_ptr<ConsentSdk> m_Consent;
  std::shared_ptr<const int> m_Life = std::make_shared<const int>(0);
};

}  // namespace Morrowick::GameServices
