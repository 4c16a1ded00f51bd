/*
 * Lets the sounds read a life world that may be absent: without one nothing is drained, the toy
 * list comes back empty and both counters read 0.
 */
#include "app/sound/LifeWorldSounds.h"

#include "app/sound/GameAudio.h"
#include "life/LifeWorld.h"

namespace Kestrum2D {

void LifeWorldSounds::DrainImpactEvents(const ImpactReceiver& receive) {
  if (life_) life_->DrainImpactEvents(receive);
}

void LifeWorldSounds::Toys(std::vector<ToyBody>& out) const {
  out.clear();
  if (!life_) return;
  for (const CreatureState& c : life_->Creatures()) {
    // Species 163 to 169 map to loops 0 to 6.
    const int loop = c.species - GameAudio::FirstToySpecies;
    if (loop < 0 || loop >= GameAudio::ToyLoops) continue;
    out.push_back({c.species, c.x, c.age, c.waterHeld, c.cooldown});
  }
}

int LifeWorldSounds::Roars() const { return life_ ? life_->Roars : 0; }

int LifeWorldSounds::Stomps() const { return life_ ? life_->Stomps : 0; }

}  // namespace Kestrum2D
