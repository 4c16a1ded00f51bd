/*
 * Settles meetings between self-moving bodies, pair by pair, when at least one faces the other.
 * Two vehicles explode and are thrown apart, a much taller walker tramples a smaller one, and in
 * the remaining cases whoever faces the other turns round. A cooldown kept by body id stops the
 * same meeting from firing again on the following steps. The clock for it advances only in
 * ResolveCollisions.
 */
#include <algorithm>
#include <cmath>

#include "life/LifeWorld.h"
#include "life/vehicles/DynamicProps.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

// The reaches of both bodies are added: a vehicle and a walker, each 20 high, meet at a distance
// of 16 + 6 = 22.
float LifeWorld::CollisionReach(const CreatureState& c, float h) {
  return (DynamicProps::IsVehicle(c.species) ? 0.8f : 0.3f) * h;
}

bool LifeWorld::CollidesNow(const CreatureState& c) {
  return c.health > 0 && c.Is(BodyReaction::Alive) && c.action != static_cast<int>(BodyAction::Crushed) &&
         c.mealId == 0;
}

bool LifeWorld::Cooling(const CreatureState& c) const {
  const auto it = bumpUntil_.find(c.id);
  return it != bumpUntil_.end() && it->second > bumpClock_;
}

void LifeWorld::Cool(const CreatureState& c) { bumpUntil_[c.id] = bumpClock_ + BumpCooldown; }

void LifeWorld::ResolveCollisions(SandWorld& world, float dt) {
  bumpClock_ += dt;
  PruneById(bumpUntil_);
  const std::size_t count = creatures_.size();
  // The scratch arrays only grow. Stale values do no harm, since the loop below rewrites the first
  // count entries on each step.
  if (collisionMover_.size() < count) {
    collisionMover_.assign(std::max<std::size_t>(Limit, count), 0);
    collisionReach_.assign(std::max<std::size_t>(Limit, count), 0.0f);
  }
  for (std::size_t i = 0; i < count; ++i) {
    const CreatureState& b = creatures_[i];
    const int s = b.species;
    const bool device = s == 163 || s == 166 || s == 167 || s == 168;
    collisionMover_[i] = !device && SpeciesOf(b).Speed() > 0 && (DynamicProps::IsVehicle(s) || Walking(s));
    collisionReach_[i] = CollisionReach(b, SpeciesOf(b).Height() * b.growth);
  }

  for (std::size_t i = 0; i < count; ++i) {
    if (!collisionMover_[i]) continue;
    for (std::size_t j = i + 1; j < count; ++j) {
      if (!collisionMover_[j]) continue;
      CreatureState& a = creatures_[i];
      CreatureState& b = creatures_[j];
      // Tested for each pair, not cached with the mover flags, because an earlier pair in this
      // same pass may have killed one of them.
      if (!CollidesNow(a) || !CollidesNow(b)) continue;
      if (std::abs(a.y - b.y) > 8 || std::abs(a.x - b.x) > collisionReach_[i] + collisionReach_[j]) continue;
      // At equal x the body with the lower index counts as left, so the pair has a defined order.
      const bool aLeft = a.x <= b.x;
      CreatureState& left = aLeft ? a : b;
      CreatureState& right = aLeft ? b : a;
      // Both flags are taken before any direction changes, as the branches below turn the bodies.
      // A body catching up with another from behind also counts, with only the rear one facing.
      const bool leftFaces = left.direction > 0, rightFaces = right.direction < 0;
      if (!leftFaces && !rightFaces) continue;
      if (Cooling(left) || Cooling(right)) continue;

      const float hl = SpeciesOf(left).Height() * left.growth;
      const float hr = SpeciesOf(right).Height() * right.growth;
      const bool leftVehicle = DynamicProps::IsVehicle(left.species);
      const bool rightVehicle = DynamicProps::IsVehicle(right.species);

      if (leftVehicle && rightVehicle) {
        // The blast sits a little above the lower body's base: with y 40 and 44 and heights 20 and
        // 30, the row is 40 + 7 = 47. The clamp keeps it off the world's border rows.
        const int row = std::clamp(static_cast<int>(std::min(left.y, right.y) + 0.35f * std::min(hl, hr)), 1,
                                   world.Height() - 2);
        world.Explode(static_cast<int>((left.x + right.x) / 2), row, 14, false);
        for (CreatureState* c : {&left, &right}) {
          const bool isLeft = c == &left;
          c->chassisDamage = std::max(c->chassisDamage, 0.6f);
          Dent(*c, 0.35f, isLeft ? leftFaces : rightFaces);
          c->vx = isLeft ? -18.0f : 18.0f;
          c->vy = std::max(c->vy, 10.0f);
          Cool(*c);
        }
        left.direction = -1;
        right.direction = 1;
        continue;
      }

      if (!leftVehicle && !rightVehicle) {
        // At equal heights the left one counts as the bigger. Trampling needs the bigger one to
        // face the smaller; otherwise the pair falls through to turning round.
        const bool leftBigger = hl >= hr;
        CreatureState& big = leftBigger ? left : right;
        CreatureState& small = leftBigger ? right : left;
        const bool faces = leftBigger ? leftFaces : rightFaces;
        if (faces && (leftBigger ? hl : hr) >= TrampleRatio * (leftBigger ? hr : hl)) {
          // Negative health makes CollidesNow refuse the victim in later pairs.
          small.health = -1;
          CountUp(Stomps);
          Act(big, static_cast<int>(BodyAction::Stomping), 1);
          Cool(big);
          continue;
        }
      }

      // A vehicle meeting a walker ends here as well. Only a body that turns gets the cooldown;
      // one already facing away is left as it was.
      if (leftFaces) {
        left.direction = -1;
        Act(left, static_cast<int>(BodyAction::Fleeing), 0.35f);
        Cool(left);
      }
      if (rightFaces) {
        right.direction = 1;
        Act(right, static_cast<int>(BodyAction::Fleeing), 0.35f);
        Cool(right);
      }
    }
  }
}

}  // namespace Kestrum2D
