/*
 * Turns a contact result into its text through one array indexed by the enumeration value, so the
 * array's order must follow the enumeration.
 */
#include "world/ContactResult.h"

#include <array>

namespace Kestrum2D {

std::string_view ContactResultName(ContactResult result) {
  static constexpr std::array<std::string_view, ContactResultCount> names = {
      "StableContact", "Mixes", "Extinguishes", "Freezes", "Melts", "Boils", "Burns",
      "Dissolves", "Explodes", "Ignites", "Conducts", "Pollinates", "Predation", "Crushes",
      "Hydrates", "Dries", "Fizzes", "Grows", "Oxidizes"};
  const auto i = static_cast<std::int32_t>(result);
  // A number cast from -1 or 19 gives "?".
  return i >= 0 && i < ContactResultCount ? names[static_cast<std::size_t>(i)] : "?";
}

}  // namespace Kestrum2D
