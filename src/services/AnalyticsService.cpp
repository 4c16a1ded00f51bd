/*
 * Cleans what the game reports and hands it to the analytics sinks. The named helpers such as
 * LevelStart and Earn only build parameters and go through Event, which cleans the names and
 * values, writes the console line, calls each sink and then raises Logged. User properties and ad
 * impressions have their own paths to the same sinks. Bad input is dropped, mostly with a warning,
 * and does not stop the game.
 */
#include "services/AnalyticsService.h"

#include <charconv>
#include <cstdio>

#include "services/GameServicesProviders.h"
#include "services/ServicesLog.h"
#include "services/ServicesText.h"
#include "services/SinkStart.h"

namespace Morrowick::GameServices {

AnalyticsArg::AnalyticsArg(AdResult value) : m_Raw(EnumName{AdResultName(value)}) {}

const char* AdResultName(AdResult result) {
  switch (result) {
    case AdResult::Rewarded: return "rewarded";
    case AdResult::Completed: return "completed";
    case AdResult::Skipped: return "skipped";
    case AdResult::Failed: return "failed";
    case AdResult::NotReady: return "notready";
    case AdResult::Disabled: return "disabled";
  }
  // A value outside the cases above counts as failed.
  return "failed";
}

// Lower-cases and trims the name, turns separators into underscores and drops other characters: "
// Boss-Fight #2 " becomes "boss_fight_2". Gives nothing when no usable name is left.
std::optional<std::string> AnalyticsService::CleanName(std::string_view name) {
  std::string lowered = ServicesText::TrimLower(name);
  std::string out;
  for (char c : lowered) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') out += c;
    else if (c == ' ' || c == '\t' || c == '-' || c == '.' || c == '/') out += '_';
  }
  // A name must start with a letter, so "2nd_try" and "_try" are refused. The empty test comes
  // first because out[0] needs a character.
  if (out.empty() || out[0] < 'a' || out[0] > 'z') return std::nullopt;
  // Tested on the cleaned text, so capitals or a dash cannot hide a reserved prefix.
  for (auto prefix : ReservedPrefixes)
    if (out.starts_with(prefix)) return std::nullopt;
  // Only single-byte characters are left by now, so the cut cannot split one.
  if (out.size() > MaxNameLength) out.resize(MaxNameLength);
  return out;
}

std::string AnalyticsService::Trim(std::string_view text) {
  return ServicesText::Cut(text, MaxStringValueLength);
}

// Numbers pass unchanged and text is cut to length. Enumeration names are lower-cased, while plain
// text keeps its case. A missing argument gives nothing, which makes Event leave that parameter
// out.
std::optional<AnalyticsValue> AnalyticsService::CleanValue(const AnalyticsArg& value) {
  const auto& raw = value.Get();
  if (auto* i = std::get_if<int64_t>(&raw)) return AnalyticsValue{*i};
  if (auto* d = std::get_if<double>(&raw)) return AnalyticsValue{*d};
  if (auto* e = std::get_if<AnalyticsArg::EnumName>(&raw)) return AnalyticsValue{Trim(ServicesText::Lower(e->name))};
  if (auto* s = std::get_if<std::string>(&raw)) return AnalyticsValue{Trim(*s)};
  return std::nullopt;
}

std::string AnalyticsService::ValueText(const AnalyticsValue& value) {
  if (auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&value)) {
    char buffer[64];
    // Writes the shortest text that reads back as the same double, such as 0.1, and needs far less
    // than 64 characters. No terminator is written, so the end comes from result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, *d);
    return std::string(buffer, result.ptr);
  }
  return std::get<std::string>(value);
}

std::string AnalyticsService::Describe(const std::string& name, const std::vector<AnalyticsParameter>& parameters,
                                       size_t maxParameters) {
  std::string text = name;
  for (size_t i = 0; i < parameters.size() && i < maxParameters; ++i)
    text += " " + parameters[i].name + "=" + ValueText(parameters[i].value);
  return text;
}

void AnalyticsService::Initialize(const GameServicesConfig& config, bool testMode, const PrivacyState& privacy) {
  m_Config = config;
  m_Console = testMode || config.analytics.logToConsole;
  if (!config.analytics.enabled) return;
  if (config.analytics.useSdk)
    StartSinks(GameServicesProviders::CreateSinks(), m_Sinks, "Analytics", config, testMode, privacy);
  // Comes after StartSinks because SetUserProperty reaches only the sinks already in m_Sinks.
  SetUserProperty("build_type", std::string(testMode ? "test" : "live"));
}

std::vector<std::string> AnalyticsService::SinkNames() const {
  std::vector<std::string> names;
  for (auto& sink : m_Sinks) names.push_back(sink->Name());
  return names;
}

void AnalyticsService::Event(std::string_view name, const std::vector<AnalyticsArgument>& parameters) {
  if (!Enabled()) return;
  auto cleaned = CleanName(name);
  if (!cleaned) {
    ServicesLog::Warn("Dropped analytics event with invalid name '" + std::string(name) + "'.");
    return;
  }
  std::vector<AnalyticsParameter> accepted;
  for (const auto& p : parameters) {
    // Tested before the next parameter is taken, so a list that exactly fills the limit gives no
    // warning. Only accepted parameters count towards it.
    if (accepted.size() == MaxParameters) {
      ServicesLog::Warn(*cleaned + ": more than " + std::to_string(MaxParameters) + " parameters; extra dropped.");
      break;
    }
    auto key = CleanName(p.name);
    auto value = CleanValue(p.value);
    // A bad name or a missing value costs only this parameter; the event still goes out with the
    // rest.
    if (!key || !value) continue;
    accepted.push_back({*key, *value});
  }
  if (m_Console) ServicesLog::Always("analytics " + Describe(*cleaned, accepted));
  for (auto& sink : m_Sinks) sink->Log(*cleaned, accepted);
  Logged.Raise(*cleaned, accepted);
}

void AnalyticsService::SetUserProperty(std::string_view name, const std::optional<std::string>& value) {
  if (!Enabled()) return;
  auto cleaned = CleanName(name);
  // A property name that is too long is refused, whereas an event name is cut to its limit.
  if (!cleaned || cleaned->size() > MaxUserPropertyName) {
    ServicesLog::Warn("User property '" + std::string(name) + "' must be ≤24 chars of a-z, 0-9, _.");
    return;
  }
  std::optional<std::string> cut = value;
  // An absent value stays absent and is passed on that way, so sinks can tell it from empty text.
  if (cut) cut = ServicesText::Cut(*cut, MaxUserPropertyValue);
  for (auto& sink : m_Sinks) sink->SetUserProperty(*cleaned, cut);
}

void AnalyticsService::ApplyPrivacy(const PrivacyState& privacy) {
  for (auto& sink : m_Sinks) sink->ApplyPrivacy(privacy);
}

void AnalyticsService::AdImpression(const struct AdImpression& impression) {
  if (!Enabled()) return;
  if (m_Console) {
    // An empty currency means that the amount is in RevenueUsd; the label printed below follows
    // the same test.
    double revenue = impression.Currency.empty() ? impression.RevenueUsd : impression.Revenue;
    char amount[64];
    std::snprintf(amount, sizeof amount, "%.6f", revenue);
    std::string text = amount;
    // Up to six decimals: no trailing zeros, no bare point.
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    // A tiny negative amount such as -0.0000001 prints as -0.000000 and would be left as -0.
    if (text == "-0") text = "0";
    ServicesLog::Always("analytics ad_impression " + impression.Format + " " + impression.Network + " " + text + " " +
                        (impression.Currency.empty() ? std::string("USD") : impression.Currency));
  }
  for (auto& sink : m_Sinks) {
    // The word struct is needed because this method has the same name as the type and hides it
    // here.
    struct AdImpression copy = impression;
    sink->LogAdImpression(copy);
  }
}

void AnalyticsService::LevelStart(const std::string& level) { Event("level_start", {{"level_name", level}}); }

void AnalyticsService::LevelEnd(const std::string& level, bool success, int64_t score) {
  std::vector<AnalyticsArgument> p = {{"level_name", level}, {"success", success}};
  // A negative score means that there is none and leaves the parameter out; a score of 0 is sent.
  // The success flag above goes out as 1 or 0.
  if (score >= 0) p.push_back({"score", score});
  Event("level_end", p);
}

void AnalyticsService::LevelUp(int32_t level, const std::string& character) {
  Event("level_up", {{"level", level}, {"character", character}});
}

void AnalyticsService::PostScore(int64_t score, int32_t level) {
  Event("post_score", {{"score", score}, {"level", level}});
}

void AnalyticsService::Earn(const std::string& currency, int64_t amount, const std::string& source) {
  Event("earn_virtual_currency", {{"virtual_currency_name", currency}, {"value", amount}, {"source", source}});
}

void AnalyticsService::Spend(const std::string& currency, int64_t amount, const std::string& item) {
  Event("spend_virtual_currency", {{"virtual_currency_name", currency}, {"value", amount}, {"item_name", item}});
}

void AnalyticsService::TutorialBegin() { Event("tutorial_begin"); }
void AnalyticsService::TutorialComplete() { Event("tutorial_complete"); }
void AnalyticsService::Unlock(const std::string& achievementId) {
  Event("unlock_achievement", {{"achievement_id", achievementId}});
}
void AnalyticsService::Screen(const std::string& screenName) {
  // The one name fills both parameters, as callers give no separate class.
  Event("screen_view", {{"screen_name", screenName}, {"screen_class", screenName}});
}
void AnalyticsService::SelectContent(const std::string& contentType, const std::string& itemId) {
  Event("select_content", {{"content_type", contentType}, {"item_id", itemId}});
}

}  // namespace Morrowick::GameServices
