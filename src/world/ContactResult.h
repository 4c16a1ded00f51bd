#pragma once
#include <cstdint>
#include <string_view>

namespace Kestrum2D {

// What kind of contact two touching items make.
enum class ContactResult : std::int32_t {
  StableContact = 0,
  Mixes = 1,
  Extinguishes = 2,
  Freezes = 3,
  Melts = 4,
  Boils = 5,
  Burns = 6,
  Dissolves = 7,
  Explodes = 8,
  Ignites = 9,
  Conducts = 10,
  Pollinates = 11,
  Predation = 12,
  Crushes = 13,
  Hydrates = 14,
  Dries = 15,
  Fizzes = 16,
  Grows = 17,
  Oxidizes = 18,
};

inline constexpr int ContactResultCount = 19;

// The enumeration name, for diagnostics; "?" for a value outside it.
std::string_view ContactResultName(ContactResult result);

}  // namespace Kestrum2D
