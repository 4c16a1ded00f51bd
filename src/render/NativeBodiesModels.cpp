#include <atomic>
#include <cmath>

#include "life/tables/SpeciesTable.h"
#include "render/NativeBodies.h"

namespace Kestrum2D {

namespace {

std::atomic<ModelDrawFn> modelDraw{nullptr};

// Stand-in colour of each species category.
RgbaF CategoryColor(int species) {
  if (!SpeciesTable::Valid(species)) return {0.8f, 0.8f, 0.8f, 1};
  std::string_view c = SpeciesTable::At(species).Category;
  if (c == "Fish") return {0.95f, 0.55f, 0.2f, 1};
  if (c == "Pets") return {0.85f, 0.6f, 0.35f, 1};
  if (c == "Animals") return {0.62f, 0.45f, 0.3f, 1};
  if (c == "Insects") return {0.3f, 0.3f, 0.25f, 1};
  if (c == "Plants") return {0.3f, 0.7f, 0.25f, 1};
  if (c == "Dinosaurs") return {0.4f, 0.6f, 0.3f, 1};
  if (c == "Humans") return {0.95f, 0.75f, 0.6f, 1};
  if (c == "Spiders") return {0.25f, 0.2f, 0.2f, 1};
  if (c == "Birds") return {0.75f, 0.35f, 0.3f, 1};
  return {0.55f, 0.6f, 0.7f, 1};
}

}  // namespace

void NativeBodies::SetModelDraw(ModelDrawFn fn) { modelDraw.store(fn); }

ModelDrawFn NativeBodies::ModelDraw() { return modelDraw.load(); }

std::array<Engine::Vec2, 18> NativeBodies::CreateOvalUnit() {
  std::array<Vec2, 18> unit;
  for (int k = 0; k < 18; ++k) {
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
  ModelDrawFn fn = ModelDraw();
  (fn ? fn : &StandInModel)(*this, p, call);
  headAngle = 0;
}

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

void NativeBodies::StandInModel(NativeBodies& r, PixelPainter& p, const ModelCall& call) {
  // Model units: x forward, y up, 100 units the body's height.
  const float c = std::cos(r.bodyAngle), sn = std::sin(r.bodyAngle);
  auto V = [&](float x, float y) {
    float X = x * (call.facing < 0 ? -1.0f : 1.0f) * call.size, Y = y * call.size;
    return Vec2{call.at.x + r.bodyShift.x + X * c - Y * sn, call.at.y + r.bodyShift.y + Y * c + X * sn};
  };
  std::array<Vec2, 12> pts;
  if (call.id >= 200 && call.id <= 204) {
    // Devices: the 9 x 13 cell block at size 0.13, with a mark for what it is.
    const RgbaF colors[5] = {{0.26f, 0.3f, 0.36f, 1}, {0.55f, 0.5f, 0.36f, 1}, {1, 0.92f, 0.45f, 1},
                             {0.5f, 0.5f, 0.52f, 1}, {0.45f, 0.55f, 0.5f, 1}};
    pts[0] = V(-34, 0), pts[1] = V(34, 0), pts[2] = V(34, 100), pts[3] = V(-34, 100);
    p.Poly(std::span<const Vec2>(pts.data(), 4), colors[call.id - 200], true);
    if (call.id == 200) p.Line(V(-20, 85), V(20, 85), 12 * call.size, {0.85f, 0.25f, 0.2f, 1});
    if (call.id == 203) p.Line(V(-22, 50), V(18, 80), 10 * call.size, {0.2f, 0.2f, 0.22f, 1});
    if (call.id == 204) p.Line(V(-22, 50), V(22, 50), 10 * call.size, {0.2f, 0.2f, 0.22f, 1});
    return;
  }
  if (!SpeciesTable::Valid(call.id)) return;
  // A rounded outline with a snout on the side it faces.
  static constexpr float outline[12][2] = {{-30, 0},  {30, 0},   {40, 18},  {42, 45}, {52, 62},   {48, 80},
                                           {32, 96},  {8, 100},  {-18, 97}, {-34, 82}, {-40, 55}, {-38, 22}};
  for (size_t i = 0; i < pts.size(); ++i) pts[i] = V(outline[i][0], outline[i][1]);
  p.Poly(pts, CategoryColor(call.id), true);
  // An eye, so the facing shows.
  p.Line(V(30, 78), V(34, 78), 6 * call.size, {0.08f, 0.08f, 0.1f, 1});
}

}  // namespace Kestrum2D
