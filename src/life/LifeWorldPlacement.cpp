/*
 * Manages which creatures exist: it looks them up, places them, erases them and builds the preset
 * habitats. Removal takes two steps, a Removed mark first and compaction of the list afterwards,
 * so that a tick walking the list never has it shrink underneath. New ids come from a counter that
 * is kept above the ids in the list.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "life/LifeWorld.h"
#include "world/SandWorld.h"
#include "world/WorldErrors.h"

namespace Kestrum2D {

namespace {

constexpr std::int32_t kMaxIdentity = std::numeric_limits<std::int32_t>::max();

// The refusal text of a species that must be placed in water; null for any other species.
const char* WaterOnlyNotice(int species) {
  switch (species) {
    case 118: return "Place the boat on water.";
    case 129: return "Place the submarine in water.";
    case 152: return "Drop the depth charge into water.";
    default: return LifeWorld::Is(species, SpeciesCategory::Fish) ? "Place fish inside a pool of water." : nullptr;
  }
}

}  // namespace

bool LifeWorld::PlacedInWater(int species) { return WaterOnlyNotice(species) != nullptr; }

// The result points into the vector, so it must not be kept across a Spawn or a RemoveMarked. A
// body marked Removed is treated as absent even while it is still in the list.
CreatureState* LifeWorld::Find(int id) {
  for (CreatureState& c : creatures_)
    if (c.id == id) return c.Is(BodyReaction::Removed) ? nullptr : &c;
  return nullptr;
}

const CreatureState* LifeWorld::Find(int id) const { return const_cast<LifeWorld*>(this)->Find(id); }

// Goes by health instead of reaction, so a prey that Eat has just caught, with health 0, is not
// found here although Find still returns it.
CreatureState* LifeWorld::FindLiving(int id) {
  for (CreatureState& c : creatures_)
    if (c.id == id && c.health > 0) return &c;
  return nullptr;
}

bool LifeWorld::Contains(int id) const {
  return std::any_of(creatures_.begin(), creatures_.end(), [id](const CreatureState& c) { return c.id == id; });
}

void LifeWorld::RemoveMarked() {
  std::erase_if(creatures_, [](const CreatureState& c) { return c.Is(BodyReaction::Removed); });
}

// Gives the lowest id that is free above both the minimum and the ids in use: bodies 4 and 9 with
// a minimum of 5 give 10. At the largest int it stays there instead of overflowing, which callers
// read as exhausted.
std::int32_t LifeWorld::IdentityFloor(std::span<const CreatureState> bodies, std::int32_t minimum) {
  if (minimum <= 0) throw InvalidDataError("Invalid creature identity counter");
  std::int32_t floor = minimum;
  for (const CreatureState& c : bodies) {
    if (c.id < 0) throw InvalidDataError("Invalid creature identity");
    if (c.id >= floor) floor = c.id == kMaxIdentity ? kMaxIdentity : c.id + 1;
  }
  return floor;
}

// The text reports the outcome: empty when the request is ignored, a reason when it is refused, or
// the species name with "placed" on success.
std::string LifeWorld::Spawn(int species, float x, float y, const SandWorld& world) {
  // Outside data (saved selections, collection tokens) can name any index: place nothing.
  // Nothing joins the list while a tick walks it.
  if (stepping_ || !ValidSpecies(species) || !std::isfinite(x) || !std::isfinite(y)) return {};
  if (Count() >= Limit) return "Habitat is full. Erase a creature to make room.";
  if (const char* notice = WaterOnlyNotice(species))
    if (world.Get(static_cast<int>(x), static_cast<int>(y)) != Code(Element::Water)) return notice;
  const std::int32_t id = IdentityFloor(creatures_, nextIdentity_);
  // The largest id is not handed out here, because stepping the counter past it would overflow.
  if (id == kMaxIdentity) return "This world cannot add more creatures.";

  const bool plant = Is(species, SpeciesCategory::Plants);
  CreatureState c;
  c.id = id;
  c.species = species;
  c.x = x;
  c.y = plant ? Ground(world, x, y) : y;
  // These species face the middle of the world, so one in the left half gets direction 1. The
  // others alternate with the parity of the creature count.
  if (AimsInward(species)) c.direction = x < static_cast<float>(world.Width()) / 2 ? 1.0f : -1.0f;
  else c.direction = Count() % 2 == 1 ? -1.0f : 1.0f;
  c.homeX = x;
  c.homeY = y;
  c.air = AirCapacity(species);
  c.growth = plant ? 0.7f : 1.0f;
  creatures_.push_back(std::move(c));
  nextIdentity_ = id + 1;
  return std::string(SpeciesOf(species).Name) + " placed";
}

bool LifeWorld::AimsInward(int species) { return species == 163 || species == 166 || species == 167 || species == 168; }

// Turns round the first matching body in list order and returns its id, or 0 when none is hit. The
// hit box reaches 0.8 of the height to each side, 4 below the base and 1.2 heights above it.
int LifeWorld::FlipNearbyToy(int species, float x, float y) {
  if (!AimsInward(species)) return 0;
  const float h = SpeciesOf(species).Height();
  for (CreatureState& c : creatures_) {
    if (c.species != species || c.Is(BodyReaction::Removed)) continue;
    if (std::abs(c.x - x) <= 0.8f * h && c.y - 4 <= y && y <= c.y + 1.2f * h) {
      c.direction = c.direction >= 0 ? -1.0f : 1.0f;
      return c.id;
    }
  }
  return 0;
}

void LifeWorld::Erase(float x, float y, float radius) {
  for (CreatureState& c : creatures_) {
    const Vec2 centre = Centre(c);
    const float dx = centre.x - x, dy = centre.y - y;
    // Half the body's height widens the brush: radius 5 on a species of height 20 erases it when
    // its centre is closer than 15. Growth plays no part.
    if (std::sqrt(dx * dx + dy * dy) < radius + 0.5f * SpeciesOf(c).Height()) c.reaction = static_cast<std::int32_t>(BodyReaction::Removed);
  }
  // During a tick the marked bodies stay in the list, and compaction is left for later.
  if (!stepping_) RemoveMarked();
}

// The terrain goes in before the creatures because Spawn reads the world, for instance to find the
// ground under a plant. A mode other than 0 or 1 leaves the bare soil. The identity counter is not
// reset, so ids from the former habitat do not come back.
void LifeWorld::Habitat(SandWorld& world, int mode) {
  creatures_.clear();
  Eaten = Burned = Extinguished = Swatted = Chases = Fights = Stomps = Roars = Escapes = Pollinated = 0;
  world.Clear();
  world.Rect(0, 0, 320, 12, Element::Soil);
  struct Place {
    int species, x, y;
  };
  auto place = [&](std::initializer_list<Place> list) {
    for (const Place& p : list) Spawn(p.species, static_cast<float>(p.x), static_cast<float>(p.y), world);
  };
  if (mode == 0) {
    world.Rect(0, 98, 320, 3, Element::Stone);
    world.Rect(0, 195, 320, 3, Element::Stone);
    world.Rect(155, 198, 3, 102, Element::Glass);
    // A creature's y is the row just above its floor: the stone at 98 is 3 thick, so its walkers
    // stand at 101.
    place({{6, 46, 198}, {7, 95, 198}, {7, 215, 198}, {9, 219, 211}});
    place({{2, 55, 101}, {1, 108, 101}, {10, 148, 101}});
    place({{12, 69, 12}});
    // With seven creatures placed before it, the odd count would give this one direction -1. The
    // species check keeps another body from being turned if the spawn was refused.
    if (!creatures_.empty() && creatures_.back().species == 12) creatures_.back().direction = 1;
    place({{22, 113, 12}, {7, 146, 12}, {13, 250, 156}, {19, 240, 140}, {17, 261, 101}, {16, 223, 101}, {15, 275, 12}});
  } else if (mode == 1) {
    world.Rect(0, 150, 320, 3, Element::Stone);
    world.Rect(25, 12, 3, 70, Element::Wood);
    world.Rect(130, 12, 3, 70, Element::Wood);
    world.Rect(25, 80, 108, 3, Element::Wood);
    place({{11, 70, 12}, {18, 200, 12}, {16, 254, 12}, {15, 223, 12}});
    world.Rect(18, 153, 3, 75, Element::Glass);
    world.Rect(220, 153, 3, 75, Element::Glass);
    world.Rect(18, 225, 205, 3, Element::Glass);
    place({{6, 88, 153}, {14, 148, 153}, {23, 268, 180}});
  }
}

}  // namespace Kestrum2D
