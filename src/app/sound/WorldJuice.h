#pragma once

#include <cstdint>

#include "engine/core/Vec2.h"

namespace Kestrum2D {

class SandWorld;

// Blast feedback and the chain meter, driven by the grid's counters once a frame: a shake of
// the world view, a warm flash, a short hold of the simulation (hit stop), and a decaying heat
// of burning, cooling, blasting and corroding that counts chains.
struct WorldJuice {
  static constexpr float ShakeSeconds = 0.42f;
  static constexpr float FlashSeconds = 0.22f;
  static constexpr float HitStopSeconds = 0.06f;
  static constexpr float ShakeUnits = 7;
  static constexpr float ShakeRate = 61;
  static constexpr float FlashAlphaMax = 0.32f;

  const SandWorld* juiceWorld = nullptr;
  std::int32_t juiceExplosions = 0;
  std::int32_t juiceBurned = 0;
  std::int32_t juiceCooled = 0;
  std::int32_t juiceCorroded = 0;
  float shakeUntil = 0;
  float shakeStrength = 0;
  float flashUntil = 0;
  float hitStopUntil = 0;
  float chainHeat = 0;
  std::int32_t chainTotal = 0;
  std::int32_t chainMark = 0;
  bool juiceCapture = false;

  struct Result {
    bool blast = false;      // explosions since the last poll
    bool chainStep = false;  // chainMark moved to a new step
    bool newBest = false;    // *chainBest was raised
  };

  // `chainBest` (may be null): the player's best chain, raised outside review capture.
  Result Poll(const SandWorld* world, float now, float frameTime, bool captureReview, std::int32_t* chainBest);
  // Takes the world's counters as seen, with no chain running.
  void Take(const SandWorld& world);

  static bool JuiceActive(bool reducedMotion, bool captureReview, bool juiceCapture) {
    return !reducedMotion && (!captureReview || juiceCapture);
  }
  bool JuiceActive(bool reducedMotion, bool captureReview) const {
    return JuiceActive(reducedMotion, captureReview, juiceCapture);
  }
  bool HitStopActive(float now, bool reducedMotion, bool captureReview) const {
    return !reducedMotion && !captureReview && now < hitStopUntil;
  }
  bool Shaking(float now) const { return now < shakeUntil; }
  // GUI offset of the world view; zero when the effects are off.
  Engine::Vec2 WorldShake(float now, bool active) const;
  // Alpha of the warm flash over the world field, 0 when none shows.
  float FlashAlpha(float now) const;
};

}  // namespace Kestrum2D
