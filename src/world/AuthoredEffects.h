/*
 * Holds the callbacks that the reaction tables store as AuthoredEffect pointers, for contacts
 * whose outcome needs code. A row with an effect skips its plain steps, so the function itself
 * makes the cell changes, blasts, counts and marks the contact needs. Returning true means the
 * pair is finished and r is set; returning false passes the same two cells on to the rules that
 * follow.
 */
#pragma once
#include "world/AuthoredReactionTable.h"

namespace Kestrum2D {

// The authored reactions that are more than a plain change of two cells, one function each.
// p is the partner (or the first kind of a pair), o the other cell; see AuthoredEffect.
struct AuthoredEffects {
  // The tables keep plain function pointers, so these functions stay static and share one exact
  // signature.
  AuthoredEffects() = delete;

  // Water with a partner (o is the water).
  static bool WetSand(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  // Bound to Paper and Fabric in one row, so p can hold either kind.
  static bool SoakUp(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool ThinOut(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool SlimeThins(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool DissolveInto(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool CopperSulfateDissolves(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool FilingsRust(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  // Reached through IronSampleRow, which is chosen by the code 58 and not by the kind lookup that
  // leads to FilingsRust.
  static bool SampleRusts(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool AlkaliBurst(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool InkSalts(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool SlushFreezes(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool SulfurSets(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool LyeDissolves(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);

  // Fire or lava with a partner (o is the flame).
  static bool DriesOut(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool TarCatches(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool GelIgnites(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool StarsLaunch(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);

  // Pairs (p holds the first kind).
  static bool BleachToChlorine(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool LyeNeutralises(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  // Its pair has an empty second list, so o can be of any kind that LyeNeutralises has not already
  // taken. It has to return false for a partner it does not handle, or Saponify, LyeEats and
  // LyeTakesSulfur are never tried for it.
  static bool LyeOnAluminium(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool Saponify(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool LyeEats(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool LyeTakesSulfur(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool SulfurDioxideWilts(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool MagnetiteSmelts(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  // Serves two pairs with different roles: p is Magnetite when o is AluminiumPowder, but p is
  // AluminiumPowder when o is Rust.
  static bool BothThermite(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool AcidResisted(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool AcidEatsSlime(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool AcetoneSoftens(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool SodaFizzes(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool SugarWarms(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool SugarFerments(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool PermanganateFlares(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool SeedFertilized(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool SeedComposted(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool AlgaeFed(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool PollenFeeds(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  static bool VinegarEatsLimestone(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
  // The last pair tried, again with an empty second list, so o can be of any kind.
  static bool BubblePops(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r);
};

}  // namespace Kestrum2D
