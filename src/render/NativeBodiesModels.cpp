/*
 * Hands each body draw to one process-wide function pointer and supplies the geometry helpers: a
 * cached ring of unit-circle points and a closed-outline smoother whose result stays in smoothB.
 */
#include <atomic>
#include <cmath>

#include "render/NativeBodies.h"

namespace Kestrum2D {

namespace {
std::atomic<ModelDrawFn> modelDraw{nullptr};
}  // namespace

void NativeBodies::SetModelDraw(ModelDrawFn fn) { modelDraw.store(fn); }

ModelDrawFn NativeBodies::ModelDraw() { return modelDraw.load(); }

std::array<Engine::Vec2, 18> NativeBodies::CreateOvalUnit() {
  std::array<Vec2, 18> unit;
  for (int k = 0; k < 18; ++k) {
    // Points sit 20 degrees apart from (1, 0); the first is not repeated at the end.
    float a = 2 * 3.1415927f * static_cast<float>(k) / 18;
    unit[static_cast<size_t>(k)] = {std::cos(a), std::sin(a)};
  }
  return unit;
}

const std::array<Engine::Vec2, 18>& NativeBodies::OvalUnit() {
  static const std::array<Vec2, 18> unit = CreateOvalUnit();
  return unit;
}

void NativeBodies::Draw(PixelPainter& p, int id, Vec2 at, float s, float facing, float time, float burn,
                        float eating, float growth, float wet, float oil) {
  ModelCall call{id, at, s, facing, time, burn, eating, growth, wet, oil};
  // One load serves both the null test and the call, so a concurrent SetModelDraw cannot come
  // between them.
  if (ModelDrawFn fn = ModelDraw()) fn(*this, p, call);
  // Reset even when nothing was drawn, so an angle set for one body does not reach the next.
  headAngle = 0;
}

// Cuts the corners of a closed outline twice, so 4 points become 8 in smoothA and 16 in smoothB.
// Returns the count in smoothB, or 0 for a bad n. The input must not view either buffer, since a
// resize may free it.
int NativeBodies::SmoothInto(std::span<const Vec2> input, int n) {
  if (n <= 0 || static_cast<size_t>(n) > input.size()) return 0;
  if (smoothA.size() < static_cast<size_t>(2 * n)) smoothA.resize(static_cast<size_t>(4 * n));
  if (smoothB.size() < static_cast<size_t>(4 * n)) smoothB.resize(static_cast<size_t>(8 * n));
  auto cut = [](const Vec2* in, int count, Vec2* out) {
    for (int i = 0; i < count; ++i) {
      Vec2 a = in[i], b = in[(i + 1) % count];
      out[2 * i] = a + (b - a) * 0.18f;
      out[2 * i + 1] = a + (b - a) * 0.82f;
    }
  };
  cut(input.data(), n, smoothA.data());
  cut(smoothA.data(), 2 * n, smoothB.data());
  return 4 * n;
}

}  // namespace Kestrum2D
