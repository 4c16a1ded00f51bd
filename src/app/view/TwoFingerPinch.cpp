/*
 * Compares the finger distance and midpoint with those stored by the previous call, so Update also
 * has to run with fewer than two touches for a pinch to end.
 */
#include "app/view/TwoFingerPinch.h"

namespace Kestrum2D {

using Engine::Vec2;

TwoFingerPinch::Step TwoFingerPinch::Update(int touches, Vec2 a, Vec2 b, bool blocked,
                                        const std::function<bool(Vec2)>& allowed) {
  Step step;
  if (touches < 2 || blocked) {
    pinching = false;
    return step;
  }
  float d = Vec2::Distance(a, b);
  Vec2 m = (a + b) * 0.5f;
  if (!pinching) {
    // A refused start stores nothing, so the next frame asks again.
    if (!allowed(m)) return step;
    pinchDistance = d;
    pinching = true;
  } else {
    if (d > MinDistance && pinchDistance > MinDistance) {
      step.zoom = true;
      step.factor = d / pinchDistance;
      step.anchor = m;
    }
    Vec2 move = m - pinchMid;
    if (move.x * move.x + move.y * move.y > 0.25f) {
      step.pan = true;
      step.delta = move;
    }
    // Stored every frame, which makes each factor relative to the frame before.
    pinchDistance = d;
  }
  pinchMid = m;
  return step;
}

}  // namespace Kestrum2D
