/*
 * Provides the drawing kit beneath the models: shapes given in model units become painter polygons
 * and lines on the canvas. Fills, joints, strokes, ovals and quads pass their points through V,
 * which applies vehicle damage, head turn, scale, squash and body turn from the renderer's current
 * pose. Sines and cosines are cached between points. The point buffers are shared, so a shape must
 * reach the painter before the next one is built.
 */
#include "models/kit/BodyModels.h"

#include <algorithm>

#include "life/LifeWorld.h"
#include "life/vehicles/DynamicProps.h"
#include "life/vehicles/VehicleDeformation.h"

namespace Kestrum2D {

namespace {
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

// The pose members are references into the renderer, so a model that sets headAngle here changes
// the renderer's own value, and this object must not outlive it.
BodyModels::BodyModels(NativeBodies& r)
    : renderer(r), action(r.action), activeCreature(r.activeCreature), bodyAngle(r.bodyAngle),
      bodyShift(r.bodyShift), headPivot(r.headPivot), headAngle(r.headAngle), polyScratch(32), listScratch(64) {}

void BodyModels::DrawHook(NativeBodies& renderer, PixelPainter& painter, const ModelCall& call) {
  // Checked before For, so an id without a model does not create the scratch state.
  if (!HasModel(call.id)) return;
  For(renderer).Draw(painter, call.id, call.at, call.size, call.facing, call.time, call.burn, call.eating, call.growth,
                     call.wet, call.oil);
}

BodyModels& BodyModels::For(NativeBodies& renderer) {
  auto* models = dynamic_cast<BodyModels*>(renderer.modelScratch.get());
  // Scratch bound to another renderer is replaced, because its references would read that
  // renderer's pose.
  if (!models || &models->renderer != &renderer) {
    renderer.modelScratch = std::make_unique<BodyModels>(renderer);
    models = static_cast<BodyModels*>(renderer.modelScratch.get());
  }
  return *models;
}

void BodyModels::Install() { NativeBodies::SetModelDraw(&DrawHook); }

// Reads the vehicle flag and the squash once; V rechecks the angles but not these two, which hold
// until transformReady is cleared.
void BodyModels::PrepareTransform() {
  transformReady = true;
  transformVehicle = activeCreature && DynamicProps::IsVehicle(activeCreature->species);
  transformSquash = activeCreature ? LifeWorld::BodySquash(*activeCreature) : 1.0f;
  transformBodyAngle = bodyAngle;
  bodyCos = std::cos(bodyAngle);
  bodySin = std::sin(bodyAngle);
  // NAN compares unequal to every angle, so the first nonzero head angle makes V compute its sine
  // and cosine.
  transformHeadAngle = NAN;
}

// The order matters: damage and head turn work in unscaled model units, mirroring and squash come
// next, and the body turn last. With size 2, dir 1, squash 1 and no damage, turn or shift, (10,
// 50) lands at origin + (20, 100).
Engine::Vec2 BodyModels::V(float x, float y) {
  if (!transformReady) PrepareTransform();
  if (bodyAngle != transformBodyAngle) {
    transformBodyAngle = bodyAngle;
    bodyCos = std::cos(bodyAngle);
    bodySin = std::sin(bodyAngle);
  }
  if (transformVehicle) {
    const Engine::Vec2 d = DeformVehiclePoint(*activeCreature, x, y);
    x = d.x;
    y = d.y;
  }
  if (headAngle != 0) {
    if (headAngle != transformHeadAngle) {
      transformHeadAngle = headAngle;
      headCos = std::cos(headAngle);
      headSin = std::sin(headAngle);
    }
    float dx = x - headPivot.x, dy = y - headPivot.y;
    x = headPivot.x + dx * headCos - dy * headSin;
    y = headPivot.y + dy * headCos + dx * headSin;
  }
  float X = x * dir * size;
  float Y = y * transformSquash * size;
  return {origin.x + bodyShift.x + (X * bodyCos - Y * bodySin), origin.y + bodyShift.y + (Y * bodyCos + X * bodySin)};
}

RgbaF BodyModels::C(float r, float g, float b) const {
  float k = Clamp(oilcoat / 3.0f, 0.0f, 1.0f) * 0.65f;
  return {r + (0.13f - r) * k, g + (0.12f - g) * k, b + (0.08f - b) * k, 1.0f};
}

std::span<Engine::Vec2> BodyModels::PolyScratch(int n) {
  // Growing to twice the need spares later resizes, but it moves the storage, so a span from an
  // earlier call may no longer be valid.
  if (static_cast<int>(polyScratch.size()) < n) polyScratch.resize(static_cast<size_t>(2 * n));
  return polyScratch;
}

void BodyModels::PCore(RgbaF c, const float* xy, int length) {
  int k = length / 2;
  if (k < 3) return;  // nothing to fill
  auto pts = PolyScratch(k);
  for (int i = 0; i < k; ++i) pts[static_cast<size_t>(i)] = V(xy[2 * i], xy[2 * i + 1]);
  // Sixteen numbers are eight points: from there on the outline is smoothed, while shorter ones
  // keep their corners.
  if (length >= 16) {
    int n = renderer.SmoothInto(pts, k);
    target->Poly(renderer.smoothB, 0, n, c, true);
  } else {
    target->Poly(pts, 0, k, c, true);
  }
}

// Turns the points about their own zero and moves them to the anchor before V, so the limb also
// follows the head and body. Smoothed at any point count.
void BodyModels::JointCore(RgbaF c, Vec2 anchor, float angle, const float* xy, int length) {
  int k = length / 2;
  if (k < 3) return;
  auto pts = PolyScratch(k);
  float co = std::cos(angle), si = std::sin(angle);
  for (int i = 0; i < k; ++i) {
    float x = xy[2 * i], y = xy[2 * i + 1];
    pts[static_cast<size_t>(i)] = V(anchor.x + x * co - y * si, anchor.y + x * si + y * co);
  }
  int n = renderer.SmoothInto(pts, k);
  target->Poly(renderer.smoothB, 0, n, c, true);
}

void BodyModels::LCore(RgbaF c, float width, const float* xy, int length) {
  // Three points are six numbers, so i takes 0 and 2 and two segments are drawn.
  for (int i = 0; i + 2 < length; i += 2) target->Line(V(xy[i], xy[i + 1]), V(xy[i + 2], xy[i + 3]), size * width, c);
}

void BodyModels::Oval(RgbaF c, float x, float y, float rx, float ry) {
  const auto& unit = NativeBodies::OvalUnit();
  for (size_t i = 0; i < 18; ++i) ovalScratch[i] = V(x + unit[i].x * rx, y + unit[i].y * ry);
  target->Poly(ovalScratch, 0, 18, c, true);
}

void BodyModels::Quad(RgbaF c, Vec2 a, Vec2 b, Vec2 q, Vec2 d) {
  auto pts = PolyScratch(4);
  pts[0] = V(a.x, a.y);
  pts[1] = V(b.x, b.y);
  pts[2] = V(q.x, q.y);
  pts[3] = V(d.x, d.y);
  target->Poly(pts, 0, 4, c, true);
}

void BodyModels::ScaleAbout(Vec2 pivot, float k) {
  if (!transformReady) PrepareTransform();
  // Uses the old size, so it must precede the scaling. At size 2, dir 1, k 0.5 and no turn, pivot
  // x = 10 lay 20 from the origin; the origin moves 10 and the pivot now lies 10 beyond it, the
  // same place.
  origin = origin + Turn(bodyAngle, (1 - k) * size * dir * pivot.x, (1 - k) * size * transformSquash * pivot.y);
  size *= k;
}

std::span<const float> BodyModels::S(float ox, float oy, float sx, float sy, std::span<const float> xy) {
  if (listScratch.size() < xy.size()) listScratch.resize(xy.size() * 2);
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    listScratch[i] = xy[i] * sx + ox;
    listScratch[i + 1] = xy[i + 1] * sy + oy;
  }
  // The loop handles whole pairs; an odd last value is copied unscaled.
  if (xy.size() % 2) listScratch[xy.size() - 1] = xy[xy.size() - 1];
  return {listScratch.data(), xy.size()};
}

}  // namespace Kestrum2D
