/*
 * Plays ads as test overlays and turns the button pressed into an AdResult. Initialize makes both
 * formats ready at once; each show call hands TestOverlay its answer callbacks and keeps the
 * returned closer for CancelShow. An ad that ran raises its fake impression before the caller
 * hears the result.
 */
#include "services/SimulatedAdsProvider.h"

#include <utility>

#include "services/DeviceRegion.h"
#include "services/ServicesLog.h"
#include "services/TestOverlay.h"

namespace Morrowick::GameServices {

void SimulatedAdsProvider::Initialize(const GameServicesConfig&, bool, const PrivacyState&,
                                      std::function<void(bool)> done) {
  // Set before the event, so a listener that asks for readiness already gets true.
  m_Ready = true;
  m_Availability.Raise();
  if (done) done(true);
}

AdImpression SimulatedAdsProvider::Fake(const std::string& format, const std::string& placement) {
  AdImpression impression;
  impression.Format = format;
  impression.Network = Network;
  impression.Placement = placement;
  impression.AdUnit = "test-" + format;
  impression.Country = DeviceRegion::Get();
  impression.Precision = "test";
  return impression;
}

void SimulatedAdsProvider::Report(const ImpressionEvent& event, const std::string& format,
                                  const std::string& placement) {
  // With no listeners, neither the impression nor its region lookup is made.
  if (event.Count() > 0) event.Raise(Fake(format, placement));
}

void SimulatedAdsProvider::ShowRewarded(const std::string& placement, std::function<void(AdResult)> done) {
  // done may be empty, and both overlay callbacks need that check, so each takes a copy of this
  // wrapper.
  auto finish = [done](AdResult result) {
    if (done) done(result);
  };
  m_Close = TestOverlay::Show(
      "Test rewarded ad",
      "Placement \"" + placement + "\". A real ad would play here; watching it to the end earns the reward.", 0,
      "Watch to the end (reward)", "Close early (no reward)",
      [impression = m_Impression, placement, finish](bool watched) {
        // Closing early raises no impression.
        if (!watched) return finish(AdResult::Skipped);
        Report(*impression, "rewarded", placement);
        finish(AdResult::Rewarded);
      },
      "Simulate an ad error", [finish] { finish(AdResult::Failed); });
}

void SimulatedAdsProvider::ShowInterstitial(const std::string& placement, std::function<void(AdResult)> done) {
  // The answer is ignored because there is no cancel button; even an automatic answer of false
  // counts as Completed.
  m_Close = TestOverlay::Show("Test interstitial ad", "Placement \"" + placement + "\". Closes by itself in 2 seconds.", 2,
                    "Close ad", "", [impression = m_Impression, placement, done](bool) {
                      Report(*impression, "interstitial", placement);
                      if (done) done(AdResult::Completed);
                    });
}

void SimulatedAdsProvider::CancelShow() {
  // m_Close is emptied before the call, so a second cancel does nothing.
  if (std::function<void()> close = std::exchange(m_Close, nullptr)) close();
}

void SimulatedAdsProvider::OpenTestTools() {
  ServicesLog::Always(std::string("Simulated ads have no test suite; use \"testAds\": \"") +
                      std::string(AdsSettings::MediationKey) + "-demo\" on a device build for real test ads.");
}

}  // namespace Morrowick::GameServices
