/*
 * Turns the game_services text into a settings object whose numeric limits hold before a caller
 * sees it. FromJson parses the text, lets the field visitor copy over defaults whatever fits, then
 * runs Bound even when nothing was read. Mode, audience and provider stay as the strings that were
 * typed. They are interpreted on each query, where an unrecognised spelling gets a fallback
 * instead of an error.
 */
#include "services/GameServicesConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/App.h"
#include "engine/storage/Resources.h"
#include "services/ServicesLog.h"
#include "services/ServicesText.h"

namespace Morrowick::GameServices {

namespace {

// Reads a section key by key: a value that does not fit its field is logged and the field keeps
// its default, so one bad key costs only itself.
struct KeyByKey {
  // A reference, so the parsed JSON must outlive the visitor; FromJson and the recursion below
  // both keep it on the stack for the whole walk.
  const Engine::JsonValue& j;
  std::string path;

  template <class F>
  void operator()(const char* key, F& field) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    const std::string name = path + key;
    // Nested records recurse with a longer path, so a bad value is logged as, for example,
    // "ads.interstitialPacing.graceRuns". A record given as anything but an object falls through
    // to the codec read.
    if constexpr (Engine::JsonDetail::IsRecord<F>::value) {
      if (it->is_object()) {
        KeyByKey inner{*it, name + "."};
        F::JsonFields(field, inner);
        return;
      }
    }
    // Reads into a copy, so a read that throws halfway leaves the field untouched. Only JsonError
    // is caught; other exceptions leave the visitor.
    F value = field;
    try {
      Engine::JsonCodec<F>::Read(*it, value);
      field = std::move(value);
    } catch (const Engine::JsonError& e) {
      ServicesLog::Warn("game_services: " + name + e.what() + "; it keeps its default.");
    }
  }
};

std::string Text(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Durations and counts in a range the game can live with; the log says what was changed.
template <class T>
void Bound(T& value, T lo, T hi, T fallback, const char* name) {
  T bounded = value;
  if constexpr (std::is_floating_point_v<T>) {
    // NaN lies on neither side of a range, so it takes the fallback; other values go to the
    // nearest limit. With limits 0 and 5 and fallback 0.45, 9 becomes 5, -1 becomes 0 and NaN
    // becomes 0.45.
    if (std::isnan(value)) bounded = fallback;
  }
  if (!(bounded >= lo)) bounded = lo;
  if (!(bounded <= hi)) bounded = hi;
  // NaN never equals the bounded value, so its replacement is logged and stored like any other
  // change.
  if (bounded == value) return;
  ServicesLog::Warn(std::string("game_services: ") + name + " " + Text(static_cast<double>(value)) +
                    " is out of range; using " + Text(static_cast<double>(bounded)) + ".");
  value = bounded;
}

}  // namespace

const char* AudienceName(Audience audience) {
  switch (audience) {
    case Audience::General: return "General";
    case Audience::Mixed: return "Mixed";
    case Audience::ChildDirected: return "ChildDirected";
  }
  // Reached only by a number cast to the enum that matches no enumerator.
  return "General";
}

bool PlatformValue::HasBoth() const { return !ServicesText::IsBlank(android) && !ServicesText::IsBlank(ios); }

std::string AdsSettings::NormaliseProvider(std::string_view provider) {
  std::string key = ServicesText::TrimLower(provider);
  if (key == MobileAdsKey) return std::string(MobileAdsKey);
  for (auto alias : MobileAdsAliases)
    if (key == alias) return std::string(MobileAdsKey);
  // Any other text gives the mediation key, not the text itself, so callers see just two results:
  // " Mobile_Ads " gives "mobileads", "other" gives "mediation".
  return std::string(MediationKey);
}

std::optional<GameServicesConfig> GameServicesConfig::Load() {
  auto text = Engine::Resources::LoadText(ResourceName);
  if (!text) return std::nullopt;
  return FromJson(*text);
}

GameServicesConfig GameServicesConfig::FromJson(std::string_view text) {
  const Engine::JsonValue j = Engine::Json::Parse(text);
  GameServicesConfig config;
  // A root of null counts as an empty configuration and passes without a warning; an array, string
  // or number is logged.
  if (j.is_object()) {
    KeyByKey read{j, ""};
    JsonFields(config, read);
  } else if (!j.is_null()) {
    ServicesLog::Warn(std::string("game_services: expected an object, found ") + j.type_name() + "; every key keeps its default.");
  }
  config.Bound();
  return config;
}

void GameServicesConfig::Bound() {
  // Fallbacks come from freshly built sections, so they follow the defaults in the header. The
  // calls are fully qualified because inside this method the plain name Bound finds the member and
  // hides the template.
  const SplashSettings splashDefaults;
  ::Morrowick::GameServices::Bound(splash.holdSeconds, 0.0f, 5.0f, splashDefaults.holdSeconds, "splash.holdSeconds");
  InterstitialPacing& p = ads.interstitialPacing;
  const InterstitialPacing pacing;
  ::Morrowick::GameServices::Bound(p.graceSessions, 0, 1000, pacing.graceSessions, "ads.interstitialPacing.graceSessions");
  ::Morrowick::GameServices::Bound(p.graceRuns, 0, 10000, pacing.graceRuns, "ads.interstitialPacing.graceRuns");
  ::Morrowick::GameServices::Bound(p.everyRuns, 0, 1000, pacing.everyRuns, "ads.interstitialPacing.everyRuns");
  ::Morrowick::GameServices::Bound(p.minSecondsBetween, 0.0f, 86400.0f, pacing.minSecondsBetween,
                                   "ads.interstitialPacing.minSecondsBetween");
  ::Morrowick::GameServices::Bound(p.minSecondsAfterRewarded, 0.0f, 86400.0f, pacing.minSecondsAfterRewarded,
                                   "ads.interstitialPacing.minSecondsAfterRewarded");
  // 0 or less means no cap.
  ::Morrowick::GameServices::Bound(ads.rewardedDailyCap, std::numeric_limits<int32_t>::min(), 1000, 0, "ads.rewardedDailyCap");
  const MultiplayerSettings multi;
  ::Morrowick::GameServices::Bound(multiplayer.maxPlayers, 1, 64, multi.maxPlayers, "multiplayer.maxPlayers");
  ::Morrowick::GameServices::Bound(multiplayer.quickJoinTimeoutSeconds, 0.0f, 60.0f, multi.quickJoinTimeoutSeconds,
                                   "multiplayer.quickJoinTimeoutSeconds");
}

std::string GameServicesConfig::ToJson() const { return Engine::Json::Write(*this, true); }

ServicesMode GameServicesConfig::Mode() const {
  std::string m = ServicesText::TrimLower(mode);
  if (m == "test") return ServicesMode::Test;
  if (m == "live") return ServicesMode::Live;
  return ServicesMode::Auto;
}

Audience GameServicesConfig::AudienceKind() const {
  std::string a = ServicesText::TrimLower(audience);
  // A new synonym has to be added to these lists: text outside them, empty text included, counts
  // as General.
  if (a == "child" || a == "children" || a == "child-directed" || a == "kids") return Audience::ChildDirected;
  if (a == "mixed" || a == "family") return Audience::Mixed;
  return Audience::General;
}

std::string GameServicesConfig::GameName() const {
  // Only a truly empty name falls back; one made of spaces is returned as it is. With no current
  // application the result is empty.
  if (!displayName.empty()) return displayName;
  if (Engine::App* app = Engine::App::Current()) return app->ProductName();
  return {};
}

}  // namespace Morrowick::GameServices
