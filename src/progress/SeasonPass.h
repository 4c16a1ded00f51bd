#pragma once

#include "progress/PassRules.h"

namespace Kestrum2D {

class PlayerProfile;
struct ProgressSignals;

// The player's Lab Pass: pass XP and the claims, kept in the profile. Changes mark the profile
// dirty; the frame's Daily Lab poll writes it, so a claim tapped in the GUI writes no file there.
class SeasonPass {
 public:
  SeasonPass(PlayerProfile& profile, const ProgressSignals& signals) : profile_(profile), signals_(signals) {}

  // Adds pass XP up to the cap; one toast -700 when a tier was passed, however many.
  void AwardPassXp(int xp, const char* source);
  int TiersReached() const;
  bool PassClaimed(bool premium, int tier) const;
  // Over the reached tiers, the free and premium rewards not yet claimed.
  int PassUnclaimed() const;
  // Claims one reached, unclaimed reward: stars to the gift stars or the item to the owned list,
  // with its notice, the sparkle cue and "pass_claim". False when nothing was claimed.
  bool ClaimPass(bool premium, int tier);
  // Every reached tier in order, free then premium.
  void ClaimAllPass();

 private:
  PlayerProfile& profile_;
  const ProgressSignals& signals_;
};

}  // namespace Kestrum2D
