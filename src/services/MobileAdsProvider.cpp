/*
 * Runs rewarded and interstitial ads through the SDK and consent objects of MobileAdsBridge, with
 * one slot per format. Initialize picks the units, applies privacy, goes through consent where
 * needed and starts the SDK, which loads both slots. A shown ad ends in Finish, which destroys it,
 * requests the next and answers the caller. SDK callbacks that touch the provider pass through
 * Posted, so they run from the services runner and are dropped once the provider is gone.
 */
#include "services/MobileAdsProvider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "services/GameServicesProviders.h"
#include "services/ServicesLog.h"
#include "services/ServicesRunner.h"
#include "services/ServicesText.h"

namespace Morrowick::GameServices {

void MobileAdsProvider::Register() {
  GameServicesProviders::RegisterAds(AdsSettings::MobileAdsKey, &MobileAdsProvider::Create);
}

std::unique_ptr<IAdsProvider> MobileAdsProvider::Create() { return std::make_unique<MobileAdsProvider>(); }

bool MobileAdsProvider::Supported() {
  Engine::App* app = Engine::App::Current();
  return app && app->IsPhone() && MobileAdsBridge::Ads && MobileAdsBridge::Consent;
}

// In seconds, doubling up to a ceiling: 0 earlier failures give 2, 1 gives 4, and 5 or more give
// 64.
double MobileAdsProvider::RetryDelay(int failures) { return std::pow(2.0, std::min(failures + 1, 6)); }

MobileAdsProvider::MobileAdsProvider() = default;

// Must return true before m_Sdk or m_Consent is used. The first objects seen are kept, so a later
// change of the bridge does not swap them in a running provider.
bool MobileAdsProvider::Bridged() {
  if (!Supported()) return false;
  if (!m_Sdk) m_Sdk = MobileAdsBridge::Ads;
  if (!m_Consent) m_Consent = MobileAdsBridge::Consent;
  return true;
}

MobileAdsProvider::~MobileAdsProvider() {
  for (Slot* slot : {&m_Rewarded, &m_Interstitial})
    if (slot->ad) slot->ad->Destroy();
}

template <class... Args, class F>
std::function<void(Args...)> MobileAdsProvider::Posted(F handler) {
  // Holds the life token weakly and tests it when the posted work runs, not when it is queued,
  // since the provider may be destroyed in between. The arguments are captured by value because a
  // string passed by reference may be gone by then.
  std::weak_ptr<const int> life = m_Life;
  return [life, handler](Args... args) {
    ServicesRunner::Post([life, handler, args...] {
      if (!life.expired()) handler(args...);
    });
  };
}

void MobileAdsProvider::Initialize(const GameServicesConfig& config, bool testMode, const PrivacyState& privacy,
                                   std::function<void(bool)> done) {
  m_Config = config;
  m_InitDone = std::move(done);
  m_ServicesTest = testMode;
  // Test units need both the services' test mode and testAds set to "mobileads-test"; with testAds
  // left at "simulated" the configured units are used.
  m_Test = testMode && ServicesText::TrimLower(config.ads.testAds) == std::string(AdsSettings::MobileAdsKey) + "-test";
  if (!Bridged()) {
    ServicesLog::Info(std::string(SdkName) + " runs on Android and iOS only; ads stay off.");
    return Complete(false);
  }
  m_Rewarded.unit = m_Test ? TestRewardedUnit : ServicesText::Trim(config.ads.rewardedAdUnit.Current());
  m_Interstitial.unit = m_Test ? TestInterstitialUnit : ServicesText::Trim(config.ads.interstitialAdUnit.Current());
  // One unit is enough to go on; Load skips the slot whose unit is blank.
  if (m_Rewarded.unit.empty() && m_Interstitial.unit.empty()) {
    ServicesLog::Warn(std::string(SdkName) + " ad unit IDs missing for this platform; ads stay off.");
    return Complete(false);
  }
  m_Sdk->RaiseEventsOnMainThread(true);
  // Comes after m_Config is set, because the content rating is read from it, and before the SDK
  // starts, so the first loads already follow the privacy state.
  ApplyPrivacy(privacy);
  ServicesLog::Info(std::string(SdkName) + " init " + (m_Test ? TestUnitsLabel : "") + " child=" +
                    (privacy.ChildDirected ? "True" : "False"));
  if (privacy.ChildDirected) return StartSdk();
  // A failed update or form is only logged and the chain goes on; StartSdk then asks the consent
  // SDK whether ads may be requested.
  m_Consent->UpdateConsentInfo(false, Posted<const std::string&>([this](const std::string& error) {
    if (!error.empty()) ServicesLog::Warn(std::string(ConsentSdkName) + " consent info update failed: " + error);
    m_Consent->LoadAndShowFormIfRequired(Posted<const std::string&>([this](const std::string& formError) {
      if (!formError.empty()) ServicesLog::Warn(std::string(ConsentSdkName) + " consent form failed: " + formError);
      StartSdk();
    }));
  }));
}

void MobileAdsProvider::Complete(bool ok) {
  // Takes the callback out before calling it, so it runs at most once and may itself start a new
  // Initialize. Later calls find it empty and do nothing.
  auto done = std::move(m_InitDone);
  m_InitDone = nullptr;
  if (done) done(ok);
}

void MobileAdsProvider::StartSdk() {
  // Also reached from ShowPrivacyOptions, so a start under way or finished must not be repeated.
  // After a refusal below neither flag is set, which leaves a later attempt open.
  if (m_SdkStarted || m_Starting) return;
  if (!m_Privacy.ChildDirected && !m_Consent->CanRequestAds()) {
    ServicesLog::Info(std::string(SdkName) + ": " + ConsentSdkName + " says ads cannot be requested yet.");
    return Complete(false);
  }
  m_Starting = true;
  m_Sdk->Initialize(Posted<>([this] {
    m_SdkStarted = true;
    m_Starting = false;
    Load(m_Rewarded);
    Load(m_Interstitial);
    Complete(true);
  }));
}

void MobileAdsProvider::ApplyPrivacy(const PrivacyState& privacy) {
  // Stored even without a bridge, since NewRequest, StartSdk and PrivacyOptionsRequired read it.
  m_Privacy = privacy;
  if (!Bridged()) return;
  MobileAdsRequestConfiguration c;
  c.ageRestricted = privacy.ChildDirected;
  if (privacy.ChildDirected) c.underAgeOfConsent = true;
  if (privacy.ChildDirected) {
    c.maxContentRating = "G";
  } else if (m_Config) {
    // Only the four listed ratings are passed on: " pg " becomes "PG", while other text leaves the
    // request configuration's own default.
    std::string rating = ServicesText::Upper(ServicesText::Trim(m_Config->ads.maxAdContentRating));
    if (rating == "G" || rating == "PG" || rating == "T" || rating == "MA") c.maxContentRating = rating;
  }
  m_Sdk->SetRequestConfiguration(c);
}

MobileAdRequest MobileAdsProvider::NewRequest() const {
  MobileAdRequest request;
  // Built anew for each load, so a changed choice reaches the next request. Where consent is
  // required no extras are added, whatever the choice.
  if (!m_Privacy.ConsentRequired && m_Privacy.PersonalisedAds == ConsentValue::Denied) {
    request.extras["rdp"] = "1";
    request.extras["npa"] = "1";
  }
  return request;
}

void MobileAdsProvider::Load(Slot& slot) {
  // Allows one outstanding request per slot; Loaded clears the flag on success and failure alike,
  // before any retry.
  if (!m_SdkStarted || slot.loading || ServicesText::IsBlank(slot.unit)) return;
  slot.loading = true;
  Slot* target = &slot;
  auto loaded = Posted<std::shared_ptr<MobileAd>, std::string>(
      [this, target](std::shared_ptr<MobileAd> ad, std::string error) { Loaded(*target, std::move(ad), error); });
  auto answer = [loaded](std::shared_ptr<MobileAd> ad, const std::string& error) { loaded(std::move(ad), error); };
  if (&slot == &m_Rewarded) m_Sdk->LoadRewarded(slot.unit, NewRequest(), answer);
  else m_Sdk->LoadInterstitial(slot.unit, NewRequest(), answer);
}

void MobileAdsProvider::Loaded(Slot& slot, std::shared_ptr<MobileAd> ad, const std::string& error) {
  slot.loading = false;
  if (!ad || !error.empty()) {
    ServicesLog::Info(std::string(SdkName) + " " + slot.format + " load failed: " + (error.empty() ? "no ad" : error));
    return Retry(slot);
  }
  slot.retry = 0;
  if (slot.ad) slot.ad->Destroy();
  slot.ad = ad;
  Slot* target = &slot;
  // A raw pointer, used only for comparison: capturing the shared pointer in the ad's own handlers
  // would make the ad keep itself alive.
  MobileAd* held = ad.get();
  // Events of an ad that was replaced meanwhile are not this slot's.
  auto mine = [target, held] { return target->ad.get() == held; };
  ad->OnPaid(Posted<MobileAdValue>([this, target, mine](MobileAdValue value) {
    if (mine()) OnPaid(*target, value);
  }));
  ad->OnClosed(Posted<>([this, target, mine] {
    if (!mine()) return;
    if (target == &m_Interstitial) return Finish(*target, AdResult::Completed, "");
    if (m_RewardEarned) return Finish(*target, AdResult::Rewarded, "");
    // The reward can arrive after the close event, so an unrewarded close waits LateRewardSeconds
    // and looks at the flag again before it reports Skipped.
    std::weak_ptr<const int> life = m_Life;
    ServicesRunner::Delay(LateRewardSeconds, [this, life, target] {
      if (!life.expired()) Finish(*target, m_RewardEarned ? AdResult::Rewarded : AdResult::Skipped, "");
    });
  }));
  ad->OnShowFailed(Posted<std::string>([this, target, mine](std::string e) {
    if (mine()) Finish(*target, AdResult::Failed, e);
  }));
  // Raised after the handlers are attached, so a listener that shows the ad at once still gets its
  // events.
  m_Availability.Raise();
}

void MobileAdsProvider::Retry(Slot& slot) {
  // The count before this failure sets the delay, so the first retry comes after 2 seconds and the
  // second after 4. A successful load resets it.
  const int n = slot.retry++;
  Slot* target = &slot;
  std::weak_ptr<const int> life = m_Life;
  ServicesRunner::Delay(RetryDelay(n), [this, life, target] {
    if (!life.expired()) Load(*target);
  });
}

void MobileAdsProvider::Finish(Slot& slot, AdResult result, const std::string& error) {
  if (!error.empty()) ServicesLog::Warn(std::string(SdkName) + " " + slot.format + " display failed: " + error);
  // The callback leaves the slot first and runs last. A listener or the callback itself may show
  // another ad, whose own callback must not be overwritten or called with this result.
  auto done = std::move(slot.done);
  slot.done = nullptr;
  if (slot.ad) slot.ad->Destroy();
  slot.ad = nullptr;
  Load(slot);
  m_Availability.Raise();
  if (done) done(result);
}

void MobileAdsProvider::Show(Slot& slot, const std::string& placement, std::function<void(AdResult)> done,
                             std::function<void()> reward) {
  // Answered inside the call, leaving the slot as it was. Otherwise the callback is stored before
  // the ad is shown, so it is in place when the first event arrives.
  if (!slot.ad || !slot.ad->CanShow()) {
    if (done) done(AdResult::NotReady);
    return;
  }
  slot.done = std::move(done);
  m_LastPlacement = placement;
  slot.ad->Show(std::move(reward));
}

void MobileAdsProvider::ShowRewarded(const std::string& placement, std::function<void(AdResult)> done) {
  // Cleared before each show, so a reward from the previous ad cannot count for this one. The
  // reward event only sets the flag; the result is reported when the ad closes.
  m_RewardEarned = false;
  Show(m_Rewarded, placement, std::move(done), Posted<>([this] { m_RewardEarned = true; }));
}

void MobileAdsProvider::ShowInterstitial(const std::string& placement, std::function<void(AdResult)> done) {
  Show(m_Interstitial, placement, std::move(done), {});
}

void MobileAdsProvider::OnPaid(const Slot& slot, const MobileAdValue& value) {
  if (m_Impression.Count() == 0) return;
  AdImpression impression;
  impression.Format = slot.format;
  try {
    impression.Network = slot.ad ? slot.ad->AdSourceName() : "";
  } catch (const std::exception&) {
    // A failing name lookup must not lose the revenue report; the empty network is replaced by the
    // SDK name below.
    impression.Network.clear();
  }
  if (impression.Network.empty()) impression.Network = SdkName;
  impression.Currency = ServicesText::Upper(value.currency);
  if (impression.Currency.empty()) impression.Currency = "USD";
  impression.Placement = m_LastPlacement;
  impression.AdUnit = slot.unit;
  // Micros are millionths of a currency unit: 2500 gives 0.0025. No exchange rate is applied, so
  // for "EUR" RevenueUsd is 0, while a missing currency counts as USD.
  impression.Revenue = static_cast<double>(value.micros) / 1'000'000.0;
  impression.RevenueUsd = impression.Currency == "USD" ? impression.Revenue : 0;
  impression.Precision = ServicesText::Lower(value.precision);
  impression.Platform = SdkName;
  m_Impression.Raise(impression);
}

bool MobileAdsProvider::PrivacyOptionsRequired() const {
  // Asks the bridge directly because a const method cannot call Bridged, which may fill in
  // members.
  return Supported() && !m_Privacy.ChildDirected && MobileAdsBridge::Consent &&
         MobileAdsBridge::Consent->PrivacyOptionsRequired();
}

void MobileAdsProvider::ShowPrivacyOptions(std::function<void()> done) {
  if (!Bridged()) {
    if (done) done();
    return;
  }
  m_Consent->ShowPrivacyOptionsForm(Posted<const std::string&>([this, done](const std::string& error) {
    if (!error.empty()) ServicesLog::Warn(std::string(ConsentSdkName) + " privacy options failed: " + error);
    // The player's new choice may permit ads that were refused at start-up, so the start is tried
    // again. Its loads then announce themselves through the availability event.
    if (!m_SdkStarted) StartSdk();
    if (done) done();
  }));
}

void MobileAdsProvider::OpenTestTools() {
  if (!(m_Test || m_ServicesTest) || !Bridged()) return;
  // This callback is not posted: it only logs and touches no member, so it may outlive the
  // provider.
  m_Sdk->OpenAdInspector([](const std::string& error) {
    if (!error.empty()) ServicesLog::Warn(std::string(SdkName) + " ad inspector: " + error);
  });
}

}  // namespace Morrowick::GameServices
