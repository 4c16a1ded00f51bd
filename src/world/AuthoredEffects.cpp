/*
 * Carries out the contact rules for two touching cells, `p` and `o`. An effect that applies
 * changes the world, sets `r` and returns true; one that declines returns false with `r` and the
 * world's cells untouched. True does not promise a visible change, since some effects only count
 * contacts or wait for a lucky draw. Chances come from the world's own generator, so adding,
 * removing or reordering draws changes every later random outcome. Values needed from a cell are
 * read before Change replaces it.
 */
#include "world/AuthoredEffects.h"
#include "world/CountUp.h"

#include <algorithm>

#include "world/SandContactTables.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

using enum Element;
using enum ContactResult;

Element KindAt(const SandWorld& w, ContactCell c) { return SandWorld::Kind(w.cells[static_cast<std::size_t>(c.i)]); }

// One draw of the world generator: true one time in n.
bool OneIn(SandWorld& w, unsigned n) { return w.Random() % n == 0; }

void Mark(SandWorld& w, int type, ContactCell c) { w.MarkReaction(type, c.x, c.y); }

void SetTemperature(SandWorld& w, ContactCell c, int t) {
  w.temperature[static_cast<std::size_t>(c.i)] = static_cast<std::int16_t>(t);
}
int Temperature(const SandWorld& w, ContactCell c) { return w.temperature[static_cast<std::size_t>(c.i)]; }
// Returns a reference into the grid, so assigning to the result writes the cell.
std::uint16_t& Life(SandWorld& w, ContactCell c) { return w.life[static_cast<std::size_t>(c.i)]; }
std::uint8_t& Corrosion(SandWorld& w, ContactCell c) { return w.corrosion[static_cast<std::size_t>(c.i)]; }

// Corrosion count + 1, capped at 255; returns the new count.
int AddCorrosion(SandWorld& w, ContactCell c, int by = 1) {
  std::uint8_t& count = Corrosion(w, c);
  // Added as int and capped before narrowing; 250 + 16 would otherwise wrap to 10 in a byte.
  count = static_cast<std::uint8_t>(std::min(255, count + by));
  return count;
}

bool RustFrom(SandWorld& w, ContactCell p, int from, ContactResult& r) {
  // Counts one contact per call: a cell starting at 0 with `from` 10 turns to rust on the tenth.
  // The earlier calls also report Oxidizes and return true.
  if (AddCorrosion(w, p) >= from) {
    w.Change(p.i, Code(Rust), 0);
    Mark(w, 2, p);
  }
  r = Oxidizes;
  return true;
}

bool GrowPlant(SandWorld& w, ContactCell seed, ContactCell feed, int life, ContactResult& r) {
  // The seed cell becomes the plant and the feed cell is used up, leaving soil.
  w.Change(seed.i, Code(Plant), life);
  w.Change(feed.i, Code(Soil), 0);
  w.Tally(WaveLane::Grown);
  r = Grows;
  return true;
}

}  // namespace

// --- Water -------------------------------------------------------------------------------------

bool AuthoredEffects::WetSand(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  // Qualified because inside the class the plain name WetSand finds this function and not the
  // element.
  w.Change(p.i, Code(Element::WetSand), 0);
  // The wetting cell is used up in only one contact out of three on average.
  if (OneIn(w, 3)) w.Change(o.i, Code(Empty), 0);
  r = Hydrates;
  return true;
}

bool AuthoredEffects::SoakUp(SandWorld& w, ContactCell p, ContactCell, ContactResult& r) {
  // Raises life to at least 100 and cools to at most 70, so repeated contact renews the soaking
  // without piling it up.
  Life(w, p) = std::max<std::uint16_t>(Life(w, p), 100);
  SetTemperature(w, p, std::min(Temperature(w, p), 70));
  r = Hydrates;
  return true;
}

bool AuthoredEffects::ThinOut(SandWorld& w, ContactCell p, ContactCell, ContactResult& r) {
  std::uint16_t& life = Life(w, p);
  // Life serves as the contact counter: each call adds 1, and at 120 the cell turns to water.
  life = static_cast<std::uint16_t>(std::min(120, life + 1));
  if (life == 120) w.Change(p.i, Code(Water), 0);
  r = Mixes;
  return true;
}

bool AuthoredEffects::SlimeThins(SandWorld& w, ContactCell p, ContactCell, ContactResult& r) {
  if (!OneIn(w, 3)) return false;
  w.Change(p.i, Code(Water), 0);
  r = Mixes;
  return true;
}

bool AuthoredEffects::DissolveInto(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  w.Change(p.i, Code(Empty), 0);
  // The dissolved cell vanishes and is remembered as 16 more corrosion on the other one.
  AddCorrosion(w, o, 16);
  r = Mixes;
  return true;
}

bool AuthoredEffects::CopperSulfateDissolves(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  w.Change(p.i, Code(SaltWater), 0);
  // Set after Change so that this value is the one that remains; it replaces the old count instead
  // of adding to it.
  Corrosion(w, p) = 80;
  w.Change(o.i, Code(Empty), 0);
  r = Mixes;
  return true;
}

bool AuthoredEffects::FilingsRust(SandWorld& w, ContactCell p, ContactCell, ContactResult& r) { return RustFrom(w, p, 10, r); }
bool AuthoredEffects::SampleRusts(SandWorld& w, ContactCell p, ContactCell, ContactResult& r) { return RustFrom(w, p, 12, r); }

bool AuthoredEffects::AlkaliBurst(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  // Read first, because the explosion may replace the cell that decides its strength.
  const bool potassium = KindAt(w, p) == PotassiumMetal;
  w.Change(o.i, Code(Steam), 100);
  w.Explode(p.x, p.y, potassium ? 12 : 8, potassium);
  Mark(w, 3, p);
  r = Explodes;
  return true;
}

bool AuthoredEffects::InkSalts(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  // Saved before `p` is emptied, then handed to the salt water as its life value.
  const int former = Life(w, p);
  w.Change(p.i, Code(Empty), 0);
  w.Change(o.i, Code(SaltWater), former);
  r = Mixes;
  return true;
}

bool AuthoredEffects::SlushFreezes(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  w.Change(p.i, Code(Gas), 90);
  w.Change(o.i, Code(Ice), 0);
  w.Tally(WaveLane::Cooled);
  // Freezes water and salt water in the 3 x 3 block around `o`. The centre is already ice, so it
  // is skipped and not tallied twice.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = o.x + dx, y = o.y + dy;
      if (!w.Inside(x, y)) continue;
      const int code = w.cells[static_cast<std::size_t>(w.Id(x, y))];
      if (code != Code(Water) && code != Code(SaltWater)) continue;
      w.Set(x, y, Ice, 0);
      w.Tally(WaveLane::Cooled);
    }
  Mark(w, 1, o);
  r = Freezes;
  return true;
}

bool AuthoredEffects::SulfurSets(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  // The old temperature decides the result: at 180 the other cell turns to steam and the sulfur is
  // set to 100, at 140 the other cell stays and the sulfur keeps 140. Exactly 150 counts as
  // Freezes.
  const int t = Temperature(w, p);
  w.Change(p.i, Code(Sulfur), 0);
  SetTemperature(w, p, std::min(t, 100));
  if (t > 150) w.Change(o.i, Code(Steam), 70);
  w.Tally(WaveLane::Cooled);
  Mark(w, 1, p);
  r = t <= 150 ? Freezes : Boils;
  return true;
}

bool AuthoredEffects::LyeDissolves(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  // Based on the other cell only, taken as at least 20: 10 gives 75, and 60 is capped at 99. Both
  // cells get the result.
  const int t = std::min(99, std::max(Temperature(w, o), 20) + 55);
  w.Change(p.i, Code(LyeSolution), 0);
  w.Change(o.i, Code(LyeSolution), 0);
  SetTemperature(w, p, t);
  SetTemperature(w, o, t);
  Mark(w, 2, p);
  r = Dissolves;
  return true;
}

// --- Fire and lava -----------------------------------------------------------------------------

bool AuthoredEffects::DriesOut(SandWorld& w, ContactCell p, ContactCell, ContactResult& r) {
  std::uint16_t& life = Life(w, p);
  if (life == 0) return false;
  // Small values go straight to 0, because subtracting 4 would wrap the unsigned life. A life of
  // 100 is used up in 25 calls; after that the effect declines and no longer holds the temperature
  // at 80.
  life = life < 5 ? 0 : static_cast<std::uint16_t>(life - 4);
  SetTemperature(w, p, std::min(Temperature(w, p), 80));
  r = StableContact;
  return true;
}

bool AuthoredEffects::TarCatches(SandWorld& w, ContactCell p, ContactCell, ContactResult& r) {
  // Declines in nine contacts out of ten on average, leaving the cell unchanged.
  if (!OneIn(w, 10)) return false;
  w.Change(p.i, Code(Fire), 190);
  w.Tally(WaveLane::Burned);
  Mark(w, 3, p);
  r = Burns;
  return true;
}

bool AuthoredEffects::GelIgnites(SandWorld& w, ContactCell p, ContactCell, ContactResult& r) {
  w.IgniteThermiteGel(p.i);
  r = Burns;
  return true;
}

bool AuthoredEffects::StarsLaunch(SandWorld& w, ContactCell p, ContactCell, ContactResult& r) {
  w.Change(p.i, Code(Firework), 0);
  w.LaunchFirework(p.x, p.y);
  Mark(w, 3, p);
  r = Explodes;
  return true;
}

// --- Pairs -------------------------------------------------------------------------------------

bool AuthoredEffects::BleachToChlorine(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  w.Change(p.i, Code(Chlorine), 210);
  w.Change(o.i, Code(Chlorine), 210);
  Mark(w, 2, p);
  r = Mixes;
  return true;
}

bool AuthoredEffects::LyeNeutralises(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  const int rise = KindAt(w, o) == Acid ? 30 : 12;
  // Starts from the hotter cell: 40 and 20 with acid give 70 for both, and the result stops at 95.
  const int t = std::min(95, std::max(Temperature(w, p), Temperature(w, o)) + rise);
  w.Change(p.i, Code(SaltWater), 0);
  w.Change(o.i, Code(SaltWater), 0);
  SetTemperature(w, p, t);
  SetTemperature(w, o, t);
  Mark(w, 2, o);
  r = Fizzes;
  return true;
}

bool AuthoredEffects::LyeOnAluminium(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  // The sample is matched by its raw cell value, the powder by its element kind.
  if (KindAt(w, o) != AluminiumPowder && w.cells[static_cast<std::size_t>(o.i)] != SandWorld::AluminiumSample)
    return false;
  w.Change(o.i, Code(Hydrogen), 0);
  const int t = Temperature(w, p);
  // Adds 20 up to a ceiling of 99, so 60 becomes 80 and 79 or more becomes 99.
  SetTemperature(w, p, t >= 79 ? 99 : t + 20);
  // The lye lasts four contacts on average before it turns to water.
  if (OneIn(w, 4)) w.Change(p.i, Code(Water), 0);
  Mark(w, 2, o);
  r = Fizzes;
  return true;
}

bool AuthoredEffects::Saponify(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  // Above 50 degrees the chance is one in 6, otherwise one in 30. A failed draw still reports
  // Mixes and returns true.
  if (OneIn(w, Temperature(w, p) > 50 ? 6 : 30)) {
    w.Change(o.i, Code(Soap), 0);
    w.Change(p.i, Code(Glycerin), 0);
    Mark(w, 2, o);
  }
  r = Mixes;
  return true;
}

bool AuthoredEffects::LyeEats(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  w.Corrode(p.i, o.i, o.x, o.y);
  r = Dissolves;
  return true;
}

bool AuthoredEffects::LyeTakesSulfur(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  w.Change(o.i, Code(Empty), 0);
  w.Change(p.i, Code(SaltWater), 0);
  r = Dissolves;
  return true;
}

bool AuthoredEffects::SulfurDioxideWilts(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  // A cell starting at 0 withers on its sixth contact. The gas is used up by a separate draw, so
  // it can vanish before the cell withers or outlast it.
  if (AddCorrosion(w, o) > 5) {
    w.Change(o.i, Code(Ash), 0);
    w.Tally(WaveLane::Corroded);
    Mark(w, 2, o);
  }
  if (OneIn(w, 3)) w.Change(p.i, Code(Empty), 0);
  r = Dissolves;
  return true;
}

bool AuthoredEffects::MagnetiteSmelts(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  // Both cells have to be at 850 or more; otherwise the effect declines before making a draw.
  if (Temperature(w, p) < 850 || Temperature(w, o) < 850) return false;
  if (OneIn(w, 12)) {
    w.Change(p.i, Code(IronFilings), 0);
    SetTemperature(w, p, 900);
    // Adds 30 life to the other cell; the cap of 60000 stays within 16 bits.
    Life(w, o) = static_cast<std::uint16_t>(std::min(60000, Life(w, o) + 30));
    Mark(w, 3, p);
  }
  r = Burns;
  return true;
}

bool AuthoredEffects::BothThermite(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  w.Change(p.i, Code(Thermite), 0);
  w.Change(o.i, Code(Thermite), 0);
  r = Mixes;
  return true;
}

bool AuthoredEffects::AcidResisted(SandWorld&, ContactCell, ContactCell, ContactResult& r) {
  // Claims the contact without touching the world, so the result is a stable contact and not a
  // declined effect.
  r = StableContact;
  return true;
}

bool AuthoredEffects::AcidEatsSlime(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  w.Change(o.i, Code(Water), 0);
  w.Change(p.i, Code(Smoke), 80);
  w.Tally(WaveLane::Corroded);
  Mark(w, 2, o);
  r = Dissolves;
  return true;
}

bool AuthoredEffects::AcetoneSoftens(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  w.Change(o.i, Code(Slime), 80);
  w.Change(p.i, Code(Empty), 0);
  r = Dissolves;
  return true;
}

bool AuthoredEffects::SodaFizzes(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  w.Change(p.i, Code(Foam), 170);
  w.Change(o.i, Code(Bubble), 90);
  Mark(w, 1, p);
  r = Fizzes;
  return true;
}

bool AuthoredEffects::SugarWarms(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  // Only raises the temperature to 135 and never lowers a hotter cell. No fire is placed here,
  // although the result is Ignites.
  SetTemperature(w, p, std::max(Temperature(w, p), 135));
  SetTemperature(w, o, std::max(Temperature(w, o), 135));
  r = Ignites;
  return true;
}

bool AuthoredEffects::SugarFerments(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  w.Change(p.i, Code(Bubble), 120);
  w.Change(o.i, Code(CarbonDioxide), 150);
  r = Fizzes;
  return true;
}

bool AuthoredEffects::PermanganateFlares(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  w.Change(p.i, Code(Fire), 190);
  w.Change(o.i, Code(Ember), 120);
  Mark(w, 3, p);
  r = Ignites;
  return true;
}

bool AuthoredEffects::SeedFertilized(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) { return GrowPlant(w, p, o, 100, r); }
bool AuthoredEffects::SeedComposted(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) { return GrowPlant(w, p, o, 110, r); }

bool AuthoredEffects::AlgaeFed(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  // Gains 35 life up to 140, so 120 becomes 140, and the food cell is left as soil.
  Life(w, p) = static_cast<std::uint16_t>(std::min(140, Life(w, p) + 35));
  w.Change(o.i, Code(Soil), 0);
  w.Tally(WaveLane::Grown);
  r = Grows;
  return true;
}

bool AuthoredEffects::PollenFeeds(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  // The roles are reversed from AlgaeFed: `o` gains the life and `p` is used up.
  Life(w, o) = static_cast<std::uint16_t>(std::min(140, Life(w, o) + 18));
  w.Change(p.i, Code(Empty), 0);
  w.Tally(WaveLane::Grown);
  r = Grows;
  return true;
}

bool AuthoredEffects::VinegarEatsLimestone(SandWorld& w, ContactCell, ContactCell o, ContactResult& r) {
  const int count = AddCorrosion(w, o);
  // Every fourth contact puts a bubble at y + 1 if that cell is inside the world and empty. A cell
  // starting at 0 releases its fifth bubble on contact 20, the same call that turns it to sand.
  if (count % 4 == 0 && w.Inside(o.x, o.y + 1) && w.cells[static_cast<std::size_t>(w.Id(o.x, o.y + 1))] == 0)
    w.Set(o.x, o.y + 1, Bubble, 35);
  if (count >= 20) {
    w.Change(o.i, Code(Sand), 0);
    w.Tally(WaveLane::Corroded);
    Mark(w, 2, o);
  }
  r = Fizzes;
  return true;
}

bool AuthoredEffects::BubblePops(SandWorld& w, ContactCell p, ContactCell o, ContactResult& r) {
  // Declines unless the other cell has the Solid trait, so liquids and gases alone do not pop the
  // bubble.
  if (!HasAny(SandContactTables::Traits(w.cells[static_cast<std::size_t>(o.i)]), MatterTrait::Solid)) return false;
  w.Change(p.i, Code(Empty), 0);
  r = Mixes;
  return true;
}

}  // namespace Kestrum2D
