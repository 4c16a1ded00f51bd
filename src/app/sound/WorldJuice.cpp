/*
 * Turns the growth of a world's four event counters into blast timers and a chain score. Poll
 * compares the counters with the copies kept from the last call, sets the shake, flash and
 * hit-stop deadlines on new explosions, then feeds the same differences into a decaying heat.
 * WorldShake and FlashAlpha only read those deadlines, so they need the same clock that Poll gets
 * as now.
 */
#include "app/sound/WorldJuice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Numbers.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

void WorldJuice::Take(const SandWorld& world) {
  juiceWorld = &world;
  juiceExplosions = world.Explosions;
  juiceBurned = world.Burned;
  juiceCooled = world.Cooled;
  juiceCorroded = world.Corroded;
  chainHeat = 0;
  chainTotal = 0;
}

WorldJuice::Result WorldJuice::Poll(const SandWorld* world, float now, float frameTime, bool captureReview,
                                    std::int32_t* chainBest) {
  Result result;
  if (world == nullptr) return result;
  // Another world, or this one cleared (its counters start again): a fresh start, no shake.
  if (world != juiceWorld || world->Explosions < juiceExplosions || world->Burned < juiceBurned ||
      world->Cooled < juiceCooled || world->Corroded < juiceCorroded) {
    Take(*world);
    return result;
  }
  const std::int32_t dE = world->Explosions - juiceExplosions;
  const std::int32_t dB = world->Burned - juiceBurned;
  const std::int32_t dC = world->Cooled - juiceCooled;
  const std::int32_t dK = world->Corroded - juiceCorroded;
  juiceExplosions = world->Explosions;
  juiceBurned = world->Burned;
  juiceCooled = world->Cooled;
  juiceCorroded = world->Corroded;

  if (dE > 0) {
    const float carried = shakeUntil > now ? shakeStrength : 0.0f;
    shakeUntil = now + ShakeSeconds;
    flashUntil = now + FlashSeconds;
    hitStopUntil = now + HitStopSeconds;
    // One explosion gives 0.65 and three reach the cap of 1. A stronger shake still running is
    // kept, so a small blast cannot weaken it.
    shakeStrength = std::min(1.0f, std::max(carried, 0.2f * static_cast<float>(dE) + 0.45f));
    result.blast = true;
  }

  float d = 0.35f * static_cast<float>(dB);
  d += 8.0f * static_cast<float>(dE);
  d += 0.5f * static_cast<float>(dC);
  d += 0.15f * static_cast<float>(dK);
  // Old heat fades by elapsed time, not by frame count: about a quarter is left after one second.
  chainHeat = d + chainHeat * static_cast<float>(std::exp(-1.4 * static_cast<double>(frameTime)));

  if (chainHeat > 4) {
    // Rounded at each poll, so a lone burn (0.35) adds heat but nothing to the total.
    chainTotal += static_cast<std::int32_t>(Engine::RoundHalfEven(d));
    if (chainHeat >= 18 && chainTotal >= 25) {
      // A new step needs at least 5 more than the last: after 25 comes 30.
      if (chainTotal > chainMark + 4) {
        chainMark = chainTotal;
        result.chainStep = true;
      }
      if (chainBest != nullptr && chainTotal > *chainBest && !captureReview) {
        *chainBest = chainTotal;
        result.newBest = true;
      }
      return result;
    }
  }
  if (chainHeat <= 4) chainTotal = 0;
  if (chainHeat < 4) chainMark = 0;
  return result;
}

Engine::Vec2 WorldJuice::WorldShake(float now, bool active) const {
  if (!active || !(shakeUntil - now > 0)) return {};
  const float a = std::clamp((shakeUntil - now) / ShakeSeconds, 0.0f, 1.0f) * shakeStrength * ShakeUnits;
  return {a * std::sin(ShakeRate * now), 0.7f * a * std::cos(0.83f * ShakeRate * now)};
}

float WorldJuice::FlashAlpha(float now) const {
  if (!(now < flashUntil)) return 0;
  return std::clamp((flashUntil - now) / FlashSeconds, 0.0f, 1.0f) * FlashAlphaMax;
}

}  // namespace Kestrum2D
