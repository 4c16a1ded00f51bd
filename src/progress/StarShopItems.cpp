/*
 * Holds the fixed table of cosmetics and adds items to the player's owned list. An item's position
 * in the table is its id: the owned list stores it and the Lab Pass rewards name it, so reordering
 * rows would change what players own.
 */
#include "progress/StarShopItems.h"

#include <algorithm>

#include "progress/PlayerProfile.h"

namespace Kestrum2D {

// Name, glyph, kind, price, value.
const std::array<StarShopItems::Item, StarShopItems::Count> StarShopItems::All = {{
    {"Aurora sky", "Star", "backdrop", 25, 5},
    {"Candy sky", "Star", "backdrop", 20, 6},
    {"Volcano sky", "Fire", "backdrop", 30, 7},
    {"Mint outline", "Paw", "outline", 15, 2},
    {"Berry outline", "Paw", "outline", 15, 3},
    {"Rainbow outline", "Spark", "outline", 40, 4},
    {"Chill music", "Music", "music", 20, 1},
    {"Sparkle brush", "Spark", "sparkle", 25, 1},
    {"Spooky sky", "Star", "backdrop", 35, 8},
    {"Neon outline", "Paw", "outline", 0, 5},
    {"Sunset outline", "Paw", "outline", 0, 6},
    {"Galaxy outline", "Paw", "outline", 0, 7},
}};

std::string_view StarShopItems::Name(int id) {
  return id >= 0 && id < Count ? All[static_cast<std::size_t>(id)].Name : std::string_view();
}

bool StarShopItems::Grant(PlayerProfile& profile, int id) {
  // Checked before the list is touched, so no id outside the table is added here.
  if (id < 0 || id >= Count) return false;
  std::vector<std::int32_t>& owned = profile.daily.owned;
  // Keeps the list free of duplicates and leaves the profile unmarked when nothing changes.
  if (std::find(owned.begin(), owned.end(), id) != owned.end()) return false;
  owned.push_back(id);
  profile.MarkDirty();
  return true;
}

}  // namespace Kestrum2D
