/*
 * Adds scaled frame time to a carried remainder, spends it in 25 ms steps, then decides for each
 * step whether geometry is rebuilt; within a plan only the frame's last step can be due.
 */
#include "app/session/StepPlanner.h"

#include <algorithm>
#include <cmath>

namespace Kestrum2D {

namespace {

// Clamp that also sends NaN to the lower bound.
float ClampOrLow(float value, float low, float high) {
  if (!(value >= low)) return low;
  return std::min(value, high);
}

}  // namespace

int StepPlanner::Steps(float& accum, float frameTime, float speed, int maxSteps) {
  float carried = std::isfinite(accum) ? accum : 0.0f;
  float t = ClampOrLow(frameTime, 0.0f, FrameTimeCap) * ClampOrLow(speed, MinSpeed, MaxSpeed) + carried;
  int c = static_cast<int>(std::floor((t + FloatGuard) * StepsPerSecond));
  int n = std::min(c, maxSteps);
  float r = t - static_cast<float>(n) / StepsPerSecond;
  if (r < 0.0f) r = 0.0f;
  // With 0.1 s at speed 4 and a limit of 4, r is 0.3; the cap drops that backlog.
  if (c >= maxSteps && r >= RemainderCap) r = RemainderCap;
  accum = r;
  return n;
}

bool StepPlanner::GeometryDue(Plan& plan, const GeometryState& state) {
  if (plan.frame != state.frame) return true;
  if (plan.done >= plan.steps) return true;
  plan.done += 1;
  if (plan.done < plan.steps) return false;
  int denseLimit = state.phone ? 0 : DenseBodies;
  if (state.bodies <= denseLimit) return true;
  if (state.now > state.bodiesAt) return true;
  // The period is just under two steps, so crowds rebuild every second step.
  float d = state.clock + StepSeconds - state.geometryClock;
  return d >= GeometryPeriod || d < 0.0f;
}

}  // namespace Kestrum2D
