/*
 * Paints flat discs under chosen owner ids, runs BodyLighting over them and compares the pixels
 * with an unlit copy, a value worked out by hand or a second lit canvas. Disc and Light carry the
 * setup, and Light must follow the drawing because it sizes its lists from the owners painted so
 * far. Two statics matter between calls: the Enabled switch and the region buffer.
 */
#include "render/BodyLighting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "life/tables/SpeciesTable.h"

namespace Kestrum2D {
namespace {

using Engine::Vec2;

// A flat-coloured disc of owner id, radius r at (cx, cy).
void Disc(PixelPainter& p, int id, float cx, float cy, float r, RgbaF c) {
  std::vector<Vec2> pts;
  // 24 steps of 0.2618 radians, about a twelfth of pi, close the circle.
  for (int k = 0; k < 24; ++k) pts.push_back({cx + r * std::cos(k * 0.2618f), cy + r * std::sin(k * 0.2618f)});
  p.Owner = id;
  // No shading while painting, so any change in colour later comes from the lighting.
  p.ShadeStrength = 0;
  p.Poly(pts, c, false);
  p.Owner = 0;
}

void Light(PixelPainter& p, SurfaceStyle style, float radius) {
  // One style and one radius for each owner slot, all the same, so every owner on the canvas is
  // lit alike.
  std::vector<SurfaceStyle> styles(static_cast<size_t>(p.OwnerCount), style);
  std::vector<float> radii(static_cast<size_t>(p.OwnerCount), radius);
  BodyLighting::ApplyOwners(p, styles, radii);
}

TEST(BodyLighting, OnePixelPaintRegionWorkedValue) {
  PixelPainter p(8, 8);
  p.Owner = 3;
  p.ShadeStrength = 0;
  // The unit square covers exactly pixel (3, 3), which is index 27.
  p.Poly(std::vector<Vec2>{{3, 3}, {4, 3}, {4, 4}, {3, 4}}, {200 / 255.0f, 100 / 255.0f, 1, 0.5f}, false);
  Light(p, SurfaceStyle::Paint, 3);
  // Distance 1, dome H(1) = sqrt(5)/3, flat normal: F = 0.7 + 0.42 Lz - 0.16 (1 - H) 0.2 + 0.18 g^16.
  const float H = std::sqrt(5.0f) / 3, g = 0.5f * 0.6611912f + 0.5f;
  // F comes to about 0.979, so 200 becomes 195, 100 becomes 97 and 255 becomes 249, all cut rather
  // than rounded. Alpha is untouched: 0.5 was stored as 128.
  const float F = 0.7f + 0.42f * 0.6611912f - 0.16f * (1 - H) * 0.2f + 0.18f * std::pow(g, 16.0f);
  const auto px = p.Pixels[3 * 8 + 3];
  EXPECT_EQ(px.r, static_cast<int>(200 * F));
  EXPECT_EQ(px.g, static_cast<int>(100 * F));
  EXPECT_EQ(px.b, 255 * F >= 255 ? 255 : static_cast<int>(255 * F));
  EXPECT_EQ(px.a, 128);
}

TEST(BodyLighting, DisabledNoneStyleAndOwnerZeroLeaveTheCanvas) {
  PixelPainter p(40, 40);
  Disc(p, 5, 12, 12, 8, {0.5f, 0.5f, 0.5f, 1});
  Disc(p, 0, 30, 30, 6, {0.5f, 0.5f, 0.5f, 1});
  const auto before = p.Pixels;
  BodyLighting::Enabled = false;
  Light(p, SurfaceStyle::Fur, 6);
  // Switched back on at once, since the flag is static and the calls below need real lighting.
  BodyLighting::Enabled = true;
  EXPECT_EQ(p.Pixels, before);
  Light(p, SurfaceStyle::None, 6);
  EXPECT_EQ(p.Pixels, before);
  Light(p, SurfaceStyle::Skin, 6);
  EXPECT_NE(p.Pixels, before);
  // This block spans the whole owner 0 disc, 30 plus or minus 6, so the change found above must
  // come from owner 5.
  for (int y = 24; y < 37; ++y)
    for (int x = 24; x < 37; ++x) EXPECT_EQ(p.Pixels[static_cast<size_t>(y * 40 + x)], before[static_cast<size_t>(y * 40 + x)]);
}

TEST(BodyLighting, BoundsAlphaAndRegionBuffer) {
  PixelPainter p(60, 60);
  Disc(p, 1, 20, 20, 14, {1, 0.004f, 0.5f, 0.7f});
  const auto before = p.Pixels;
  for (SurfaceStyle st : {SurfaceStyle::Fur, SurfaceStyle::Scales, SurfaceStyle::Skin, SurfaceStyle::Paint, SurfaceStyle::Plant}) {
    // Each style lights a fresh copy, so darkening can't add up from one style to the next.
    PixelPainter q = p;
    Light(q, st, 10);
    for (size_t k = 0; k < before.size(); ++k) {
      if (before[k].a == 0) continue;
      EXPECT_EQ(q.Pixels[k].a, before[k].a);
      EXPECT_GE(q.Pixels[k].r, static_cast<int>(before[k].r * 0.35f));  // 255 may stay 255
      EXPECT_GE(q.Pixels[k].b, static_cast<int>(before[k].b * 0.35f));
    }
    // The buffer outlasts the call, and every pass has to hand it back all zero for the next one.
    for (int32_t r : BodyLighting::RegionBuffer()) ASSERT_EQ(r, 0);
  }
}

TEST(BodyLighting, SmallRadiusIsTwoAndOverlapsAreIndependent) {
  PixelPainter a(50, 50), b(50, 50);
  Disc(a, 1, 20, 20, 9, {0.6f, 0.6f, 0.6f, 1});
  Disc(b, 1, 20, 20, 9, {0.6f, 0.6f, 0.6f, 1});
  // A radius of 0.5 is raised to 2, so both canvases come out equal.
  Light(a, SurfaceStyle::Skin, 0.5f);
  Light(b, SurfaceStyle::Skin, 2);
  EXPECT_EQ(a.Pixels, b.Pixels);

  // Body 1 alone, and with body 2 drawn over a corner of it: body 1's remaining pixels match
  // wherever they are not next to body 2.
  PixelPainter alone(50, 50), both(50, 50);
  Disc(alone, 1, 20, 20, 12, {0.6f, 0.6f, 0.6f, 1});
  Disc(both, 1, 20, 20, 12, {0.6f, 0.6f, 0.6f, 1});
  Disc(both, 2, 36, 36, 10, {0.3f, 0.7f, 0.3f, 1});
  Light(alone, SurfaceStyle::Fur, 5);
  Light(both, SurfaceStyle::Fur, 5);
  // Disc 2 starts at 26 on both axes and the compared block ends at 19, a gap wider than the light
  // radius of 5.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(alone.Pixels[static_cast<size_t>(y * 50 + x)], both.Pixels[static_cast<size_t>(y * 50 + x)]);
}

TEST(BodyLighting, SerialFormLightsLabelsLikeOwners) {
  PixelPainter a(40, 40), b(40, 40);
  Disc(a, 4, 18, 18, 10, {0.5f, 0.4f, 0.3f, 1});
  Disc(b, 4, 18, 18, 10, {0.5f, 0.4f, 0.3f, 1});
  Light(a, SurfaceStyle::Scales, 4);
  // Here the labels come from a function of the pixel index, and style and radius from functions
  // of the label. Feeding it the painter's own owners must give the same picture as ApplyOwners.
  BodyLighting::Apply(
      b, [&b](int i) { return b.Owners[static_cast<size_t>(i)]; }, [](int) { return SurfaceStyle::Scales; }, [](int) { return 4.0f; });
  EXPECT_EQ(a.Pixels, b.Pixels);
  for (int32_t r : BodyLighting::RegionBuffer()) ASSERT_EQ(r, 0);
}

TEST(BodyLighting, StylesBySpecies) {
  // Looks species up by name, so the checks don't depend on table positions. An unknown name gives
  // -1, whose style is None, and that fails every named check below.
  auto find = [](std::string_view name) {
    for (int i = 0; i < SpeciesTable::Count; ++i)
      if (SpeciesTable::At(i).Name == name) return i;
    return -1;
  };
  // Both ends just outside the table read as None.
  EXPECT_EQ(BodyLighting::StyleFor(-1), SurfaceStyle::None);
  EXPECT_EQ(BodyLighting::StyleFor(SpeciesTable::Count), SurfaceStyle::None);
  EXPECT_EQ(BodyLighting::StyleFor(find("Orca")), SurfaceStyle::Skin);
  EXPECT_EQ(BodyLighting::StyleFor(find("Goldfish")), SurfaceStyle::Scales);
  EXPECT_EQ(BodyLighting::StyleFor(find("Robin")), SurfaceStyle::Fur);
  EXPECT_EQ(BodyLighting::StyleFor(find("Crocodile")), SurfaceStyle::Scales);
  EXPECT_EQ(BodyLighting::StyleFor(find("Elephant")), SurfaceStyle::Skin);
  EXPECT_EQ(BodyLighting::StyleFor(find("Fern")), SurfaceStyle::Plant);
  EXPECT_EQ(BodyLighting::StyleFor(find("City car")), SurfaceStyle::Paint);
  EXPECT_EQ(BodyLighting::StyleFor(find("Researcher")), SurfaceStyle::Skin);
  EXPECT_EQ(BodyLighting::StyleFor(find("Lion")), SurfaceStyle::Fur);
}

}  // namespace
}  // namespace Kestrum2D
