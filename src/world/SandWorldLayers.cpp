#include "world/SandWorld.h"

namespace Kestrum2D {

// Blasts and debris, circuits and fireworks hook into the tick, Clear, ResetScratch, Restore and
// the sleep diagnostics here. None of these layers exists yet: blasts change no cell, fireworks
// launch nothing and there is no circuit to step.
void SandWorld::AgeVisualBlasts() {}
void SandWorld::StepDebris() {}
void SandWorld::StepCircuits() {}
void SandWorld::StepFireworks() {}
void SandWorld::Explode(int, int, int, bool) {}
void SandWorld::LaunchFirework(int, int) {}
void SandWorld::ClearLayers() {}
void SandWorld::ClearLayerParticles() {}
void SandWorld::ClearBlasts() {}
std::int64_t SandWorld::LayerActivity() const { return 0; }

}  // namespace Kestrum2D
