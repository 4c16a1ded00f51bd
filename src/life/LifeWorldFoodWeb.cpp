/*
 * Answers who eats what and applies the result of a bite. Grazing rights come from a table derived
 * once from the food web and widened by a fixed list. Graze wears a plant down over several bites,
 * while Eat takes a living prey at once and links the two bodies by id. Neither checks the diet,
 * so that question has to be settled before they are called.
 */
#include <algorithm>
#include <array>

#include "life/LifeWorld.h"
#include "life/tables/FoodWeb.h"
#include "life/vehicles/DynamicProps.h"

namespace Kestrum2D {

namespace {

// Grazers named on their own, whatever their other prey.
bool ListedGrazer(int s) {
  switch (s) {
    case 50: case 51: case 55: case 65: case 66: case 67: case 72: case 75: case 82: case 83: case 84: case 85:
    case 88: case 102: case 103: case 104: case 105: case 106: case 107: case 110: case 116: case 131: case 141:
    case 147: case 158:
      return true;
    default:
      return false;
  }
}

bool PlantEater(int s) {
  if (s == 2 || s == 125) return false;
  const Species& row = SpeciesTable::At(s);
  if (row.speed <= 0 || !LifeWorld::Walking(s) || DynamicProps::IsVehicle(s)) return false;
  const SpeciesCategory cat = LifeWorld::CategoryOf(s);
  if (cat == SpeciesCategory::Objects || cat == SpeciesCategory::Humans) return false;
  // One prey that is not a plant disqualifies the species, but a species with no prey at all gets
  // through and counts as a plant eater.
  for (int prey = 0; prey < SpeciesTable::Count; ++prey)
    if (FoodWeb::Eats(s, prey) && !LifeWorld::Is(prey, SpeciesCategory::Plants)) return false;
  return true;
}

const std::array<bool, SpeciesTable::Count>& PlantEaters() {
  // The table tests each species against the whole prey range, so it is built on first use and
  // kept.
  static const auto table = [] {
    std::array<bool, SpeciesTable::Count> t{};
    for (int s = 0; s < SpeciesTable::Count; ++s) t[static_cast<std::size_t>(s)] = PlantEater(s);
    return t;
  }();
  return table;
}

}  // namespace

bool LifeWorld::Eats(int predator, int prey) { return FoodWeb::Eats(predator, prey); }

bool LifeWorld::Walking(int species) {
  // These species are decided ahead of the category rule below, which would otherwise settle them
  // by group.
  switch (species) {
    case 52: case 55: case 73: case 74: case 91: case 92: case 125: case 145: return true;
    case 115: return false;
    default: break;
  }
  if (!ValidSpecies(species)) return false;
  switch (CategoryOf(species)) {
    case SpeciesCategory::Fish:
    case SpeciesCategory::Plants:
    case SpeciesCategory::Insects:
    case SpeciesCategory::Spiders:
    case SpeciesCategory::Birds:
    case SpeciesCategory::Objects:
      return false;
    default:
      return true;
  }
}

bool LifeWorld::BroadGrazer(int species) {
  return ValidSpecies(species) && PlantEaters()[static_cast<std::size_t>(species)];
}

bool LifeWorld::Grazes(int grazer, int plant) {
  if (!ValidSpecies(plant) || plant == 30 || plant == 31 || !Is(plant, SpeciesCategory::Plants)) return false;
  return BroadGrazer(grazer) || ListedGrazer(grazer);
}

bool LifeWorld::NibbleOnly(int plant) {
  return ValidSpecies(plant) && SpeciesOf(plant).Height() >= 40 * BodyScale;
}

void LifeWorld::Graze(CreatureState& grazer, CreatureState& plant) {
  grazer.cooldown = 1.4f;
  grazer.feedTime = 0.6f;
  Act(grazer, static_cast<int>(BodyAction::Feeding), 0.6f);
  // A tall plant survives grazing: from growth 0.7 it goes to 0.61, then stops at 0.56.
  if (NibbleOnly(plant.species)) {
    plant.growth = std::max(0.56f, plant.growth - 0.09f);
    return;
  }
  // A low plant at growth 0.7 goes to 0.55, 0.40 and 0.25, so the third bite removes it. Just that
  // last bite counts as eaten and heals the grazer, up to 100.
  plant.growth -= 0.15f;
  if (plant.growth < 0.3f) {
    plant.health = 0;
    plant.reaction = static_cast<std::int32_t>(BodyReaction::Removed);
    CountUp(Eaten);
    grazer.health = std::min(100.0f, grazer.health + 6);
  }
}

void LifeWorld::Eat(CreatureState& eater, CreatureState& prey) {
  // A prey already caught or dying cannot be taken again, and an eater holds one meal at a time,
  // since mealId has room for a single prey.
  if (!prey.Is(BodyReaction::Alive) || eater.mealId != 0) return;
  prey.health = 0;
  prey.reaction = static_cast<std::int32_t>(BodyReaction::Caught);
  prey.captorId = eater.id;
  prey.reactionTime = 0;
  eater.feedTime = 3.2f;
  eater.mealId = prey.id;
  eater.cooldown = 3.4f;
  Act(eater, static_cast<int>(BodyAction::Feeding), 3.2f);
}

}  // namespace Kestrum2D
