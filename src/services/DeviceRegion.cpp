/*
 * Works out the player's country code and whether that country requires asking for consent. Get
 * tries the command line, then the stored override, then the locale in the environment, and the
 * first code found wins. An unknown region is an empty string, which RequiresConsent treats as
 * requiring consent.
 */
#include "services/DeviceRegion.h"

#include <array>
#include <cstdlib>
#include <exception>

#include "services/GameServices.h"
#include "services/ServicesLog.h"
#include "services/ServicesPrefs.h"
#include "services/ServicesText.h"

namespace Morrowick::GameServices {

namespace {
// Codes are in upper case because RequiresConsent converts its input before comparing. The array
// size must grow with each added code.
constexpr std::array<std::string_view, 42> kConsentRegions = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE",
    "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS",
    "LI", "NO", "GB", "UK", "CH", "GF", "GP", "MQ", "YT", "RE", "MF", "AX", "IC", "EA",
};
}  // namespace

std::string DeviceRegion::Get() {
  try {
    std::string region = CommandLineRegion();
    if (!region.empty()) return region;
    region = ServicesPrefs::Store().GetString(OverrideKey, "");
    if (!region.empty()) return region;
    return Normalise(Native());
  } catch (const std::exception& e) {
    ServicesLog::Warn(std::string("Region lookup failed: ") + e.what());
    // A failed lookup therefore leads to asking the player, not to skipping the question.
    return {};
  }
}

bool DeviceRegion::RequiresConsent(std::string_view region) {
  std::string code = ServicesText::Upper(ServicesText::Trim(region));
  if (code.empty()) return true;
  for (auto r : kConsentRegions)
    if (code == r) return true;
  return false;
}

std::string DeviceRegion::Normalise(std::string_view code) { return ServicesText::Upper(ServicesText::Trim(code)); }

// Catches its own errors, so a failure here still lets Get try the override and the locale.
std::string DeviceRegion::CommandLineRegion() {
  try {
    return Normalise(GameServices::CommandLineArg("-vq-region"));
  } catch (const std::exception&) {
    return {};
  }
}

void DeviceRegion::SetDebugOverride(std::string_view region) {
  std::string code = Normalise(region);
  // An empty code removes the override, and Get falls through to the locale again.
  if (code.empty()) ServicesPrefs::Store().DeleteKey(OverrideKey);
  else ServicesPrefs::Store().SetString(OverrideKey, code);
  ServicesPrefs::Flush(OverrideKey);
}

std::string DeviceRegion::Native() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first variable with a value decides, even if it names no country: LC_ALL set to "C"
    // gives an empty region whatever LANG holds.
    if (value && *value) return LocaleCountry(value);
  }
  return {};
}

// "de_AT.UTF-8" is cut to "de_AT" and gives "AT"; "en" has no separator and gives an empty string.
std::string DeviceRegion::LocaleCountry(std::string_view locale) {
  size_t cut = locale.find_first_of(".@");
  std::string_view name = locale.substr(0, cut);
  size_t sep = name.find_first_of("_-");
  if (sep == std::string_view::npos) return {};
  std::string_view country = name.substr(sep + 1);
  // Only a two-letter part passes, so "zh_Hant_TW" gives an empty region because "Hant_TW" follows
  // the first separator.
  if (country.size() != 2) return {};
  return ServicesText::Upper(country);
}

}  // namespace Morrowick::GameServices
