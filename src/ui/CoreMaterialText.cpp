/*
 * Holds the fixed table of names and descriptions that the item lookups read by material code. The
 * one accessor hands out the same table on each call, without copying it.
 */
#include "ui/CoreMaterialText.h"

namespace Kestrum2D {

// The table and the string literals behind its views live for the whole program, so callers may
// keep the reference or a view taken from a row.
const std::array<CoreMaterialText, CoreMaterialText::Count>& CoreMaterialText::All() {
  // A row's position is its material code, with Erase at 0, Switch at 29 and Embers at 32, so a
  // row inserted in the middle would shift the codes after it. Count must move with the rows:
  // extra rows fail to compile, while missing ones leave empty strings at the end.
  static constexpr std::array<CoreMaterialText, Count> rows = {{
      {"Erase", "Erase particles and creatures"},
      {"Sand", "Falling grains; extreme heat makes glass"},
      {"Water", "Flows, cools lava, extinguishes and boils"},
      {"Stone", "Solid construction material"},
      {"Wood", "Burns with contact or conducted heat"},
      {"Fire", "Ignites fuel and heats nearby matter"},
      {"Lava", "Molten rock cools against water"},
      {"Oil", "Floats, coats creatures and burns"},
      {"Copper", "Conducts heat and electrical pulses"},
      {"Steam", "Rises; condenses against cold matter"},
      {"Gas", "Light tracer gas rises"},
      {"Liquid", "Generic liquid sample"},
      {"Minerals", "Falling mineral grains"},
      {"Ash", "Fine combustion residue"},
      {"Ice", "Solid frozen water; melts when heated"},
      {"Snow", "Frozen grains; melt into water"},
      {"Soil", "Planting soil; falls and settles"},
      {"Seed", "Sprouts and grows on moist soil or sand"},
      {"Plant", "Grows branches; burns and corrodes"},
      {"Acid", "Corrodes most matter; glass contains it"},
      {"Gunpowder", "Heat or sparks trigger chain blasts"},
      {"Smoke", "Rising combustion smoke"},
      {"Spark", "Brief electrical/heat pulse; energizes copper"},
      {"Salt", "Dissolves when touching water"},
      {"Glass", "Solid transparent barrier; resists acid"},
      {"Fuse", "Burnable connection for fire chains"},
      {"Coal", "Combustible falling fuel"},
      {"Battery", "Place a two-terminal power source; complete a return loop"},
      {"Lamp", "Wire both terminals into a closed powered loop"},
      {"Switch", "Tap its body, or press C, to open or close the circuit"},
      {"Explosive", "Heat or sparks trigger a stronger destructive blast"},
      {"Firework", "Ignite with heat, fuse or sparks: launches and bursts in colour"},
      {"Embers", "Falling hot pixels ignite nearby fuel"},
  }};
  return rows;
}

}  // namespace Kestrum2D
