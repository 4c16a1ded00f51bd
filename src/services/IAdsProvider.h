#pragma once
#include <functional>
#include <string>

#include "services/AdImpression.h"
#include "services/GameServicesConfig.h"
#include "services/PrivacyState.h"

namespace Morrowick::GameServices {

enum class AdResult { Rewarded = 0, Completed = 1, Skipped = 2, Failed = 3, NotReady = 4, Disabled = 5 };

// An ads back end. Made by a factory registered in GameServicesProviders.
class IAdsProvider {
 public:
  virtual ~IAdsProvider() = default;
  virtual std::string Name() const = 0;
  virtual bool IsSimulated() const = 0;
  virtual bool IsRewardedReady() const = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual int AddImpression(std::function<void(const AdImpression&)> listener) = 0;
  virtual void RemoveImpression(int id) = 0;
  virtual int AddAvailabilityChanged(std::function<void()> listener) = 0;
  virtual void RemoveAvailabilityChanged(int id) = 0;
  // `done` runs once with success.
  virtual void Initialize(const GameServicesConfig& config, bool testMode, const PrivacyState& privacy,
                          std::function<void(bool)> done) = 0;
  virtual void ApplyPrivacy(const PrivacyState& privacy) = 0;
  // `done` runs exactly once.
  virtual void ShowRewarded(const std::string& placement, std::function<void(AdResult)> done) = 0;
  virtual void ShowInterstitial(const std::string& placement, std::function<void(AdResult)> done) = 0;
  virtual void OpenTestTools() = 0;
};

// Back ends that can take down an ad still on screen, unanswered (the service gave up on it).
class IAdsShowCancel {
 public:
  virtual ~IAdsShowCancel() = default;
  virtual void CancelShow() = 0;
};

// Back ends with a privacy-options form of their own.
class IAdsPrivacyOptions {
 public:
  virtual ~IAdsPrivacyOptions() = default;
  virtual bool PrivacyOptionsRequired() const = 0;
  virtual void ShowPrivacyOptions(std::function<void()> done) = 0;
};

}  // namespace Morrowick::GameServices
