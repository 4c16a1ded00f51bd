/*
 * Advances the creatures by one time step and chooses which behaviour each living body runs. Step
 * takes the bodies in order through timers, a pending strike, the reaction state, swimming or a
 * routine, the side borders and contact. Blasts, contacts and collisions are then settled for the
 * whole population, after which spent bodies start dying and marked ones are removed. Bodies refer
 * to one another by id, and those ids are looked up again when used, because the other creature
 * may have gone since. The simpler routines for spiders, plants and plain fish are here too.
 */
#include <algorithm>
#include <cmath>

#include "life/LifeWorld.h"
#include "life/vehicles/DynamicProps.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

// Who runs which routine in a body's own turn, first match wins.
enum class TickRoutine {
  WebSpider,
  Rocket,
  Plant,
  SwimHunter,
  ElectricEel,
  Puffer,
  PlainFish,
  Fly,
  Vehicle,
  Machine,
  ReactiveProp,
  HorizonProp,
  Toy,
  SitOnGround,
  Land,
};

bool SwimHunterSpecies(int s) {
  switch (s) {
    case 58: case 68: case 69: case 86: case 112: case 113: case 122: case 133: case 143: case 157: return true;
    default: return false;
  }
}

// Exempts these species from Fly when their category is Insects or Birds. The same eight ids open
// the switch in WalksOnLand, so a change to one list leaves the other disagreeing.
bool Walker(int s) {
  switch (s) {
    case 52: case 55: case 73: case 74: case 91: case 92: case 125: case 145: return true;
    default: return false;
  }
}

// The order carries meaning: single species and special states are tested ahead of the broad
// categories that might also claim them. Moving the Fish or Objects test up would take bodies away
// from their own routines.
TickRoutine RoutineOf(const CreatureState& b, const SandWorld& world) {
  const int s = b.species;
  const SpeciesCategory cat = LifeWorld::CategoryOf(s);
  if (cat == SpeciesCategory::Spiders) return TickRoutine::WebSpider;
  // Species 79 takes this routine just while it burns or launches; otherwise it drops through to
  // the later tests.
  if (s == 79 && (b.burnTime > 0 || b.action == static_cast<int>(BodyAction::Launching))) return TickRoutine::Rocket;
  if (cat == SpeciesCategory::Plants) return TickRoutine::Plant;
  // Species 101 swims while the cell at its position is water and is sorted by the later tests
  // elsewhere, so its routine can change from one turn to the next.
  if (SwimHunterSpecies(s) ||
      (s == 101 && world.Get(static_cast<int>(b.x), static_cast<int>(b.y)) == Code(Element::Water)))
    return TickRoutine::SwimHunter;
  if (s == 135) return TickRoutine::ElectricEel;
  if (s == 138) return TickRoutine::Puffer;
  if (cat == SpeciesCategory::Fish) return TickRoutine::PlainFish;
  if (s == 115) return TickRoutine::Fly;
  if ((cat == SpeciesCategory::Insects || cat == SpeciesCategory::Birds) && !Walker(s)) return TickRoutine::Fly;
  if (DynamicProps::IsVehicle(s)) return TickRoutine::Vehicle;
  if (s == 99 || s == 117 || s == 118 || s == 129 || s == 149) return TickRoutine::Machine;
  if (s >= 150 && s <= 154) return TickRoutine::ReactiveProp;
  if (s >= 159 && s <= 162) return TickRoutine::HorizonProp;
  if (s >= 163 && s <= 171) return TickRoutine::Toy;
  if (cat == SpeciesCategory::Objects) return TickRoutine::SitOnGround;
  return TickRoutine::Land;
}

// Clears the stepping flag however the tick ends.
struct SteppingGuard {
  bool& flag;
  explicit SteppingGuard(bool& f) : flag(f) { flag = true; }
  ~SteppingGuard() { flag = false; }
};

float Distance(LifeWorld::Vec2 a, LifeWorld::Vec2 b) { return Engine::Vec2::Distance(a, b); }

}  // namespace

void LifeWorld::Step(SandWorld& world, float dt) {
  SteppingGuard guard(stepping_);
  const float W = static_cast<float>(world.Width());
  const float H = static_cast<float>(world.Height());

  // Starting positions are kept so that the gait can be measured from the net movement of the
  // whole step, after borders and collisions have had their say.
  gaitStepStarts_.clear();
  for (const CreatureState& c : creatures_)
    if (c.species == 1 || c.species == 2) gaitStepStarts_.emplace_back(c.id, c.x);

  DrainPhysicalBlasts(world);

  for (std::size_t i = 0; i < creatures_.size(); ++i) {
    // This reference is held through the calls below, so nothing they do may invalidate references
    // into creatures_.
    CreatureState& b = creatures_[i];
    b.age += dt;
    b.recoil = std::max(0.0f, b.recoil - dt);
    b.roarTime = std::max(0.0f, b.roarTime - dt);
    AdvanceStrike(b, world, dt);
    // A true result means the reaction used up the turn, so cooldown, routine and border handling
    // are skipped for this body.
    if (AdvanceReaction(b, world, dt)) continue;

    b.cooldown = std::max(0.0f, b.cooldown - dt);
    // A wreck's crushed pose does not run out, so a saved wreck comes back as it was.
    if (b.action != static_cast<int>(BodyAction::Crushed) || !DynamicProps::IsVehicle(b.species))
      b.actionTime = std::max(0.0f, b.actionTime - dt);
    // The exact comparison works because std::max returns precisely zero once the time has run
    // out.
    if (b.actionTime == 0) b.action = 0;

    // A stale meal id would block the routine below for good, since it runs only with no meal
    // held.
    if (b.mealId != 0 && !Contains(b.mealId)) b.mealId = 0;
    // Swimming replaces the routine for this turn. A body holding a meal does neither and stays
    // where it is.
    if (!AdvanceWaterMotion(b, world, dt) && b.mealId == 0) RunRoutine(b, world, dt);

    // The side margin follows the height up to a cap: a height of 20 gives 22.4 cells, a height of
    // 100 gives 60. Direction is turned inward so the body does not keep pressing against the
    // border.
    const float m = std::min(60.0f, 1.12f * SpeciesOf(b).Height());
    if (b.x < m) {
      b.x = m;
      b.direction = 1;
    }
    if (b.x > W - m) {
      b.x = W - m;
      b.direction = -1;
    }
    ContactBody(b, world, dt);
    b.feedTime = std::max(0.0f, b.feedTime - dt);
  }

  DrainPhysicalBlasts(world);
  ResolveDynamicContacts(world, dt);
  ResolveCollisions(world, dt);
  PruneById(hullCaches_);

  for (CreatureState& b : creatures_) {
    // Rows count upward, so this keeps headroom above the body: with 200 rows and a scaled height
    // of 50 the highest y is 199 - 70 = 129. Upward speed is dropped there as well.
    const float top = (H - 1) - 1.4f * SpeciesOf(b).Height() * b.growth;
    if (b.y > top) {
      b.y = std::max(0.0f, top);
      b.vy = std::min(b.vy, 0.0f);
    }
    b.y = std::max(0.0f, b.y);
  }
  // Catches bodies hurt after their own turn, so they start dying in this step rather than the
  // next. Caught bodies are not Alive and are left to their captor.
  for (CreatureState& b : creatures_)
    if (b.health <= 0 && b.Is(BodyReaction::Alive)) {
      b.reaction = static_cast<std::int32_t>(BodyReaction::Dying);
      b.reactionTime = 0;
      b.mealId = 0;
    }
  for (const auto& [id, startX] : gaitStepStarts_) {
    for (CreatureState& b : creatures_) {
      if (b.id != id) continue;
      if ((b.species == 1 || b.species == 2) && b.Is(BodyReaction::Alive) && std::abs(b.vy) < 0.01f &&
          b.struggle <= 0.1f)
        b.gaitDistance += std::abs(b.x - startX) / (SpeciesOf(b).Height() * b.growth);
      break;
    }
  }
  gaitStepStarts_.clear();
  RemoveMarked();
}

// Lands the blow that LandBehaviour started by setting strikeTime to 0.8. It falls when the timer
// drops below 0.43, about 0.37 seconds in.
void LifeWorld::AdvanceStrike(CreatureState& b, const SandWorld& world, float dt) {
  if (b.strikeTime <= 0 || b.health <= 0) return;
  b.strikeTime = std::max(0.0f, b.strikeTime - dt);
  if (b.strikeTime >= 0.43f || b.strikeHit) return;
  // Marked before the target is checked, so a strike that misses is spent and cannot land later in
  // the same swing.
  b.strikeHit = true;
  CreatureState* target = FindLiving(b.strikeTarget);
  if (target == nullptr || !Reach(world, b, *target) || Distance(Centre(b), Centre(*target)) >= 80 * BodyScale) return;
  const bool rex = b.species == 6;
  target->recoil = 0.55f;
  target->health -= rex ? 12.0f : 10.0f;
  QueueImpact("body", rex ? 56.0f : 40.0f, (target->x + b.x) / 2);
  CountUp(Fights);
}

// Returns true when the body's state decides its turn, which holds for Caught, Dying and Removed.
// An Alive body with health left gets false and goes on to its routine.
bool LifeWorld::AdvanceReaction(CreatureState& b, SandWorld& world, float dt) {
  const float W = static_cast<float>(world.Width());
  const float H = static_cast<float>(world.Height());
  if (b.Is(BodyReaction::Caught)) {
    b.reactionTime += dt;
    CreatureState* captor = FindLiving(b.captorId);
    // Losing the captor does not free the prey; it goes on to die.
    if (captor == nullptr) {
      b.reaction = static_cast<std::int32_t>(BodyReaction::Dying);
      b.reactionTime = 0;
      return true;
    }
    const Vec2 m = Mouth(*captor);
    b.direction = captor->direction;
    const float theta = BodyAngle(b);
    // The offset from the captor's mouth shrinks as Swallow grows, which draws the body in.
    const float h = SpeciesOf(b).Height() * b.growth * 1.1f * (1 - Swallow(b));
    // For the first 0.7 seconds the prey closes part of the gap each turn, a tenth of it at dt =
    // 0.02, and after that it sits exactly at the mouth.
    const float f = b.reactionTime < 0.7f ? std::clamp(5 * dt, 0.0f, 1.0f) : 1.0f;
    b.x = std::clamp(b.x + (m.x + std::sin(theta) * h - b.x) * f, 1.0f, W - 1);
    b.y = std::clamp(b.y + (m.y - std::cos(theta) * h - b.y) * f, 1.0f, H - 2);
    ContactBody(b, world, dt);
    if (b.reactionTime >= 3.2f) {
      // Clearing the meal lets the captor run its routine again; until then Step holds it still.
      captor->mealId = 0;
      b.reaction = static_cast<std::int32_t>(BodyReaction::Removed);
      captor->feedTime = 0.6f;
      CountUp(Eaten);
      captor->health = std::min(100.0f, captor->health + 12);
    }
    return true;
  }
  // The new state falls through into the Dying block below, so the first dying turn happens at
  // once.
  if (b.Is(BodyReaction::Alive) && b.health <= 0) {
    b.reaction = static_cast<std::int32_t>(BodyReaction::Dying);
    b.reactionTime = 0;
  }
  if (b.Is(BodyReaction::Dying)) {
    b.reactionTime += dt;
    ContactBody(b, world, dt);
    // A vehicle's wreck moves with the vehicle motion; it does not fall like a body.
    if (AdvanceDynamicWreck(b, world, dt)) return true;
    const float g = Ground(world, b.x, b.y);
    if (g < b.y) {
      // A drowned body sinks gently, reaching at most 5 cells per second, where others fall at up
      // to 70.
      b.vy = b.drowned ? std::max(-5.0f, b.vy - 8 * dt) : std::max(-70.0f, b.vy - 45 * dt);
      b.y = std::max(g, b.y + b.vy * dt);
    }
    // A body still burning after ten seconds of dying leaves ash and is marked for removal.
    if (b.burnTime > 0 && b.reactionTime > 10) {
      world.Paint(static_cast<int>(b.x), static_cast<int>(b.y) + 2, 3, Element::Ash);
      b.reaction = static_cast<std::int32_t>(BodyReaction::Removed);
    }
    return true;
  }
  return b.Is(BodyReaction::Removed);
}

void LifeWorld::RunRoutine(CreatureState& b, SandWorld& world, float dt) {
  switch (RoutineOf(b, world)) {
    case TickRoutine::WebSpider: WebSpider(b, world, dt); break;
    case TickRoutine::Plant: Plant(b, world, dt); break;
    case TickRoutine::PlainFish: PlainFishSwim(b, world, dt); break;
    case TickRoutine::SitOnGround: b.y = Ground(world, b.x, b.y); break;
    case TickRoutine::SwimHunter: SwimHunter(b, world, dt); break;
    case TickRoutine::ElectricEel: ElectricEelBehaviour(b, world, dt); break;
    case TickRoutine::Puffer: PufferBehaviour(b, world, dt); break;
    case TickRoutine::Fly: FlyAround(b, world, dt); break;
    case TickRoutine::Land: LandBehaviour(b, world, dt); break;
    case TickRoutine::Rocket: RocketBehaviour(b, world, dt); break;
    case TickRoutine::Vehicle: VehicleBehaviour(b, world, dt); break;
    case TickRoutine::Machine:
      switch (b.species) {
        case 99: CannonBehaviour(b, world, dt); break;
        case 117: HelicopterBehaviour(b, world, dt); break;
        case 118: SailboatBehaviour(b, world, dt); break;
        case 129: SubmarineBehaviour(b, world, dt); break;
        // Takes 149, the one Machine id without a case of its own.
        default: RescueDroneBehaviour(b, world, dt); break;
      }
      break;
    case TickRoutine::ReactiveProp: ReactivePropBehaviour(b, world, dt); break;
    case TickRoutine::HorizonProp: HorizonPropBehaviour(b, world, dt); break;
    case TickRoutine::Toy: ToyPropBehaviour(b, world, dt); break;
  }
}

// Traps flies near the web's home point and sends the spider after the first one in creature
// order, or back home when there is none. The range is measured from home, so it does not move
// with the spider. Setting trapped is what stops the fly in FlyAround.
void LifeWorld::WebSpider(CreatureState& spider, const SandWorld& world, float dt) {
  const Vec2 home{spider.homeX, spider.homeY};
  CreatureState* target = nullptr;
  for (CreatureState& fly : creatures_) {
    if (fly.species != 9 || fly.health <= 0) continue;
    // The cheap test on x comes first; its small slack keeps rounding from rejecting a fly that
    // the exact distance would accept.
    if (std::abs(fly.x - spider.homeX) <= 31.01f * BodyScale + 0.01f && Distance({fly.x, fly.y}, home) < 31 * BodyScale) {
      fly.trapped = true;
      fly.trappedTime += dt;
      if (target == nullptr) target = &fly;
    }
  }
  const Vec2 goal = target ? Vec2{target->x, target->y} : home;
  const Vec2 at{spider.x, spider.y};
  const float d = Distance(at, goal);
  const float step = 14 * dt;
  // Snapping to the goal prevents overshoot and also covers d = 0, which the division below could
  // not take.
  if (d <= step) {
    spider.x = goal.x;
    spider.y = goal.y;
  } else {
    spider.x += (goal.x - at.x) / d * step;
    spider.y += (goal.y - at.y) / d * step;
  }
  if (target && target->trappedTime > 1.5f && Distance({spider.x, spider.y}, goal) < 5 * BodyScale) Eat(spider, *target);
  (void)world;
}

void LifeWorld::Plant(CreatureState& p, const SandWorld& world, float dt) {
  const bool watered = RootsHaveWater(world, p);
  if (p.pollen > 0) p.pollen = std::max(0.0f, p.pollen - dt);
  // Pollen or water is enough for growth, and growth stops at 1.2.
  if (p.pollen > 0 || watered) p.growth = std::min(1.2f, p.growth + RootGrowthRate(world, p, watered) * dt);
  p.y = Ground(world, p.x, p.y);
  // From here on the code concerns species 126 alone, which eats one creature of species 93 or 9
  // per turn when it is close and in clear line.
  if (p.species != 126 || p.cooldown > 0) return;
  for (CreatureState& prey : creatures_) {
    if (&prey == &p || prey.health <= 0 || (prey.species != 93 && prey.species != 9)) continue;
    if (std::abs(prey.x - p.x) > 18.01f * BodyScale + 0.01f) continue;
    if (Distance(Centre(prey), Centre(p)) >= 18 * BodyScale || !Reach(world, p, prey)) continue;
    Eat(p, prey);
    Act(p, static_cast<int>(BodyAction::Stomping), 0.9f);
    break;
  }
}

void LifeWorld::PlainFishSwim(CreatureState& f, const SandWorld& world, float dt) {
  // The next position is tested before it is taken, so the fish moves only into water. The species
  // number shifts the phase of the bobbing.
  const float nx = f.x + f.direction * SpeciesOf(f).Speed() * dt;
  const float ny = f.y + std::sin(1.8f * f.age + static_cast<float>(f.species)) * 3 * dt;
  const int water = Code(Element::Water);
  if (world.Get(static_cast<int>(nx), static_cast<int>(ny)) == water) {
    f.x = nx;
    f.y = ny;
    return;
  }
  f.direction = -f.direction;
  // A fish out of water sinks at 20 cells per second until it meets the ground.
  if (world.Get(static_cast<int>(f.x), static_cast<int>(f.y)) != water)
    f.y = std::max(Ground(world, f.x, f.y), f.y - 20 * dt);
}

bool LifeWorld::RootsHaveWater(const SandWorld& world, const CreatureState& plant) {
  const int row = static_cast<int>(plant.y) - 2;
  const int col = static_cast<int>(plant.x);
  // Probes seven columns, from 9 left to 9 right in steps of 3, along one row two below the
  // plant's base.
  for (int dx = -9; dx <= 9; dx += 3) {
    const int c = world.Get(col + dx, row);
    if (c == Code(Element::Water) || c == Code(Element::Mud)) return true;
  }
  return false;
}

float LifeWorld::RootGrowthRate(const SandWorld& world, const CreatureState& plant, bool watered) {
  if (!watered) return 0.025f;
  const int row = static_cast<int>(plant.y);
  const int col = static_cast<int>(plant.x);
  bool compost = false;
  for (int y = row; y >= row - 6; --y)
    for (int x = col - 9; x <= col + 9; ++x) {
      const int c = world.Get(x, y);
      if (c == Code(Element::Fertilizer)) return 0.045f;
      // Compost is just noted, because fertilizer found later in the scan gives the higher rate
      // and must win.
      compost = compost || c == Code(Element::Compost);
    }
  return compost ? 0.035f : 0.025f;
}

void LifeWorld::Act(CreatureState& b, int action, float seconds) {
  // A crushed vehicle keeps its pose whatever else asks to act, matching Step, which does not run
  // that pose's time down.
  if (b.action == static_cast<int>(BodyAction::Crushed) && DynamicProps::IsVehicle(b.species) &&
      action != static_cast<int>(BodyAction::Crushed))
    return;
  b.action = action;
  b.actionTime = seconds;
}

// Tests for a clear line between the two centres and sets no distance limit, so callers check the
// range themselves.
bool LifeWorld::Reach(const SandWorld& world, const CreatureState& a, const CreatureState& b) {
  const Vec2 ca = Centre(a), cb = Centre(b);
  return !RayBlocked(world, ca.x, ca.y, cb.x, cb.y);
}

}  // namespace Kestrum2D
