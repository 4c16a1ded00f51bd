#pragma once
#include <string>

namespace Morrowick::GameServices {

enum class ConsentValue { Unknown = 0, Granted = 1, Denied = 2 };

const char* ConsentValueName(ConsentValue value);

// What analytics, diagnostics and ads may do, derived by the consent service.
struct PrivacyState {
  bool ConsentRequired = false;
  ConsentValue Analytics = ConsentValue::Unknown;
  ConsentValue PersonalisedAds = ConsentValue::Unknown;
  bool ChildDirected = false;
  bool TrackingAuthorised = false;

  bool AnalyticsAllowed() const { return Analytics == ConsentValue::Granted; }
  bool PersonalisedAdsAllowed() const { return PersonalisedAds == ConsentValue::Granted && !ChildDirected; }
  // "required=True analytics=Granted personalisedAds=Denied child=False att=False"
  std::string ToString() const;

  friend bool operator==(const PrivacyState&, const PrivacyState&) = default;
};

}  // namespace Morrowick::GameServices
