#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Kestrum2D {

class PlayerProfile;

// The star shop's cosmetics, by index. Price 0: not for sale (a Lab Pass reward).
struct StarShopItems {
  struct Item {
    std::string_view Name;
    std::string_view Icon;
    std::string_view Kind;  // "backdrop", "outline", "music" or "sparkle"
    std::int32_t Price;
    std::int32_t Value;  // what the cosmetic sets
  };
  static constexpr int Count = 12;
  static constexpr std::int32_t HintPrice = 3;
  static const std::array<Item, Count> All;

  // The item's name; "" for an index outside the table.
  static std::string_view Name(int id);
  // Adds the item to the owned list when it is not there yet and marks the profile dirty; false
  // when it was already owned or the index is outside the table.
  static bool Grant(PlayerProfile& profile, int id);
};

}  // namespace Kestrum2D
