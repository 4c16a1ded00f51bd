#pragma once

#include "engine/core/Vec2.h"

namespace Kestrum2D {

// The guided play a restore resets: the experiment and tutorial step, the starter garden's
// guide and targets, and the habitat and circuit marks.
class Guides {
 public:
  int activeExperiment = -1;
  int tutorialStep = -1;
  int gardenGuidePhase = 0;
  int habitatParts = 0;
  int pendingFlowerId = 0;
  bool circuitTouched = false;
  int pollinationBaseline = 0;
  Engine::Vec2 gardenWater, gardenFire, gardenAcid;
  float gardenStartedAt = 0;
};

}  // namespace Kestrum2D
