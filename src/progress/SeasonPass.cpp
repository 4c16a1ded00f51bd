/*
 * Adds pass XP to the player's daily record and turns reached tiers into rewards, each claimable
 * once on the free and once on the premium track. Reached tiers are derived from the XP total,
 * while two lists of tier numbers remember the claims. A claim checks those lists, pays out,
 * records the tier and marks the profile dirty.
 */
#include "progress/SeasonPass.h"

#include <algorithm>
#include <string>

#include "progress/PlayerProfile.h"
#include "progress/ProgressSignals.h"
#include "progress/StarShopItems.h"

namespace Kestrum2D {

void SeasonPass::AwardPassXp(int xp, const char* /*source*/) {
  if (xp <= 0) return;
  DailySave& d = profile_.daily;
  // Taken before passXp changes, for the comparison below: from 290 XP, 5 more stays at 2 tiers
  // and is silent, 10 more reaches 3.
  const int old = PassRules::TierOf(d.passXp);
  // Widened so a huge award cannot overflow before the cap.
  d.passXp = static_cast<std::int32_t>(std::min<long long>(static_cast<long long>(d.passXp) + xp, PassRules::MaxXp));
  profile_.MarkDirty();
  if (PassRules::TierOf(d.passXp) > old) signals_.Toast(-700);
}

int SeasonPass::TiersReached() const { return PassRules::TierOf(profile_.daily.passXp); }

bool SeasonPass::PassClaimed(bool premium, int tier) const {
  const std::vector<std::int32_t>& claimed = premium ? profile_.daily.passPrem : profile_.daily.passFree;
  return std::find(claimed.begin(), claimed.end(), tier) != claimed.end();
}

int SeasonPass::PassUnclaimed() const {
  int open = 0;
  for (int t = 0; t < TiersReached(); ++t) open += (PassClaimed(false, t) ? 0 : 1) + (PassClaimed(true, t) ? 0 : 1);
  return open;
}

bool SeasonPass::ClaimPass(bool premium, int tier) {
  // Tiers are zero-based, so with 3 reached only 0, 1 and 2 pass.
  if (tier < 0 || tier >= TiersReached() || PassClaimed(premium, tier)) return false;
  DailySave& d = profile_.daily;
  const PassRules::Reward reward = premium ? PassRules::Premium(tier) : PassRules::Free(tier);
  if (reward.Stars()) {
    d.giftStars += reward.Value;
    signals_.Note("+" + std::to_string(reward.Value) + " stars");
  } else {
    // Grant adds nothing for an item already owned; the tier is still recorded as claimed.
    StarShopItems::Grant(profile_, reward.Value);
    signals_.Note(std::string(StarShopItems::Name(reward.Value)) + " unlocked");
  }
  (premium ? d.passPrem : d.passFree).push_back(tier);
  profile_.MarkDirty();
  signals_.Sparkle();
  signals_.Track("pass_claim", {{"tier", tier}, {"premium", premium ? 1 : 0}});
  return true;
}

void SeasonPass::ClaimAllPass() {
  for (int t = 0; t < TiersReached(); ++t) {
    ClaimPass(false, t);
    ClaimPass(true, t);
  }
}

}  // namespace Kestrum2D
