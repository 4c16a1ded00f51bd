/*
 * Combines the configuration, the device region and the stored answers into the privacy state, and
 * asks the player when an answer is needed. Initialize comes first; after that Recompute is the
 * one place that derives the state and raises Changed. A request runs from RequestIfNeeded through
 * Present to Record, which saves the choice and recomputes, and then to Finish, which releases the
 * waiting callers. The flag m_Prompting keeps a second prompt from opening and holds back the
 * resolved state while the player decides.
 */
#include "services/ConsentService.h"

#include "engine/core/App.h"
#include "engine/core/DateTime.h"
#include "services/ConsentDialog.h"
#include "services/DeviceRegion.h"
#include "services/GameServices.h"
#include "services/ServicesLog.h"
#include "services/ServicesPrefs.h"
#include "services/ServicesRunner.h"
#include "services/ServicesText.h"

namespace Morrowick::GameServices {

namespace {
const char* Flag(bool b) { return b ? "True" : "False"; }
ConsentValue Choice(bool on) { return on ? ConsentValue::Granted : ConsentValue::Denied; }
}  // namespace

void ConsentService::Initialize(const GameServicesConfig& config) {
  m_Config = config;
  m_Stored = ServicesPrefs::Load<ConsentRecord>(Key);
  m_Region = DeviceRegion::Get();
  std::string policy = ServicesText::TrimLower(config.consent.policy);
  // A policy other than "none" or "everyone", an empty one included, leaves the decision to the
  // region.
  if (policy == "none") m_ConsentRequired = false;
  else if (policy == "everyone") m_ConsentRequired = true;
  else m_ConsentRequired = DeviceRegion::RequiresConsent(m_Region);
  m_IsResolved = false;  // a repeated start decides afresh
  // Sets the state without raising Changed or Resolved. If nothing has to be asked the service is
  // resolved from here on, and RequestIfNeeded goes straight to Finish.
  Recompute(false);
  ServicesLog::Info("Consent region=" + m_Region + " required=" + Flag(m_ConsentRequired) +
                    " resolved=" + Flag(m_IsResolved) + " " + m_State.ToString());
}

bool ConsentService::IsChild() const {
  if (!m_Config) return false;
  switch (m_Config->AudienceKind()) {
    case Audience::ChildDirected: return true;
    // An unanswered age (-1) counts as a child, so a mixed audience starts with the strictest
    // treatment until the age is known.
    case Audience::Mixed: return m_Stored.userIsChild != 0;
    case Audience::General: return false;
  }
  return false;
}

bool ConsentService::NeedsAgeAnswer() const {
  return m_Config && m_Config->AudienceKind() == Audience::Mixed && m_Stored.userIsChild < 0;
}

bool ConsentService::AdsInUse() const { return m_Config && m_Config->ads.enabled; }
bool ConsentService::AnalyticsInUse() const { return m_Config && m_Config->analytics.enabled; }
bool ConsentService::UsesAdsSdkConsent() const { return m_Config && m_Config->ads.UsesAdsSdkConsent(); }
// When the ads SDK gathers its own consent, this service leaves the ads question to it.
bool ConsentService::AdsAskedHere() const { return AdsInUse() && !UsesAdsSdkConsent(); }

// A child is never asked. For a mixed audience this means no consent question arises until the age
// answer says the player is not a child.
bool ConsentService::NeedsConsentAnswer() const {
  if (!m_Config || !m_ConsentRequired || IsChild() || !(AdsAskedHere() || AnalyticsInUse())) return false;
  return !StoredAnswerCounts();
}

bool ConsentService::StoredAnswerCounts() const {
  auto chosen = [](int32_t v) {
    return v == static_cast<int32_t>(ConsentValue::Granted) || v == static_cast<int32_t>(ConsentValue::Denied);
  };
  const int32_t ads = m_Stored.personalisedAds;
  // Raising policyVersion makes older answers stop counting: a record with version 1 under policy
  // version 2 leads to a new question. Analytics must be granted or denied, while ads may also
  // still be unknown.
  return m_Config && m_Stored.version == m_Config->consent.policyVersion && chosen(m_Stored.analytics) &&
         (ads == static_cast<int32_t>(ConsentValue::Unknown) || chosen(ads));
}

bool ConsentService::PrivacyOptionsAvailable() const {
  // The ads service can require its own options entry even where this service has nothing to ask.
  return (m_Config && m_ConsentRequired && !IsChild() && (AdsAskedHere() || AnalyticsInUse())) ||
         GameServices::Ads().PrivacyOptionsRequired();
}

// Derives the state in order of priority: child rules first, then the defaults when no stored
// answer counts, then the stored answer. Without a configuration only ConsentRequired is filled
// in.
void ConsentService::Recompute(bool notify) {
  PrivacyState next;
  next.ConsentRequired = m_ConsentRequired;
  if (m_Config) {
    if (IsChild()) {
      next.Analytics = m_Config->analytics.allowWhenChildDirected ? ConsentValue::Granted : ConsentValue::Denied;
      next.PersonalisedAds = ConsentValue::Denied;
      next.ChildDirected = true;
    } else if (!StoredAnswerCounts()) {
      // Where consent is required silence stays Unknown; elsewhere both purposes are granted by
      // default.
      ConsentValue v = m_ConsentRequired ? ConsentValue::Unknown : ConsentValue::Granted;
      next.Analytics = next.PersonalisedAds = v;
    } else {
      next.Analytics = static_cast<ConsentValue>(m_Stored.analytics);
      next.PersonalisedAds = static_cast<ConsentValue>(m_Stored.personalisedAds);
    }
  }
  const PrivacyState old = m_State;
  // Assigned before Changed is raised, so a listener that calls State() sees the new values.
  m_State = next;
  if (notify && !(next == old)) Changed.Raise(m_State);
  // Resolves once, and not while a prompt is open. Finish tests the same flag, so Resolved is not
  // raised a second time.
  if (!m_IsResolved && !m_Prompting && !NeedsConsentAnswer()) {
    m_IsResolved = true;
    if (notify) Resolved.Raise();
  }
}

void ConsentService::Save() { ServicesPrefs::Save(Key, m_Stored); }

void ConsentService::SetUserIsChild(bool isChild) {
  m_Stored.userIsChild = isChild ? 1 : 0;
  Save();
  // The age can change whether consent is needed. An unanswered mixed audience resolves as a
  // child; the answer "not a child" may then call for a consent prompt, so the decision is taken
  // again.
  m_IsResolved = false;
  Recompute(true);
}

// The callback means the step is over, not that an age was given: it also runs when no presenter
// turned up or the player gave no age.
void ConsentService::RequestAge(std::function<void()> done) {
  if (!NeedsAgeAnswer() || m_AgePrompting) {
    if (done) done();
    return;
  }
  WaitForAgePresenter(AgeTries, std::move(done));
}

void ConsentService::WaitForAgePresenter(int tries, std::function<void()> done) {
  if (AgePresenter) {
    m_AgePrompting = true;
    AgePresenter(WhileAlive<int>([this, done](int age) {
      m_AgePrompting = false;
      // Zero or less means no answer and leaves the record as it was. With the limit at 13, age 12
      // is stored as a child and 13 is not.
      if (age > 0) SetUserIsChild(age < ChildAgeLimit);
      if (done) done();
    }));
    return;
  }
  // The game may set AgePresenter late, so it is looked for again after each delay: 20 tries of
  // 0.5 before giving up.
  if (tries > 0) {
    ServicesRunner::Delay(0.5, WhileAlive<>([this, tries, done] { WaitForAgePresenter(tries - 1, done); }));
    return;
  }
  if (done) done();
}

void ConsentService::RequestIfNeeded(std::function<void()> done) {
  // Queued before the checks, so a request made during an open prompt is served when that prompt
  // finishes.
  if (done) m_Waiting.push_back(std::move(done));
  if (m_Prompting) return;
  if (m_IsResolved) {
    Finish();
    return;
  }
  if (!NeedsConsentAnswer()) {
    TrackingStep();
    return;
  }
  m_Prompting = true;
  Present(false, WhileAlive<bool, bool>([this](bool analytics, bool ads) {
    // Cleared before Record, because the Recompute inside it does not resolve while a prompt is
    // open.
    m_Prompting = false;
    Record(analytics, ads);
    TrackingStep();
  }));
}

void ConsentService::TrackingStep() {
  Recompute(true);
  Finish();
}

void ConsentService::Finish() {
  if (!m_IsResolved) {
    m_IsResolved = true;
    Resolved.Raise();
  }
  // Moved into a local list, so a callback that makes a new request adds to a fresh list and not
  // to the one being walked.
  auto waiting = std::move(m_Waiting);
  m_Waiting.clear();
  for (auto& callback : waiting) ServicesRunner::Invoke(callback);
}

void ConsentService::ShowPrivacyOptions(std::function<void()> done) {
  if (m_Prompting) return;
  // With analytics off and ads consent held by the SDK, this service has no question of its own,
  // so only the SDK's options are shown.
  if (UsesAdsSdkConsent() && (!m_Config || !m_Config->analytics.enabled)) {
    AdsPrivacyOptions(std::move(done));
    return;
  }
  m_Prompting = true;
  Present(true, WhileAlive<bool, bool>([this, done](bool analytics, bool ads) {
    m_Prompting = false;
    Record(analytics, ads);
    // The SDK's options follow once the player's own choice has been recorded, and done is passed
    // on to them.
    if (UsesAdsSdkConsent()) AdsPrivacyOptions(done);
    else if (done) done();
  }));
}

void ConsentService::AdsPrivacyOptions(std::function<void()> done) {
  GameServices::Ads().ShowPrivacyOptions(std::move(done));
}

void ConsentService::Present(bool showChoices, Answer answer) {
  ConsentPrompt prompt;
  if (m_Config) {
    prompt.GameName = m_Config->GameName();
    prompt.AsksAnalytics = m_Config->analytics.enabled;
    prompt.PrivacyPolicyUrl = m_Config->privacyPolicyUrl;
  }
  prompt.AsksPersonalisedAds = AdsAskedHere() && !IsChild();
  // Only a choice already granted shows as on: saving untouched switches never grants anything.
  prompt.CurrentAnalytics = m_State.Analytics == ConsentValue::Granted;
  prompt.CurrentPersonalisedAds = m_State.PersonalisedAds == ConsentValue::Granted;
  prompt.ShowChoices = showChoices;
  try {
    // A presenter set by the game takes over completely and must call the answer itself; the
    // cancel callback belongs to the built-in dialog alone.
    if (Presenter) {
      Presenter(prompt, std::move(answer));
      return;
    }
    // A dialog replaced by another one before it was answered gives the prompt up.
    ConsentDialog::Show(prompt, std::move(answer), WhileAlive<>([this] { m_Prompting = false; }));
  } catch (const std::exception& e) {
    // Nothing was shown: the prompt is not open, and a later request asks again.
    m_Prompting = false;
    ServicesLog::Error(std::string("Consent prompt failed: ") + e.what());
  }
}

void ConsentService::Record(bool analytics, bool personalisedAds) {
  // This stamp makes the answer count in StoredAnswerCounts.
  if (m_Config) m_Stored.version = m_Config->consent.policyVersion;
  m_Stored.analytics = static_cast<int32_t>(Choice(analytics));
  // A purpose the prompt did not ask about arrives as false and is stored as denied, not as
  // unknown.
  m_Stored.personalisedAds = static_cast<int32_t>(Choice(personalisedAds));
  m_Stored.decidedUtc = Engine::DateTime::UtcNow().ToIso8601();
  // Saved before Recompute raises Changed, so the choice is already stored when listeners react.
  Save();
  Recompute(true);
  // A failing analytics sink must not undo the recorded choice.
  ServicesRunner::Invoke([&] {
    GameServices::Analytics().Event("privacy_choice", {{"analytics", analytics}, {"personalised_ads", personalisedAds}});
  });
}

void ConsentService::OpenPrivacyPolicy() const {
  if (!m_Config) return;
  const std::string url = ServicesText::SafePageUrl(m_Config->privacyPolicyUrl);
  if (url.empty()) {
    // A blank address just means no page was configured, so only a rejected one is worth a
    // warning.
    if (!ServicesText::IsBlank(m_Config->privacyPolicyUrl)) ServicesLog::Warn("Privacy page not opened: only https addresses are opened");
    return;
  }
  if (Engine::App* app = Engine::App::Current()) app->GetBackend().OpenUrl(url);
}

// Forgets the age answer too, since both answers share one record.
void ConsentService::ResetForTesting() {
  ServicesPrefs::Delete(Key);
  m_Stored = ConsentRecord{};
  if (m_Config) Recompute(true);
}

}  // namespace Morrowick::GameServices
