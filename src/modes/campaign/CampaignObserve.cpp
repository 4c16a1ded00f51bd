// How the campaign world judges the player's actions and observes the goal every step.
#include <algorithm>
#include <cmath>
#include <vector>

#include "life/LifeWorld.h"
#include "modes/campaign/CampaignCatalog.h"
#include "modes/campaign/CampaignWorld.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

// Token numbers of materials and, from 1000 up, of creatures and devices, as the player's actions
// report them.
constexpr int Eraser = 0, Water = 2, Stone = 3, Wood = 4, Fire = 5, Copper = 8, Snow = 15, Acid = 19, Spark = 22,
              Fuse = 25, Switch = 29, Foam = 163, Gel = 231, Sodium = 241, Potassium = 242;
constexpr int Goldfish = 1000, HoneybeeToken = 1019, TeslaCoil = 1159, Meteor = 1160, Geyser = 1162,
              FreezeRay = 1167, Flamethrower = 1168, Magnet = 1169;
constexpr int AnyToken = -1;
// A species number, compared with CreatureState::species. It shares the value 19 with the Acid
// token, so the two kinds of number must not be mixed; HoneybeeToken is what the player places.
constexpr int Honeybee = 19;
// Compared with CreatureState::action, so it has to match the numbering used there.
constexpr int Pollinating = 7;

// An action of one of the tokens (AnyToken: every token) inside the box (room coordinates,
// inclusive) is relevant on the level.
struct WitnessRule {
  int level;
  std::vector<int> tokens;
  // Both x bounds come first, then both y bounds. As they are inclusive, 138 to 184 covers 47
  // columns.
  int x0, x1, y0, y1;
};

// Wide enough to act as no bound at all, and small enough that its negative and the comparisons
// cannot overflow.
constexpr int Far = 1 << 20;

const std::vector<WitnessRule>& WitnessRules() {
  // Rows of the same level are alternatives: on level 8 a switch counts anywhere, copper only
  // inside its box. Levels 1, 5 and 16 have no row, so RelevantAt is false for them, and a
  // relevant action there has to come from the special cases in Witness.
  static const std::vector<WitnessRule> rules = {
      {0, {Eraser}, 138, 184, 72, 108},
      {0, {Water}, 100, 220, 10, 70},
      {2, {Acid}, 120, 184, 10, 65},
      {3, {Snow}, 100, 220, 10, 65},
      {4, {Water, Snow}, 123, 197, 10, 75},
      {6, {Water}, 80, 240, 0, 45},
      {7, {Goldfish}, -Far, Far, -Far, Far},
      {8, {Switch}, -Far, Far, -Far, Far},
      {8, {Copper}, 40, 285, 15, 175},
      {9, {Switch}, -Far, Far, -Far, Far},
      {9, {Copper}, 40, 285, 15, 175},
      {10, {Switch}, -Far, Far, -Far, Far},
      {10, {Copper}, 40, 285, 15, 175},
      {11, {Fire, Spark, Fuse}, 28, 292, 9, 49},
      {12, {Stone, Wood}, 112, 194, 0, 32},
      {13, {Eraser}, 125, 171, 8, 62},
      {14, {Water, Foam, Gel}, 109, 211, 10, 60},
      {15, {AnyToken}, 110, 170, 10, 60},
      {17, {Sodium, Potassium}, 105, 215, 42, 95},
      {18, {Acid}, 138, 176, 50, 100},
      {19, {Fire, Spark, Fuse}, 20, 300, 9, 49},
      {20, {FreezeRay}, 100, 178, 10, 120},
      {21, {Flamethrower}, 60, 175, 10, 80},
      {22, {Magnet}, 100, 220, 10, 80},
      {23, {Flamethrower}, 60, 112, 10, 80},
      {23, {Magnet}, 145, 205, 10, 80},
      {24, {Geyser}, -Far, Far, -Far, Far},
      {25, {TeslaCoil}, -Far, Far, -Far, Far},
      {27, {TeslaCoil}, -Far, Far, -Far, Far},
      {26, {Meteor}, -Far, Far, -Far, Far},
  };
  return rules;
}

// AnyToken in the list matches whatever token is asked for, so it needs no companions in a row.
bool Contains(const std::vector<int>& tokens, int token) {
  return std::find(tokens.begin(), tokens.end(), AnyToken) != tokens.end() ||
         std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

// Missing, dying or finished.
bool Gone(const CreatureState* body) {
  return body == nullptr || body->Is(BodyReaction::Dying) || body->Is(BodyReaction::Removed);
}

bool Coolant(int code) {
  return code == Code(Element::Water) || code == Code(Element::Ice) || code == Code(Element::Snow);
}

}  // namespace

// Takes x in room coordinates; Witness subtracts offsetX_ first. With an offset of 40, world x 152
// is room x 112, the left edge of the level 12 box.
bool CampaignWorld::RelevantAt(int token, int x, int y) const {
  for (const WitnessRule& rule : WitnessRules())
    if (rule.level == level_->Id && Contains(rule.tokens, token) && x >= rule.x0 && x <= rule.x1 && y >= rule.y0 &&
        y <= rule.y1)
      return true;
  return false;
}

// Tells whether an action counts as the input the level asks for. Quench and level 5 accept their
// tokens at any position, because the real proof is the contact or help that CaptureQualification
// finds later; other cases are decided by the box alone.
bool CampaignWorld::Witness(int token, int x, int y, const SandWorld* world, const LifeWorld* life) {
  if (level_->Goal == CampaignGoal::Quench && (token == Water || token == Snow)) {
    // Must be set before the capture below, which looks for contact only once coolant has been
    // added.
    coolantAdded_ = true;
    if (world != nullptr) CaptureQualification(*world, life);
    return true;
  }
  if (level_->Id == 5 && (token == Water || token == HoneybeeToken)) {
    if (token == Water) rootsRequested_ = true;
    if (token == HoneybeeToken) beeAdded_ = true;
    if (world != nullptr && life != nullptr) CaptureQualification(*world, life);
    return true;
  }
  return RelevantAt(token, x - offsetX_, y);
}

// Sets coolantContact_ and pollinationHelped_, which stay set once true. The evidence can be
// brief, such as water beside lava for a single step, so this runs both on the action and at each
// observation, and it stops searching once the flag is set.
void CampaignWorld::CaptureQualification(const SandWorld& world, const LifeWorld* life) {
  if (level_->Goal == CampaignGoal::Quench && coolantAdded_ && !coolantContact_) {
    const CellBox r = GoalRegion();
    const int lava = Code(Element::Lava), obsidian = Code(Element::Obsidian);
    // The region is clipped to the grid, and the flag in the outer condition ends the rows after
    // the inner break has left the columns.
    for (int y = std::max(0, r.y); y < std::min(world.Height(), r.y + r.h) && !coolantContact_; ++y)
      for (int x = std::max(0, r.x); x < std::min(world.Width(), r.x + r.w); ++x) {
        const int c = world.CellAt(x, y);
        // Obsidian counts by itself, since the lava it came from is no longer there to be seen
        // beside coolant. Lava needs water, ice or snow in one of its four direct neighbours;
        // diagonals do not count.
        if (c == obsidian || (c == lava && (Coolant(world.CellAt(x - 1, y)) || Coolant(world.CellAt(x + 1, y)) ||
                                            Coolant(world.CellAt(x, y - 1)) || Coolant(world.CellAt(x, y + 1))))) {
          coolantContact_ = true;
          break;
        }
      }
  }
  if (level_->Id != 5 || life == nullptr || pollinationHelped_) return;
  for (int id : targets_) {
    const CreatureState* plant = life->Find(id);
    if (plant == nullptr) continue;
    // Water at the roots helps only after the player has added water, so roots that were wet from
    // the start earn nothing.
    if (rootsRequested_ && LifeWorld::RootsHaveWater(world, *plant)) pollinationHelped_ = true;
    // The bee route needs a bee added by the player and a plant that already carries pollen.
    if (!beeAdded_ || plant->pollen <= 0) continue;
    // The plant's y is its base, so half the species height is added to measure the distance from
    // its middle.
    const float cx = plant->x, cy = plant->y + 0.5f * LifeWorld::SpeciesOf(*plant).Height();
    for (const CreatureState& bee : life->Creatures()) {
      if (bee.species != Honeybee || bee.health <= 0 || bee.action != Pollinating) continue;
      // Bees on the protected list belong to the level's own set-up and are passed over, so the
      // help must come from another bee.
      if (std::find(protectedBodies_.begin(), protectedBodies_.end(), bee.id) != protectedBodies_.end()) continue;
      // The distance must be below 16; a bee at exactly 16 does not count.
      if (std::hypot(bee.x - cx, bee.y - cy) < 16) {
        pollinationHelped_ = true;
        break;
      }
    }
  }
}

// Gathers one step's verdict for CampaignRun::Step. The capture goes first because Value reads the
// two flags it sets, so contact made in this step already counts.
CampaignObservation CampaignWorld::Observe(const SandWorld& world, const LifeWorld& life) {
  CaptureQualification(world, &life);
  CampaignObservation o;
  for (int id : targets_) {
    const CreatureState* body = life.Find(id);
    if (Gone(body) || body->health <= 0) o.TargetLost = true;
  }
  // Level 15 demands far more of its protected bodies: health 84 loses there, while elsewhere a
  // body is lost only below 40.
  const float guard = level_->Id == 15 ? 85.0f : 40.0f;
  for (int id : protectedBodies_) {
    const CreatureState* body = life.Find(id);
    if (Gone(body) || body->health < guard) o.ProtectedLost = true;
  }
  // Both start true, so a goal that does not touch them in Value is judged by its value and the
  // player's action alone.
  bool stable = true, qualified = true;
  o.Value = Value(world, life, stable, qualified);
  // Fish are not necessarily in targets_, so each creature of the target species is checked: one
  // dead fish loses the level, even if others are healthy.
  if (level_->Goal == CampaignGoal::FishHabitat)
    for (const CreatureState& c : life.Creatures())
      if (c.species == level_->TargetSpecies && c.health <= 0) o.TargetLost = true;
  o.Stable = stable;
  o.QualifiedInput = qualified;
  return o;
}

// Measures progress in the unit of the goal, to be compared with Target, and clears stable or
// qualified where the number alone would not prove the goal.
std::int32_t CampaignWorld::Value(const SandWorld& world, const LifeWorld& life, bool& stable, bool& qualified) const {
  const CellBox region = GoalRegion();
  auto targets = [&](auto&& counts) {
    std::int32_t n = 0;
    for (int id : targets_) {
      const CreatureState* body = life.Find(id);
      if (body != nullptr && counts(*body)) ++n;
    }
    return n;
  };
  // A panel counts as broken with 10 or fewer glass cells left, so stray fragments do not block
  // the win.
  auto glassBroken = [&](CellBox panel) { return Count(world, panel, Code(Element::Glass)) <= 10 ? 1 : 0; };
  switch (level_->Goal) {
    case CampaignGoal::FillBasin: return Count(world, region, Code(Element::Water));
    case CampaignGoal::Quench:
      // Cooled counts for the whole world, so stone or obsidian must also be present inside the
      // region.
      stable = Count(world, region, Code(Element::Stone)) + Count(world, region, Code(Element::Obsidian)) > 0;
      qualified = coolantContact_;
      return world.Cooled;
    case CampaignGoal::DissolveGate:
      stable = world.Corroded > 0;
      // Progress is the wood lost since the start: 60 cells at first and 15 left give 45. The
      // corrosion check above keeps wood removed without acid from being enough.
      return initialGate_ - Count(world, region, Code(Element::Wood));
    case CampaignGoal::Freeze: return Count(world, region, Code(Element::Ice));
    case CampaignGoal::RescueBody:
      return targets([](const CreatureState& b) { return b.health > 40 && b.burnTime <= 0 && !b.headSubmerged; });
    case CampaignGoal::Pollinate:
      // Compared with the count taken at the start, so only pollination during this run makes the
      // goal stable.
      stable = life.Pollinated > initialPollination_;
      qualified = pollinationHelped_;
      return targets([](const CreatureState& b) { return b.health > 70 && b.pollen > 0; });
    case CampaignGoal::Grow:
      return targets([](const CreatureState& b) { return b.health > 70 && b.growth >= 0.94f; });
    case CampaignGoal::FishHabitat: {
      stable = Count(world, region, Code(Element::Water)) >= 350;
      // Sorting the edges keeps the test valid for a region with negative width or height. The
      // upper edges are exclusive.
      const int x0 = std::min(region.x, region.x + region.w), x1 = std::max(region.x, region.x + region.w);
      const int y0 = std::min(region.y, region.y + region.h), y1 = std::max(region.y, region.y + region.h);
      std::int32_t n = 0;
      for (const CreatureState& c : life.Creatures()) {
        if (c.species != level_->TargetSpecies || c.health <= 90) continue;
        // Floor keeps positions left of or below zero in the right cell: -0.5 becomes -1, where a
        // plain cast would give 0.
        const int x = static_cast<int>(std::floor(c.x)), y = static_cast<int>(std::floor(c.y));
        if (x >= x0 && x < x1 && y >= y0 && y < y1 && world.CellAt(x, y) == Code(Element::Water)) ++n;
      }
      return n;
    }
    case CampaignGoal::Power: return world.Circuits.PoweredLamps;
    case CampaignGoal::Fireworks:
      // Launching gives the value, but the goal holds only once as many fireworks have burst as
      // Target asks for.
      stable = world.Fireworks.Burst >= level_->Target;
      return world.Fireworks.Launched;
    case CampaignGoal::Delivery: {
      std::int32_t best = 0;
      for (int id : targets_) {
        const CreatureState* body = life.Find(id);
        // The value is the room x of the farthest vehicle with health above 70: world x 212.7 with
        // offset 40 gives 172. It stays 0 when none qualifies.
        if (body != nullptr && body->health > 70)
          best = std::max(best, static_cast<std::int32_t>(std::floor(body->x - static_cast<float>(offsetX_))));
      }
      return best;
    }
    case CampaignGoal::Demolish:
      stable = world.Explosions > 0;
      // This level has two panels, each worth 1, so the value runs from 0 to 2. They are given in
      // room coordinates and need the offset added.
      if (level_->Id == 15)
        return glassBroken({136 + offsetX_, 12, 6, 18}) + glassBroken({136 + offsetX_, 50, 6, 18});
      return glassBroken(region);
    case CampaignGoal::Burn:
      stable = world.Burned > 0;
      // Uses the same starting count as DissolveGate, but counts only wood that is still unburnt
      // as remaining.
      return initialGate_ - CountUnburntWood(world, region);
    case CampaignGoal::Collect: return Count(world, region, CampaignCatalog::IronFilings());
  }
  return 0;
}

}  // namespace Kestrum2D
