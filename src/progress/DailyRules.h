#pragma once

#include <stdexcept>
#include <string>

#include "progress/DailySave.h"

namespace Kestrum2D {

// A daily lab file that reads as JSON but not as a usable record.
class InvalidDailyLabError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DailyRules {
  // The record in the text over the defaults; raises InvalidDailyLabError "Invalid daily lab" for
  // null, a version <= 0, no "progress", a negative streak or negative stars. Old hint keys are
  // migrated.
  static DailySave Parse(const std::string& json);
  // True when the text reads as a record of a version above this build's; false when it does
  // not read at all.
  static bool HasFutureVersion(const std::string& json);
};

}  // namespace Kestrum2D
