/*
 * Stands between the game and one ads back end. Bind picks the back end and listens to it, Start
 * initializes it with the player's privacy state, and the readiness checks can pass only after
 * that. A show goes through a readiness check, OpenBracket and RunShow; its answer then runs
 * CloseBracket, the pacing record, the analytics report and the caller's callback, in that order.
 * Callbacks that could outlive the service hold a weak reference to m_Life and do nothing once it
 * has expired.
 */
#include "services/AdsService.h"

#include <algorithm>
#include <climits>

#include "engine/audio/AudioMixer.h"
#include "engine/core/App.h"
#include "engine/core/DateTime.h"
#include "services/AnalyticsService.h"
#include "services/GameServices.h"
#include "services/GameServicesProviders.h"
#include "services/ServicesLog.h"
#include "services/ServicesRunner.h"
#include "services/ServicesText.h"
#include "services/SimulatedAdsProvider.h"

namespace Morrowick::GameServices {

namespace {

bool OnPhone() {
  Engine::App* app = Engine::App::Current();
  return app && app->IsPhone();
}

bool InEditor() { return false; }  // this engine has no editor

std::string Placement(const std::string& placement) { return placement.empty() ? "default" : placement; }

// The display name and package of the missing back end in the "not installed" warning.
std::string PackageName(const std::string& key) {
  if (key == AdsSettings::MobileAdsKey) return std::string(AdsService::MobileAdsSdkName) + " (mobileads-sdk)";
  return "Ads Mediation (ads-mediation-sdk)";
}

}  // namespace

// m_Life is declared last and so destroyed first: an answer given while the provider is being
// destroyed already finds it expired.
AdsService::~AdsService() { Unsubscribe(); }

void AdsService::Unsubscribe() {
  if (!m_Provider) return;
  m_Provider->RemoveImpression(m_ImpressionListener);
  m_Provider->RemoveAvailabilityChanged(m_AvailabilityListener);
}

bool AdsService::Enabled() const {
  if (!m_Config || !m_Config->ads.enabled || !m_Provider) return false;
  // For a child, ads stay on only if the configuration allows child-directed ads and names the
  // mobile ads provider.
  return !GameServices::Consent().IsChild() || ChildAdsAllowed();
}

bool AdsService::ChildAdsAllowed() const {
  return m_Config && m_Config->ads.allowChildDirected && m_Config->ads.ProviderKey() == AdsSettings::MobileAdsKey;
}

bool AdsService::PrivacyOptionsRequired() const {
  if (!m_Started || !m_Provider) return false;
  // Privacy options are an interface that a back end may lack; the cast then gives null and the
  // answer is false.
  auto* options = dynamic_cast<IAdsPrivacyOptions*>(m_Provider.get());
  return options && options->PrivacyOptionsRequired();
}

std::string AdsService::ProviderName() const {
  if (!m_Provider) return "none";
  std::string name = m_Provider->Name();
  return name.empty() ? "none" : name;
}

AdPacing& AdsService::Pacing() const {
  // Loaded on first use and kept, so that queries and changes work on the same copy.
  if (!m_Pacing) m_Pacing = AdPacing::Load();
  return *m_Pacing;
}

int32_t AdsService::RewardedLeftToday() const {
  // A cap of zero or less means no limit.
  if (!m_Config || m_Config->ads.rewardedDailyCap <= 0) return INT32_MAX;
  // With a cap of 5 and 3 watched today, 2 are left. A count above the cap, as after the cap was
  // lowered, gives 0.
  return std::max(0, m_Config->ads.rewardedDailyCap - Pacing().RewardedToday(Engine::DateTime::Now()));
}

bool AdsService::RewardedReady(const std::string&) const {
  // Enabled comes first because it proves that m_Config and m_Provider are set. m_RemovedManually
  // is not asked here: removing ads blocks interstitials and leaves rewarded ads available.
  return Enabled() && m_Started && !m_Showing && m_Provider->IsRewardedReady() && RewardedLeftToday() > 0;
}

bool AdsService::InterstitialReady() const {
  return Enabled() && m_Started && !m_Showing && !m_RemovedManually && m_Provider->IsInterstitialReady();
}

bool AdsService::InterstitialDue(const std::string&) const {
  return InterstitialReady() && m_Config->ads.interstitialPacing.enabled &&
         Pacing().Due(m_Config->ads.interstitialPacing, Engine::DateTime::UtcNowTicks());
}

void AdsService::SetAdsRemoved(bool removed) {
  m_RemovedManually = removed;
  Changed.Raise();
}

void AdsService::Bind(const GameServicesConfig& config, bool testMode) {
  m_Config = config;
  m_TestMode = testMode;
  // Counted before the enabled test, so sessions played with ads switched off still use up the
  // grace sessions.
  Pacing().SessionStarted();
  if (!config.ads.enabled) return;

  const std::string key = config.ads.ProviderKey();
  const std::string testAds = ServicesText::TrimLower(config.ads.testAds);
  const bool mobile = key == AdsSettings::MobileAdsKey;
  // The mobile ads back end needs a phone; any other key counts as supported everywhere.
  const bool supported = !mobile || OnPhone();
  std::unique_ptr<IAdsProvider> provider;
  try {
    if (supported && !InEditor()) {
      // Outside test mode the configured back end is made. In test mode it is made only when
      // testAds names the demo or test setting that fits its key; otherwise simulated ads take its
      // place.
      if (!mobile && testAds == std::string(AdsSettings::MediationKey) + "-demo") provider = GameServicesProviders::CreateAds(key);
      else if (!testMode) provider = GameServicesProviders::CreateAds(key);
      else if (mobile && testAds == std::string(AdsSettings::MobileAdsKey) + "-test") provider = GameServicesProviders::CreateAds(key);
      else provider = std::make_unique<SimulatedAdsProvider>();
    } else if (testMode) {
      // Test mode also works where the mobile ads back end cannot run. Outside test mode the
      // provider stays null there, and the message below tells why.
      provider = std::make_unique<SimulatedAdsProvider>();
    } else if (supported) {
      provider = GameServicesProviders::CreateAds(key);
    }
  } catch (const std::exception& e) {
    ServicesLog::Warn("Ads provider \"" + key + "\" could not be made: " + e.what() + "; ads stay off.");
    return;
  }
  if (!provider) {
    if (!supported) ServicesLog::Info(std::string(MobileAdsSdkName) + " runs on Android and iOS only; ads stay off on this platform.");
    else
      ServicesLog::Warn("Ads are enabled with provider \"" + key + "\" but the " + PackageName(key) +
                        " package is not installed; ads stay off.");
    return;
  }
  // The listener ids belong to the old provider, so they must be taken off before it is replaced.
  Unsubscribe();
  m_Provider = std::move(provider);
  std::weak_ptr<const int> life = m_Life;
  m_ImpressionListener = m_Provider->AddImpression([this, life](const AdImpression& impression) {
    if (!life.expired()) OnImpression(impression);
  });
  m_AvailabilityListener = m_Provider->AddAvailabilityChanged([this, life] {
    if (!life.expired()) Changed.Raise();
  });
}

void AdsService::Start(const PrivacyState& privacy) {
  if (m_Started || !m_Provider || !Enabled()) return;
  // Set before Initialize, so a second Start does nothing while the first is still waiting for its
  // answer, or after it has failed.
  m_Started = true;
  std::weak_ptr<const int> life = m_Life;
  std::string name = ProviderName();
  // The answer is only logged and announced. Whether an ad can be shown is asked of the provider
  // each time.
  auto ready = [this, life, name](bool ok) {
    if (life.expired()) return;
    ServicesLog::Info("Ads provider " + name + " ready=" + (ok ? "True" : "False"));
    Changed.Raise();
  };
  try {
    m_Provider->Initialize(*m_Config, m_TestMode, privacy, ready);
  } catch (const std::exception& e) {
    ServicesLog::Warn("Ads provider " + name + " failed to start: " + e.what());
    // An exception takes the same path as a reported failure, so listeners to Changed hear of
    // both.
    ready(false);
  }
}

void AdsService::ApplyPrivacy(const PrivacyState& privacy) {
  // Before Start there is nothing to pass on, as Start hands over the privacy state itself.
  if (m_Started && m_Provider) m_Provider->ApplyPrivacy(privacy);
}

void AdsService::OnSessionResumed() { Pacing().Save(); }

void AdsService::OpenBracket() {
  // Set before the event goes out, so a listener that asks finds no ad ready and cannot open a
  // second show inside this one.
  m_Showing = true;
  if (m_Config->ads.pauseAudioDuringAds) Engine::AudioMixer::Main().SetPaused(true);
  Showing.Raise(true);
}

void AdsService::CloseBracket() {
  // Cleared first, so listeners to both events already read the new readiness.
  m_Showing = false;
  if (m_Config->ads.pauseAudioDuringAds) Engine::AudioMixer::Main().SetPaused(false);
  Showing.Raise(false);
  Changed.Raise();
}

void AdsService::RunShow(bool rewarded, const std::string& placement, Answer onResult) {
  // The back end's answer, the exception path and the time-out share this flag: the first to come
  // gives the result and the others are dropped.
  auto answered = std::make_shared<bool>(false);
  std::weak_ptr<const int> life = m_Life;
  auto answer = [life, answered, onResult](AdResult result) {
    if (*answered || life.expired()) return;
    *answered = true;
    onResult(result);
  };
  const std::string name = ProviderName();
  try {
    if (rewarded) m_Provider->ShowRewarded(placement, answer);
    else m_Provider->ShowInterstitial(placement, answer);
  } catch (const std::exception& e) {
    ServicesLog::Warn("Ads provider " + name + " could not show an ad: " + e.what());
    // Has no effect if the back end had already answered before it threw.
    answer(AdResult::Failed);
  }
  // An ad that was answered at once needs no time-out. Without a runner none is set, and the show
  // waits for the back end alone.
  if (*answered || !ServicesRunner::Instance()) return;
  ServicesRunner::Delay(ShowTimeoutSeconds, [this, life, answered, answer, name] {
    if (*answered || life.expired()) return;
    ServicesLog::Warn("Ads provider " + name + " did not finish an ad in time; it counts as failed.");
    // The ad must not stay on screen: an answer from it now would be ignored.
    if (auto* cancel = dynamic_cast<IAdsShowCancel*>(m_Provider.get())) cancel->CancelShow();
    // If CancelShow itself gives an answer, that one counts and this one is dropped.
    answer(AdResult::Failed);
  });
}

void AdsService::Report(const char* format, const std::string& placement, AdResult result) const {
  ServicesRunner::Invoke([&] {
    GameServices::Analytics().Event(
        "ad_show", {{"ad_format", format}, {"placement", placement}, {"result", std::string(AdResultName(result))}});
  });
}

void AdsService::ShowRewarded(const std::string& placement, std::function<void(bool)> rewarded) {
  ShowRewardedWithResult(placement, [rewarded](AdResult result) {
    // Every other result, including a disabled or failed show, reaches the caller as false.
    if (rewarded) rewarded(result == AdResult::Rewarded);
  });
}

void AdsService::ShowRewardedWithResult(const std::string& placement, std::function<void(AdResult)> done) {
  const std::string p = Placement(placement);
  auto finish = [this, p, done](AdResult result) {
    Report("rewarded", p, result);
    if (done) ServicesRunner::Invoke([&] { done(result); });
  };
  // Refused shows are reported and answered too. NotReady also covers a daily cap that has been
  // reached.
  if (!Enabled()) return finish(AdResult::Disabled);
  if (!RewardedReady(p)) return finish(AdResult::NotReady);
  OpenBracket();
  RunShow(true, p, [this, finish](AdResult result) {
    // The bracket closes before the caller hears the result, so the callback may start another
    // show. The ad is recorded before that as well, so RewardedLeftToday is already up to date
    // there.
    CloseBracket();
    if (result == AdResult::Rewarded) Pacing().RewardedShown(Engine::DateTime::UtcNowTicks(), Engine::DateTime::Now());
    finish(result);
  });
}

void AdsService::ShowInterstitial(const std::string& placement, std::function<void()> done) {
  const std::string p = Placement(placement);
  auto finish = [this, p, done](AdResult result) {
    Report("interstitial", p, result);
    if (done) ServicesRunner::Invoke(done);
  };
  // Unlike the rewarded path, switched-off ads also end as NotReady here.
  if (!InterstitialReady()) return finish(AdResult::NotReady);
  OpenBracket();
  RunShow(false, p, [this, finish](AdResult result) {
    CloseBracket();
    // Only a completed interstitial restarts the run count and the waiting time; after a failed or
    // skipped one the next stays due.
    if (result == AdResult::Completed) Pacing().InterstitialShown(Engine::DateTime::UtcNowTicks());
    finish(result);
  });
}

bool AdsService::ShowInterstitialIfDue(const std::string& placement, std::function<void()> done) {
  // True means that a show was begun, not that the ad was completed; done is called in both cases.
  if (InterstitialDue(placement)) {
    ShowInterstitial(placement, std::move(done));
    return true;
  }
  if (done) ServicesRunner::Invoke(done);
  return false;
}

void AdsService::RecordRunFinished() { Pacing().RunFinished(); }

void AdsService::ShowPrivacyOptions(std::function<void()> done) {
  // With no provider the cast of null gives null, and done is called at once.
  auto* options = dynamic_cast<IAdsPrivacyOptions*>(m_Provider.get());
  if (options && options->PrivacyOptionsRequired()) {
    options->ShowPrivacyOptions(std::move(done));
    return;
  }
  if (done) done();
}

void AdsService::OpenTestTools() {
  if (m_Provider) m_Provider->OpenTestTools();
}

void AdsService::OnImpression(const AdImpression& impression) {
  ServicesRunner::Invoke([&] { GameServices::Analytics().AdImpression(impression); });
  Impression.Raise(impression);
}

}  // namespace Morrowick::GameServices
