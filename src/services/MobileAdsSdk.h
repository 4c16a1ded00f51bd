#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Morrowick::GameServices {

// The phone's mobile ads SDK and its consent SDK, as the mobile ads provider uses them. Their
// callbacks may arrive on any thread.
struct MobileAdRequest {
  std::map<std::string, std::string> extras;
};

struct MobileAdsRequestConfiguration {
  bool ageRestricted = false;
  std::optional<bool> underAgeOfConsent;  // unspecified when empty
  std::optional<std::string> maxContentRating;
};

struct MobileAdValue {
  int64_t micros = 0;
  std::string currency;
  std::string precision;  // the SDK's precision name
};

// One loaded ad.
class MobileAd {
 public:
  virtual ~MobileAd() = default;
  virtual bool CanShow() const = 0;
  // `reward` is called when a rewarded ad earns its reward.
  virtual void Show(std::function<void()> reward) = 0;
  virtual void OnPaid(std::function<void(const MobileAdValue&)> handler) = 0;
  virtual void OnClosed(std::function<void()> handler) = 0;
  virtual void OnShowFailed(std::function<void(const std::string& error)> handler) = 0;
  // The ad source that filled the ad; may throw.
  virtual std::string AdSourceName() const = 0;
  virtual void Destroy() = 0;
};

class MobileAdsSdk {
 public:
  using Loaded = std::function<void(std::shared_ptr<MobileAd> ad, const std::string& error)>;
  virtual ~MobileAdsSdk() = default;
  virtual void RaiseEventsOnMainThread(bool on) = 0;
  virtual void SetRequestConfiguration(const MobileAdsRequestConfiguration& configuration) = 0;
  virtual void Initialize(std::function<void()> done) = 0;
  virtual void LoadRewarded(const std::string& unit, const MobileAdRequest& request, Loaded done) = 0;
  virtual void LoadInterstitial(const std::string& unit, const MobileAdRequest& request, Loaded done) = 0;
  // `closed` gets the error text, empty when none.
  virtual void OpenAdInspector(std::function<void(const std::string& error)> closed) = 0;
};

class ConsentSdk {
 public:
  using Done = std::function<void(const std::string& error)>;  // empty error: success
  virtual ~ConsentSdk() = default;
  virtual void UpdateConsentInfo(bool underAgeOfConsent, Done done) = 0;
  virtual void LoadAndShowFormIfRequired(Done dismissed) = 0;
  virtual bool CanRequestAds() const = 0;
  virtual bool PrivacyOptionsRequired() const = 0;
  virtual void ShowPrivacyOptionsForm(Done dismissed) = 0;
};

// Installed by a phone build; empty elsewhere.
struct MobileAdsBridge {
  static inline std::shared_ptr<MobileAdsSdk> Ads;
  static inline std::shared_ptr<ConsentSdk> Consent;
};

}  // namespace Morrowick::GameServices
