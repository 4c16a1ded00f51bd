#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/Json.h"
#include "services/GameServicesConfig.h"
#include "services/PrivacyState.h"
#include "services/ServicesEvent.h"

namespace Morrowick::GameServices {

// The player's stored consent answer and age answer.
struct ConsentRecord {
  int32_t version = 0;          // consent.policyVersion when the player last chose
  int32_t analytics = 0;        // ConsentValue
  int32_t personalisedAds = 0;  // ConsentValue
  int32_t userIsChild = -1;     // -1 not answered, 0 not a child, 1 a child
  std::string decidedUtc;       // "2026-10-06T17:30:00.0000000Z"
  ENGINE_JSON_FIELDS(version, analytics, personalisedAds, userIsChild, decidedUtc)
};

// What the consent prompt shows.
struct ConsentPrompt {
  std::string GameName;
  bool AsksAnalytics = false;
  bool AsksPersonalisedAds = false;
  bool CurrentAnalytics = false;
  bool CurrentPersonalisedAds = false;
  bool ShowChoices = false;  // open on the per-purpose choices instead of the summary
  std::string PrivacyPolicyUrl;
};

// No tracking permission is asked in this system.
enum class TrackingStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3, NotApplicable = 4 };
struct TrackingTransparency {
  static TrackingStatus Status() { return TrackingStatus::NotApplicable; }
  static void Request(const std::function<void(TrackingStatus)>& done) {
    if (done) done(TrackingStatus::NotApplicable);
  }
};

// Decides whether the player must be asked, keeps the answers and derives the privacy state
// that analytics, diagnostics and ads obey.
class ConsentService {
 public:
  static constexpr const char* Key = "vq.gs.consent";
  static constexpr int ChildAgeLimit = 13;
  static constexpr int AgeTries = 20;

  using Answer = std::function<void(bool analytics, bool personalisedAds)>;
  using PromptPresenter = std::function<void(const ConsentPrompt&, Answer)>;
  using AgeReply = std::function<void(int age)>;

  void Initialize(const GameServicesConfig& config);
  bool Configured() const { return m_Config.has_value(); }

  bool IsChild() const;
  bool NeedsAgeAnswer() const;
  bool AdsInUse() const;
  bool AnalyticsInUse() const;
  bool AdsAskedHere() const;
  bool NeedsConsentAnswer() const;
  bool PrivacyOptionsAvailable() const;
  bool NeedsTrackingPrompt() const { return false; }

  void SetUserIsChild(bool isChild);
  void RequestAge(std::function<void()> done);
  void RequestIfNeeded(std::function<void()> done = {});
  void ShowPrivacyOptions(std::function<void()> done = {});
  void SetChoices(bool analytics, bool personalisedAds) { Record(analytics, personalisedAds); }
  void Record(bool analytics, bool personalisedAds);
  void OpenPrivacyPolicy() const;
  void ResetForTesting();

  const std::string& Region() const { return m_Region; }
  const PrivacyState& State() const { return m_State; }
  bool ConsentRequired() const { return m_ConsentRequired; }
  bool IsResolved() const { return m_IsResolved; }
  bool Prompting() const { return m_Prompting; }
  const ConsentRecord& Stored() const { return m_Stored; }

  ServicesEvent<const PrivacyState&> Changed;
  ServicesEvent<> Resolved;
  // Hooks the game may set; without a presenter the consent dialog asks.
  PromptPresenter Presenter;
  std::function<void(AgeReply)> AgePresenter;

 private:
  // The stored answer is for this policy version and holds values a choice can have.
  bool StoredAnswerCounts() const;
  void Recompute(bool notify);
  void TrackingStep();
  void Finish();
  void Present(bool showChoices, Answer answer);
  void WaitForAgePresenter(int tries, std::function<void()> done);
  void AdsPrivacyOptions(std::function<void()> done);
  bool UsesAdsSdkConsent() const;
  void Save();
  // Wraps a callback that may outlive the service (a dialog, a delayed retry): after the
  // service is gone it does nothing.
  template <class... Args, class F>
  std::function<void(Args...)> WhileAlive(F f) const {
    std::weak_ptr<const int> life = m_Life;
    return [life, f](Args... args) {
      if (!life.expired()) f(args...);
    };
  }

  std::shared_ptr<const int> m_Life = std::make_shared<const int>(0);
  std::optional<GameServicesConfig> m_Config;
  ConsentRecord m_Stored;
  bool m_Prompting = false;
  bool m_AgePrompting = false;
  std::vector<std::function<void()>> m_Waiting;
  PrivacyState m_State;
  std::string m_Region;
  bool m_ConsentRequired = false;
  bool m_IsResolved = false;
};

}  // namespace Morrowick::GameServices
