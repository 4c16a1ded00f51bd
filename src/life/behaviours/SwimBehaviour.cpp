/*
 * Moves swimming creatures through water cells and lets them hunt, shock or flee. Each behaviour
 * scans the shared creature list for the nearest living body that passes its food-web test, reacts
 * to it, then tries a step that is taken only if it ends in water. The eel runs its shock first
 * and then hands over to the hunter's code, so shock and bite wait on the same cooldown. Positions
 * are floats cut down to a cell whenever the grid is read, and y grows upwards.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "life/LifeWorld.h"
#include "life/tables/FoodWeb.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

bool WaterAt(const SandWorld& world, float x, float y) {
  return world.Get(static_cast<int>(x), static_cast<int>(y)) == Code(Element::Water);
}

float Dist(float ax, float ay, float bx, float by) { return std::hypot(bx - ax, by - ay); }

}  // namespace

void LifeWorld::SwimHunter(CreatureState& hunter, SandWorld& world, float dt) {
  CreatureState* prey = nullptr;
  // Starts as the sight limit and shrinks to the nearest prey so far, so the ray test below runs
  // only for closer candidates.
  float best = 95;
  for (CreatureState& o : creatures_) {
    if (&o == &hunter || o.health <= 0 || !o.Is(BodyReaction::Alive)) continue;
    if (!FoodWeb::Eats(hunter.species, o.species) || !WaterAt(world, o.x, o.y)) continue;
    const float d = Dist(hunter.x, hunter.y, o.x, o.y);
    if (d >= best || RayBlocked(world, hunter.x, hunter.y, o.x, o.y)) continue;
    best = d;
    prey = &o;
  }

  Vec2 goal;
  if (prey != nullptr) {
    hunter.direction = prey->x >= hunter.x ? 1.0f : -1.0f;
    Act(hunter, static_cast<int>(BodyAction::Chasing), 0.4f);
    // Bite range grows with the prey but is at least 12: a prey of height 10 gives 12, one of
    // height 20 gives 18.
    if (best < std::max(12.0f, 0.9f * SpeciesOf(*prey).Height()) && hunter.cooldown <= 0) Eat(hunter, *prey);
    goal = {prey->x, prey->y};
  } else {
    goal = {hunter.x + 22 * hunter.direction, hunter.y + 7 * std::sin(2 * hunter.age)};
  }

  const float step = SpeciesOf(hunter).Speed() * dt;
  const float d = Dist(hunter.x, hunter.y, goal.x, goal.y);
  Vec2 next = goal;
  // A goal within one step is taken as it is, which avoids overshooting and a division by a zero
  // distance.
  if (d > step) next = {hunter.x + (goal.x - hunter.x) / d * step, hunter.y + (goal.y - hunter.y) / d * step};

  if (WaterAt(world, next.x, next.y)) {
    hunter.x = next.x;
    hunter.y = next.y;
  } else {
    // Blocked by a cell that is not water: turn the patrol round and keep only a small vertical
    // bob, if that stays in water.
    hunter.direction = -hunter.direction;
    const float y2 = hunter.y + 3 * std::sin(2 * hunter.age) * dt;
    if (WaterAt(world, hunter.x, y2)) hunter.y = y2;
  }
  if (!WaterAt(world, hunter.x, hunter.y)) hunter.y = std::max(Ground(world, hunter.x, hunter.y), hunter.y - 20 * dt);
}

void LifeWorld::ElectricEelBehaviour(CreatureState& eel, SandWorld& world, float dt) {
  CreatureState* threat = nullptr;
  float best = 42;
  const Vec2 c = Centre(eel);
  for (CreatureState& o : creatures_) {
    if (&o == &eel || o.health <= 0 || !o.Is(BodyReaction::Alive)) continue;
    if (std::abs(o.x - eel.x) > 42.01f || !FoodWeb::Eats(o.species, eel.species)) continue;
    const float d = Vec2::Distance(c, Centre(o));
    if (d >= best || !Reach(world, eel, o)) continue;
    best = d;
    threat = &o;
  }
  // The column test above is a cheap filter; its slack over 42 leaves the exact limit to the
  // centre distance.
  if (threat != nullptr && eel.cooldown <= 0) {
    eel.direction = threat->x >= eel.x ? 1.0f : -1.0f;
    threat->recoil = 0.55f;
    threat->health -= 9;
    Act(eel, static_cast<int>(BodyAction::Roaring), 0.7f);
    eel.cooldown = 2.2f;
    static constexpr std::array<std::array<int, 2>, 5> sparks{{{-6, 10}, {-3, 9}, {0, 8}, {3, 9}, {6, 10}}};
    for (const auto& [dx, dy] : sparks) {
      const int sx = std::clamp(static_cast<int>(eel.x) + dx, 1, world.Width() - 2);
      const int sy = std::clamp(static_cast<int>(eel.y) + dy, 1, world.Height() - 2);
      world.Set(sx, sy, Element::Spark, 10);
    }
    CountUp(Fights);
  }
  // Runs after the shock, whose new cooldown of 2.2 holds back a bite in the same call.
  SwimHunter(eel, world, dt);
}

void LifeWorld::PufferBehaviour(CreatureState& puffer, const SandWorld& world, float dt) {
  const CreatureState* threat = nullptr;
  float best = 48;
  const Vec2 c = Centre(puffer);
  for (const CreatureState& o : creatures_) {
    if (&o == &puffer || o.health <= 0 || !o.Is(BodyReaction::Alive)) continue;
    if (std::abs(o.x - puffer.x) > 48.01f || !FoodWeb::Eats(o.species, puffer.species)) continue;
    const float d = Vec2::Distance(c, Centre(o));
    if (d >= best) continue;
    best = d;
    threat = &o;
  }
  if (threat != nullptr) {
    // Faces away from the threat: one at x 110 turns a puffer at x 100 to the left.
    puffer.direction = threat->x >= puffer.x ? -1.0f : 1.0f;
    Act(puffer, static_cast<int>(BodyAction::Fleeing), 0.8f);
    puffer.stress = std::min(3.0f, puffer.stress + dt);
  }
  const float nx = puffer.x + puffer.direction * SpeciesOf(puffer).Speed() * dt * 0.7f;
  const float ny = puffer.y + 2 * std::sin(1.8f * puffer.age + 138) * dt;
  if (WaterAt(world, nx, ny)) {
    puffer.x = nx;
    puffer.y = ny;
  } else {
    puffer.direction = -puffer.direction;
  }
}

}  // namespace Kestrum2D
