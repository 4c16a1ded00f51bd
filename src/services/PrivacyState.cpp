/*
 * Renders a privacy state as one line of text, with the consent values written by name and the
 * flags as True or False.
 */
#include "services/PrivacyState.h"

namespace Morrowick::GameServices {

const char* ConsentValueName(ConsentValue value) {
  switch (value) {
    case ConsentValue::Unknown: return "Unknown";
    case ConsentValue::Granted: return "Granted";
    case ConsentValue::Denied: return "Denied";
  }
  // Reached only by a value outside the enumerators, such as a cast 3.
  return "Unknown";
}

std::string PrivacyState::ToString() const {
  auto flag = [](bool b) { return b ? std::string("True") : std::string("False"); };
  return "required=" + flag(ConsentRequired) + " analytics=" + ConsentValueName(Analytics) +
         " personalisedAds=" + ConsentValueName(PersonalisedAds) + " child=" + flag(ChildDirected) +
         " att=" + flag(TrackingAuthorised);
}

}  // namespace Morrowick::GameServices
