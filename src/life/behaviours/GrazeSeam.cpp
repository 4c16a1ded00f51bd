/*
 * Sorts species into land walkers and others, with listed ids overriding whatever their category
 * would say.
 */
#include "life/LifeWorld.h"
#include "life/vehicles/DynamicProps.h"

namespace Kestrum2D {

bool LifeWorld::WalksOnLand(int species) {
  switch (species) {
    case 52: case 55: case 73: case 74: case 91: case 92: case 125: case 145: return true;
    case 115: return false;
    default: break;
  }
  // Stops an invalid id from reaching CategoryOf; unless it was listed above, it counts as not
  // walking.
  if (!ValidSpecies(species)) return false;
  switch (CategoryOf(species)) {
    case SpeciesCategory::Fish: case SpeciesCategory::Plants: case SpeciesCategory::Insects:
    case SpeciesCategory::Spiders: case SpeciesCategory::Birds: case SpeciesCategory::Objects: return false;
    default: return true;
  }
}

bool LifeWorld::GrazeCandidate(const CreatureState&, const CreatureState&) { return false; }

void LifeWorld::GrazeOn(CreatureState&, CreatureState&) {}

}  // namespace Kestrum2D
