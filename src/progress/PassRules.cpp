/*
 * Turns pass XP into a count of reached tiers and fixes the reward of each zero-based tier.
 */
#include "progress/PassRules.h"

#include <algorithm>

namespace Kestrum2D {

// Integer division drops the rest: 250 XP gives 2, so tiers 0 and 1 are reached.
int PassRules::TierOf(int xp) { return std::clamp(xp / XpPerTier, 0, Tiers); }

PassRules::Reward PassRules::Free(int tier) {
  if (tier % 5 == 4) return {"stars", 25};
  return {"stars", tier % 2 != 0 ? 8 : 5};
}

PassRules::Reward PassRules::Premium(int tier) {
  switch (tier) {
    case 4: return {"item", 9};    // Neon outline
    case 14: return {"item", 10};  // Sunset outline
    case 29: return {"item", 11};  // Galaxy outline
    default: return {"stars", tier % 5 == 4 ? 40 : 15};
  }
}

}  // namespace Kestrum2D
