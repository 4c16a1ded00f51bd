/*
 * Steers one flying body for a turn by choosing a point to aim at, stepping toward it and turning
 * back from obstacles. The aim comes from the nearest reachable prey, plant or threat, or from a
 * wavy path ahead when there is none. The scan acts on each closer creature as it is found, so an
 * earlier one may be eaten or pollinated before a nearer one takes over the aim.
 */
#include <algorithm>
#include <cmath>

#include "life/LifeWorld.h"
#include "life/tables/FoodWeb.h"
#include "world/InteractionCatalog.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

void LifeWorld::FlyAround(CreatureState& fly, const SandWorld& world, float dt) {
  if (fly.trapped) return;
  const Vec2 at{fly.x, fly.y};
  Vec2 aim{fly.x + 35 * fly.direction, fly.y + 16 * std::sin(1.7f * fly.age + fly.homeX)};
  const bool pollinator = InteractionCatalog::Pollinator(fly.species);

  // Serves as both the range limit and the closest distance so far.
  float best = 85;
  for (CreatureState& o : creatures_) {
    if (&o == &fly || o.health <= 0 || std::abs(o.x - fly.x) > 85.01f) continue;
    const bool prey = FoodWeb::Eats(fly.species, o.species);
    const bool plant = pollinator && Is(o.species, SpeciesCategory::Plants);
    // Species 9 also flees species 7, which swats it in LandBehaviour.
    const bool threat = FoodWeb::Eats(o.species, fly.species) || (o.species == 7 && fly.species == 9);
    if (!prey && !plant && !threat) continue;
    const Vec2 c = Centre(o);
    const float d = Vec2::Distance(c, at);
    if (d >= best || !Reach(world, fly, o)) continue;
    best = d;
    aim = plant && !prey && !threat ? Vec2{c.x, c.y + 0.5f * SpeciesOf(o).Height()} : c;
    if (threat) {
      // At zero distance there is no direction to flee in, so the flyer's own heading is used.
      const Vec2 away = d > 0 ? (at - c) * (1 / d) : Vec2{fly.direction, 0};
      aim = at + away * 35;
      Act(fly, static_cast<int>(BodyAction::Fleeing), 0.8f);
    } else if (prey) {
      Act(fly, static_cast<int>(BodyAction::Chasing), 0.8f);
      if (d < 10 * BodyScale) Eat(fly, o);
    } else if (Vec2::Distance(aim, at) < 13 * BodyScale && fly.cooldown <= 0) {
      // Pollinated from the flower head, where the flyer hovers.
      fly.cooldown = 3;
      o.pollen = 8;
      o.growth = std::min(1.2f, o.growth + 0.03f);
      CountUp(Pollinated);
      Act(fly, static_cast<int>(BodyAction::Pollinating), 0.8f);
    }
  }

  const bool burning = fly.burnTime > 0;
  if (burning) aim = aim + Vec2{7 * std::sin(9 * fly.age), 10 * std::sin(7 * fly.age)};

  const float step = SpeciesOf(fly).Speed() * dt * (burning ? 1.12f : 1.0f);
  const float d = Vec2::Distance(aim, at);
  const Vec2 next = d <= step ? aim : at + (aim - at) * (step / d);

  const float top = static_cast<float>(world.Height() - 16);
  const bool blocked = RayBlocked(world, fly.x, fly.y, next.x + 4 * fly.direction, next.y) ||
                       Solid(world.Get(static_cast<int>(next.x), static_cast<int>(next.y)));
  if (blocked) {
    fly.direction = -fly.direction;
    // A blocked flyer turns round and climbs instead, which helps it over the obstacle.
    const float y2 = fly.y + 18 * dt;
    if (!Solid(world.Get(static_cast<int>(fly.x), static_cast<int>(y2 + 3)))) fly.y = std::min(y2, top);
    return;
  }
  fly.direction = next.x < fly.x ? -1.0f : 1.0f;
  fly.x = next.x;
  fly.y = std::clamp(next.y, 3.0f, top);
}

}  // namespace Kestrum2D
