#pragma once
#include <string>
#include <string_view>

namespace Morrowick::GameServices {

// The player's region, which decides whether consent is required.
class DeviceRegion {
 public:
  static constexpr const char* OverrideKey = "vq.gs.debugRegion";

  // The "-vq-region" argument, else the stored debug override, else the device's region; on a
  // failure the warning "Region lookup failed: ..." and the empty string.
  static std::string Get();
  // True for a blank region, else whether the trimmed region is in the consent set.
  static bool RequiresConsent(std::string_view region);
  // Blank gives "", else trimmed and upper-cased.
  static std::string Normalise(std::string_view code);
  static std::string CommandLineRegion();
  // Blank deletes the override, else stores the trimmed upper-cased code; flushes the store.
  static void SetDebugOverride(std::string_view region);
  // The device's country code. Without a telephony service (desktop) the default locale's
  // country, from LC_ALL, LC_MESSAGES or LANG ("en_GB.UTF-8" gives "GB"); empty for "C" and
  // "POSIX".
  static std::string Native();
  static std::string LocaleCountry(std::string_view locale);
};

}  // namespace Morrowick::GameServices
