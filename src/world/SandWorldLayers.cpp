#include "world/SandWorld.h"

namespace Kestrum2D {

// How circuits, fireworks, blasts and debris hook into the tick, Clear, ResetScratch, Restore and
// the sleep diagnostics. Explode, StepDebris and AgeVisualBlasts are in SandWorldBlasts.cpp.
void SandWorld::StepCircuits() { Circuits.Step(*this); }
void SandWorld::StepFireworks() { Fireworks.Step(*this); }
void SandWorld::LaunchFirework(int x, int y) { Fireworks.Launch(*this, x, y); }

void SandWorld::ClearLayers() {
  Circuits.Clear();
  Fireworks.Clear();
  ClearBlasts();
}

void SandWorld::ClearLayerParticles() {
  ClearBlasts();
  Fireworks.Particles.clear();
}

void SandWorld::ClearBlasts() {
  Blasts.clear();
  VisualBlasts.clear();
  Debris.clear();
  PendingBlasts.clear();
  blastWaiting_.clear();
}

std::int64_t SandWorld::LayerActivity() const {
  const std::int64_t sizes[] = {static_cast<std::int64_t>(Blasts.size()), static_cast<std::int64_t>(Debris.size()),
                                static_cast<std::int64_t>(Fireworks.Particles.size()),
                                static_cast<std::int64_t>(VisualBlasts.size()), Fireworks.Launched};
  std::int64_t sum = 0;
  for (std::int64_t v : sizes) sum = sum * 1009 + v;
  return sum;
}

}  // namespace Kestrum2D
