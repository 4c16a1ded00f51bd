#pragma once
#include <memory>

#include "services/IAdsProvider.h"
#include "services/ServicesEvent.h"

namespace Morrowick::GameServices {

// The test-mode ads back end: every ad is a test overlay that offers its outcomes as buttons,
// and an ad that ran reports a fake paid impression. Ready as soon as it is started.
class SimulatedAdsProvider : public IAdsProvider, public IAdsShowCancel {
 public:
  static constexpr const char* Network = "Simulated";

  std::string Name() const override { return Network; }
  bool IsSimulated() const override { return true; }
  bool IsRewardedReady() const override { return m_Ready; }
  bool IsInterstitialReady() const override { return m_Ready; }
  int AddImpression(std::function<void(const AdImpression&)> listener) override { return m_Impression->Add(listener); }
  void RemoveImpression(int id) override { m_Impression->Remove(id); }
  int AddAvailabilityChanged(std::function<void()> listener) override { return m_Availability.Add(listener); }
  void RemoveAvailabilityChanged(int id) override { m_Availability.Remove(id); }
  void Initialize(const GameServicesConfig& config, bool testMode, const PrivacyState& privacy,
                  std::function<void(bool)> done) override;
  void ApplyPrivacy(const PrivacyState&) override {}
  void ShowRewarded(const std::string& placement, std::function<void(AdResult)> done) override;
  void ShowInterstitial(const std::string& placement, std::function<void(AdResult)> done) override;
  void OpenTestTools() override;
  // Closes the card of the ad on screen; its `done` is not called.
  void CancelShow() override;

  static AdImpression Fake(const std::string& format, const std::string& placement);

 private:
  using ImpressionEvent = ServicesEvent<const AdImpression&>;
  // The open overlays hold the event, so an answer after the provider went is still safe.
  static void Report(const ImpressionEvent& event, const std::string& format, const std::string& placement);

  std::shared_ptr<ImpressionEvent> m_Impression = std::make_shared<ImpressionEvent>();
  ServicesEvent<> m_Availability;
  bool m_Ready = false;
  std::function<void()> m_Close;  // closes the card on screen
};

}  // namespace Morrowick::GameServices
