#pragma once

#include <memory>

#include "app/sound/LifeSounds.h"

namespace Kestrum2D {

class LifeWorld;

// The running life world as the sounds hear it. Follows the owner's pointer, so a restore that
// replaces the life world is heard from its next frame.
class LifeWorldSounds : public LifeSounds {
 public:
  explicit LifeWorldSounds(const std::unique_ptr<LifeWorld>& life) : life_(life) {}

  void DrainImpactEvents(const ImpactReceiver& receive) override;
  void Toys(std::vector<ToyBody>& out) const override;
  int Roars() const override;
  int Stomps() const override;

 private:
  const std::unique_ptr<LifeWorld>& life_;
};

}  // namespace Kestrum2D
