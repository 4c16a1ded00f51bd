#pragma once
#include <string>

namespace Morrowick::GameServices {

// One paid ad impression, filled by an ads back end.
struct AdImpression {
  std::string Format;  // "rewarded" or "interstitial"
  std::string Network;
  std::string Placement;
  std::string AdUnit;
  std::string Country;
  double RevenueUsd = 0;
  std::string Precision;
  std::string Platform;
  double Revenue = 0;
  std::string Currency;
};

}  // namespace Morrowick::GameServices
