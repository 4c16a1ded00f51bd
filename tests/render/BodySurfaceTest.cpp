/*
 * Checks how surface state on a body (heat, wetness, char, corrosion, dying) changes its drawn
 * pixels. Most tests build a body with surface maps, set a map or a reaction, render it into a
 * fresh world and read back the pixels whose owner is that body's id. Two tests skip the drawing
 * and ask RenderSurface directly when shading is needed and which map cell a point falls on. The
 * box model's colour and the body scale are shared statics, so tests set what they depend on
 * first.
 */
#include <gtest/gtest.h>

#include "render/BodyFixtures.h"
#include "render/NativeBodies.h"

namespace Kestrum2D {
namespace {

// Points at no object: it only serves as a non-null life world, and reading through it would be
// undefined.
const LifeWorld* const kLife = reinterpret_cast<const LifeWorld*>(0x10);

// Renders the bodies (box model, world canvas) and gives back the world canvas after shading.
struct Shaded {
  SandWorld world;
  NativeBodies r{world.Width(), world.Height()};
  // The canvas returned belongs to r, so it is valid only while this Shaded lives.
  PixelPainter& Run(std::vector<CreatureState>& bodies) {
    r.Render(world, {kLife, bodies}, 0, false);
    return r.WorldCanvas();
  }
};

CreatureState MappedBody(int id, float x) {
  CreatureState c = Body(id, x, 10);
  LifeWorld::Surface(c);
  return c;
}

TEST(BodySurface, NeedsShadingThresholds) {
  struct Case {
    const char* what;
    void (*set)(CreatureState&);
    bool shaded;
  };
  // Heat, wetness and immersion must pass their limit, not just reach it, while the smallest char
  // or corrosion counts. Indices 0 and 479 are the first and last cells of a 24 by 20 map, so a
  // scan that stops short fails. Without a heat map even a dying body is left unshaded, but a
  // missing corrosion map does no harm.
  const Case cases[] = {
      {"clean", [](CreatureState&) {}, false},
      {"heat 0.45", [](CreatureState& c) { c.heat[7] = 0.45f; }, false},
      {"heat 0.46", [](CreatureState& c) { c.heat[7] = 0.46f; }, true},
      {"wet 0.1", [](CreatureState& c) { c.wet[7] = 0.1f; }, false},
      {"wet 0.11", [](CreatureState& c) { c.wet[7] = 0.11f; }, true},
      {"immersion 0.25", [](CreatureState& c) { c.immersion = 0.25f; }, false},
      {"immersion 0.26", [](CreatureState& c) { c.immersion = 0.26f; }, true},
      {"char", [](CreatureState& c) { c.charMap[479] = 0.01f; }, true},
      {"corrosion", [](CreatureState& c) { c.corrosionMap[0] = 0.01f; }, true},
      {"corrosion map missing", [](CreatureState& c) { c.corrosionMap.clear(); }, false},
      {"dying", [](CreatureState& c) { c.reaction = 2; }, true},
      {"no maps, dying", [](CreatureState& c) { c.heat.clear(); c.reaction = 2; }, false},
  };
  for (const Case& k : cases) {
    CreatureState c = MappedBody(1, 50);
    k.set(c);
    EXPECT_EQ(NativeBodies::RenderSurface::NeedsShading(c), k.shaded) << k.what;
  }
}

TEST(BodySurface, CleanBodiesKeepColourAndGetFullAlpha) {
  BoxModelScope scope;
  BoxModel::color = {0.6f, 0.5f, 0.4f, 0.8f};
  std::vector<CreatureState> mapped = {MappedBody(1, 50)};
  std::vector<CreatureState> bare = {Body(1, 50, 10)};
  Shaded a, b, raw;
  PixelPainter& clean = a.Run(mapped);
  PixelPainter& untouched = b.Run(bare);
  // Draws the same body without the shading step, as the reference for both other canvases.
  raw.r.UpdateCollisionGeometry(raw.world, {kLife, bare});
  const PixelPainter& drawn = raw.r.WorldCanvas();
  int checked = 0;
  for (size_t k = 0; k < drawn.Pixels.size(); ++k) {
    if (drawn.Owners[k] != 1) continue;
    ++checked;
    EXPECT_EQ(untouched.Pixels[k], drawn.Pixels[k]);  // no maps: exactly as drawn
    Engine::Rgba8 expect = drawn.Pixels[k];
    expect.a = 255;
    EXPECT_EQ(clean.Pixels[k], expect);
  }
  // Guards against a pass with no owned pixels compared.
  EXPECT_GT(checked, 100);
}

TEST(BodySurface, WetSheenOnlyOnTheTopEdge) {
  BoxModelScope scope;
  std::vector<CreatureState> bodies = {MappedBody(1, 50)};
  std::fill(bodies[0].wet.begin(), bodies[0].wet.end(), 1.0f);
  Shaded s;
  PixelPainter& p = s.Run(bodies);
  // Column 50: the top owned pixel is bluer than the one below it, which matches the inner ones.
  int top = -1;
  for (int y = 0; y < p.Height; ++y)
    if (p.Owners[static_cast<size_t>(y * p.Width + 50)] == 1) top = y;
  // Rows count upwards, so the last match is the top edge; the checks below read down to top - 2,
  // which must stay on the canvas.
  ASSERT_GT(top, 3);
  auto at = [&](int y) { return p.Pixels[static_cast<size_t>(y * p.Width + 50)]; };
  EXPECT_GT(at(top).b - at(top).r, at(top - 1).b - at(top - 1).r + 10);
  // Darkened: wet pixels are darker than the dry drawing's 0.6 red.
  EXPECT_LT(at(top - 2).r, 0.6f * 255 * 0.75f);
}

TEST(BodySurface, BurntBodyCrumblesHalfAtSevenAndAHalfSeconds) {
  BoxModelScope scope;
  auto remaining = [](float reactionTime) {
    std::vector<CreatureState> bodies = {MappedBody(1, 50)};
    bodies[0].reaction = 2;
    bodies[0].burnTime = 1;
    bodies[0].reactionTime = reactionTime;
    Shaded s;
    PixelPainter& p = s.Run(bodies);
    std::vector<bool> kept;
    for (size_t k = 0; k < p.Pixels.size(); ++k)
      if (p.Owners[k] == 1) kept.push_back(p.Pixels[k].a != 0);
    return kept;
  };
  auto whole = remaining(4);
  auto half = remaining(7.5f);
  ASSERT_EQ(whole.size(), half.size());
  int left = 0;
  for (bool k : half) left += k;
  EXPECT_NEAR(static_cast<float>(left) / static_cast<float>(half.size()), 0.5f, 0.08f);
  for (bool k : whole) EXPECT_TRUE(k);
  EXPECT_EQ(remaining(7.5f), half);  // always the same cells
}

TEST(BodySurface, IndexMirrorsWithFacingAndClampsFarPoints) {
  CreatureState right = MappedBody(1, 100), left = MappedBody(1, 100);
  left.direction = -1;
  right.charMap[0] = left.charMap[0] = 1;  // only so that the records need shading
  LifeWorld::BodyScale = 1;
  NativeBodies::RenderSurface r(right), l(left);
  for (int dx : {-20, -7, 0, 5, 13}) {
    for (int y : {10, 20, 33}) {
      // A point 5 to the right of a right-facing body must hit the same map cell as one 5 to the
      // left of its mirrored twin.
      EXPECT_EQ(r.Index(100 + dx, y), l.Index(100 - dx, y)) << dx << "," << y;
      EXPECT_EQ(r.Index(100 + dx, y), LifeWorld::SurfaceIndex(right, 100.0f + dx, static_cast<float>(y)));
    }
  }
  // Clamped to the last column and row, 23 + 24 * 19 = 479; the opposite corner clamps to 0.
  EXPECT_EQ(r.Index(100000, 100000), 23 + 24 * 19);
  EXPECT_EQ(r.Index(-100000, -100000), 0);
}

TEST(BodySurface, CorrosionTintsPitsAndFlecks) {
  BoxModelScope scope;
  BoxModel::color = {0.9f, 0.9f, 0.9f, 1};
  std::vector<CreatureState> bodies = {MappedBody(1, 50)};
  std::fill(bodies[0].corrosionMap.begin(), bodies[0].corrosionMap.end(), 1.0f);
  Shaded s;
  PixelPainter& p = s.Run(bodies);
  // The drawn grey has equal channels, so green minus red tells the rules apart whatever the
  // shading: base tint -8 bytes, flecks -4, pits near black.
  NativeBodies::RenderSurface surface(bodies[0]);
  int pits = 0, flecks = 0, base = 0;
  for (size_t k = 0; k < p.Pixels.size(); ++k) {
    if (p.Owners[k] != 1) continue;
    int lx, ly;
    surface.CorrosionGrain(static_cast<int>(k), p.Width, 1, lx, ly);
    // Repeats the shader's grain to sort pixels by the rule that coloured them. Only the low byte
    // counts: grain cell (1, 0) gives 93 ^ 1281, low byte 92, so q is 0.36 and it is a pit; (2, 0)
    // gives 187, q 0.73, plain tint. The constants and both cuts must stay in step with the
    // shading.
    const float q = static_cast<float>(((93 * lx) ^ (159 * ly) ^ (183 * 7)) & 255) / 255.0f;
    const auto px = p.Pixels[k];
    const int gr = px.g - px.r;
    if (q < 0.52f) {
      ++pits;
      EXPECT_LT(px.r, 60);
    } else if (q > 0.91f) {
      ++flecks;
      // The bounds -6 and -7 split the expected -4 and -8, leaving a little room for rounding.
      EXPECT_GE(gr, -6);
    } else {
      ++base;
      EXPECT_LE(gr, -7);
    }
  }
  // Each kind must turn up, or its check above would have tested nothing.
  EXPECT_GT(pits, 0);
  EXPECT_GT(flecks, 0);
  EXPECT_GT(base, 0);
}

}  // namespace
}  // namespace Kestrum2D
