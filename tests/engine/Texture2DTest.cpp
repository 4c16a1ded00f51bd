/*
 * Checks texture storage, sampling, mipmaps, PNG coding and change stamps, along with the colour
 * conversions they rest on. Writes go to the base level at once, while the mipmaps stay stale
 * until Apply or ApplyRows rebuilds them and counts an upload. Faster paths are held against plain
 * ones: the row sampler against Sample, and partial mipmap updates against a complete rebuild.
 * Small textures with known texels keep the expected values easy to work out by hand.
 */
#include "engine/graphics/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

using Engine::Color;
using Engine::FilterMode;
using Engine::Image;
using Engine::Rgba8;
using Engine::Texture2D;
using Engine::TextureFormat;

namespace {

// 2 x 2: bottom row red, green; top row blue, white.
Texture2D Quad(FilterMode filter) {
  Image img(2, 2);
  img.At(0, 0) = {255, 0, 0, 255};
  img.At(1, 0) = {0, 255, 0, 255};
  img.At(0, 1) = {0, 0, 255, 255};
  img.At(1, 1) = {255, 255, 255, 255};
  Texture2D t(std::move(img));
  t.SetFilter(filter);
  return t;
}

void ExpectNear(Color a, Color b) {
  EXPECT_NEAR(a.r, b.r, 1e-5f);
  EXPECT_NEAR(a.g, b.g, 1e-5f);
  EXPECT_NEAR(a.b, b.b, 1e-5f);
  EXPECT_NEAR(a.a, b.a, 1e-5f);
}

}  // namespace

TEST(Texture2D, PixelAccessClampsAndRowZeroIsBottom) {
  Texture2D t = Quad(FilterMode::Point);
  EXPECT_EQ(t.GetPixel(0, 0), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(t.GetPixel(0, 1), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(t.GetPixel(-5, 9), (Rgba8{0, 0, 255, 255}));   // clamped to top left
  EXPECT_EQ(t.GetPixel(7, -1), (Rgba8{0, 255, 0, 255}));   // clamped to bottom right
  t.SetPixel(1, 1, {1, 2, 3, 4});
  t.SetPixel(2, 1, {9, 9, 9, 9});  // outside: ignored
  // Texel (1, 1) has the index 1 * 2 + 1 = 3. It is unchanged by the write to (2, 1): reads
  // outside clamp to the edge, but writes are dropped.
  EXPECT_EQ(t.GetPixels()[3], (Rgba8{1, 2, 3, 4}));
  EXPECT_EQ(t.GetPixels().size(), 4u);
}

TEST(Texture2D, SetPixelsBlocksAndRows) {
  Texture2D t(3, 3);
  t.SetRows(1, 1, std::vector<Rgba8>(3, {7, 7, 7, 7}));
  EXPECT_EQ(t.GetPixel(0, 1), (Rgba8{7, 7, 7, 7}));
  EXPECT_EQ(t.GetPixel(0, 0), (Rgba8{}));
  // The block is given row by row from the bottom: 1 and 2 go to row 1, 3 and 4 to row 2, both
  // from column 1 on.
  t.SetPixels(1, 1, 2, 2, std::vector<Rgba8>{{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}});
  EXPECT_EQ(t.GetPixel(1, 1).r, 1);
  EXPECT_EQ(t.GetPixel(2, 1).r, 2);
  EXPECT_EQ(t.GetPixel(1, 2).r, 3);
  EXPECT_EQ(t.GetPixel(2, 2).r, 4);
  EXPECT_EQ(t.GetPixel(0, 1).r, 7);
  // A 3 x 3 texture needs 9 texels; 8 are refused instead of filling part of it.
  EXPECT_THROW(t.SetPixels(std::vector<Rgba8>(8)), std::invalid_argument);
  // Two columns from column 2 on would reach column 3, outside the texture.
  EXPECT_THROW(t.SetPixels(2, 2, 2, 1, std::vector<Rgba8>(2)), std::invalid_argument);
  EXPECT_THROW(t.SetRows(2, 2, std::vector<Rgba8>(6)), std::invalid_argument);
  EXPECT_THROW(Texture2D(-1, 2), std::invalid_argument);
}

TEST(Texture2D, Rgb24ForcesOpaqueAlpha) {
  Texture2D t(2, 1, TextureFormat::RGB24);
  // Alpha reads as 255 even before anything is written.
  EXPECT_EQ(t.GetPixel(0, 0), (Rgba8{0, 0, 0, 255}));
  t.SetPixel(1, 0, {10, 20, 30, 40});
  EXPECT_EQ(t.GetPixel(1, 0), (Rgba8{10, 20, 30, 255}));
}

TEST(Texture2D, PointSamplingPicksTheTexelUnderUv) {
  Texture2D t = Quad(FilterMode::Point);
  // With two texels per side, 0.5 * 2 = 1 picks the second one, so a shared border belongs to the
  // upper or right texel. 1.0 would give index 2 and is clamped to 1, and NaN counts as 0.
  struct Case { float u, v; Rgba8 expect; } cases[] = {
      {0.1f, 0.1f, {255, 0, 0, 255}},  {0.9f, 0.1f, {0, 255, 0, 255}},   {0.1f, 0.9f, {0, 0, 255, 255}},
      {0.5f, 0.5f, {255, 255, 255, 255}}, {1.0f, 1.0f, {255, 255, 255, 255}}, {-3.f, 0.2f, {255, 0, 0, 255}},
      {40.f, -2.f, {0, 255, 0, 255}},  {NAN, 0.1f, {255, 0, 0, 255}}};
  for (const auto& c : cases) EXPECT_EQ(t.SampleRgba8(c.u, c.v), c.expect) << c.u << "," << c.v;
}

TEST(Texture2D, BilinearBlendsTexelCentresAndClampsAtEdges) {
  // Texel centres lie at 0.25 and 0.75. The blend weight is u * 2 - 0.5, so u = 0.375 gives 0.25:
  // three quarters red and one quarter green.
  Texture2D t = Quad(FilterMode::Bilinear);
  // Texel centres are exact.
  ExpectNear(t.Sample(0.25f, 0.25f), {1, 0, 0, 1});
  ExpectNear(t.Sample(0.75f, 0.75f), {1, 1, 1, 1});
  // Middle of the texture: the mean of the four texels.
  ExpectNear(t.Sample(0.5f, 0.5f), {0.5f, 0.5f, 0.5f, 1});
  // Halfway between red and green along the bottom row.
  ExpectNear(t.Sample(0.5f, 0.25f), {0.5f, 0.5f, 0, 1});
  // Outside the centres the edge texel holds (clamp wrap).
  ExpectNear(t.Sample(0.0f, 0.0f), {1, 0, 0, 1});
  ExpectNear(t.Sample(-1.0f, 0.25f), {1, 0, 0, 1});
  ExpectNear(t.Sample(2.0f, 0.25f), {0, 1, 0, 1});
  // A quarter of the way from red to green.
  ExpectNear(t.Sample(0.375f, 0.25f), {0.75f, 0.25f, 0, 1});
}

// The row sampler answers exactly what Sample answers, for every filter, inside, at the edges,
// beyond them and at NaN, on textures of one texel, an odd size and a wide strip.
TEST(Texture2D, RowSamplerGivesExactlyWhatSampleGives) {
  const std::array<std::pair<int, int>, 3> sizes = {{{1, 1}, {5, 3}, {37, 2}}};
  const float coords[] = {-2.0f, -0.01f, 0.0f, 0.1f, 0.3333f, 0.5f, 0.77f, 0.999f, 1.0f, 1.5f, NAN};
  for (const auto& [w, h] : sizes) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        img.At(x, y) = {static_cast<uint8_t>(x * 53 + y * 7), static_cast<uint8_t>(y * 91 + 3),
                        static_cast<uint8_t>((x * y * 29) & 255), static_cast<uint8_t>(255 - x * 5)};
    Texture2D t(std::move(img));
    for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear, FilterMode::Trilinear}) {
      t.SetFilter(filter);
      for (float v : coords) {
        // The sampler fixes v for the whole row and is then asked for each u.
        const Texture2D::RowSampler row(t, v);
        for (float u : coords) {
          const Color want = t.Sample(u, v), got = row.At(u);
          // Compared with == and no tolerance, so a change to the arithmetic of either path has to
          // be made in both. A NaN result would fail too, as it never equals itself.
          ASSERT_TRUE(want == got) << w << "x" << h << " filter " << static_cast<int>(filter) << " at " << u << ","
                                   << v;
        }
      }
    }
  }
}

TEST(Texture2D, ByteTableIsTheDivision) {
  for (int k = 0; k < 256; ++k) {
    // volatile makes the program load the value and divide at run time, so the table is compared
    // with a real division and not with a folded constant.
    volatile float byte = static_cast<float>(k);
    ASSERT_EQ(Engine::kByteToUnit[static_cast<size_t>(k)], byte / 255.0f) << k;
  }
}

TEST(Texture2D, ApplyCountsUploadsAndRebuildsMipmaps) {
  Texture2D t(4, 2, TextureFormat::RGBA32, true);
  t.SetFilter(FilterMode::Trilinear);
  EXPECT_EQ(t.MipCount(), 3);  // 4x2, 2x1, 1x1
  t.Fill({200, 100, 0, 255});
  t.SetPixel(0, 0, {0, 0, 0, 255});
  // Only uploads count; Fill and SetPixel don't.
  EXPECT_EQ(t.UpdateCount(), 0);
  EXPECT_EQ(t.MipLevel(1).At(0, 0), (Rgba8{}));  // stale until the upload
  t.Apply();
  EXPECT_EQ(t.UpdateCount(), 1);
  EXPECT_EQ(t.MipLevel(1).width, 2);
  // The mean of a 2 x 2 block with one black texel: 3 * 200 / 4 = 150 for red and 3 * 100 / 4 = 75
  // for green.
  EXPECT_EQ(t.MipLevel(1).At(0, 0), (Rgba8{150, 75, 0, 255}));
  EXPECT_EQ(t.MipLevel(1).At(1, 0), (Rgba8{200, 100, 0, 255}));
  // Built from level 1: (150 + 200) / 2 = 175, and (75 + 100) / 2 = 87.5 rounds to 88.
  EXPECT_EQ(t.MipLevel(2).At(0, 0), (Rgba8{175, 88, 0, 255}));
  // Trilinear halfway between level 1 and 2 at the left texel of level 1.
  const Color c = t.SampleLevel(0.25f, 0.5f, 1.5f);
  EXPECT_NEAR(c.r, (150.f + 175.f) / 2 / 255.f, 1e-5f);
  // Apply without mipmaps counts but keeps the old chain.
  t.Fill({0, 0, 0, 255});
  t.Apply(false);
  EXPECT_EQ(t.UpdateCount(), 2);
  EXPECT_EQ(t.MipLevel(2).At(0, 0).r, 175);
}

TEST(Texture2D, DestroyFreesPixels) {
  Texture2D t = Quad(FilterMode::Point);
  t.Destroy();
  EXPECT_FALSE(t.IsAlive());
  EXPECT_EQ(t.Width(), 0);
  EXPECT_EQ(t.GetPixel(0, 0), (Rgba8{}));
  EXPECT_EQ(t.SampleRgba8(0.5f, 0.5f), (Rgba8{}));
  // On a destroyed texture this does nothing, so the count stays at 0.
  t.Apply();
  EXPECT_EQ(t.UpdateCount(), 0);
}

TEST(Color, ByteConversionRoundsHalfToEvenAndClamps) {
  // 0.5 * 255 = 127.5 goes to the even 128 and 0.25 * 255 = 63.75 to 64; 1.5 and -1 are clamped to
  // 255 and 0.
  EXPECT_EQ((Color{0.5f, 1.5f, -1.f, 0.25f}.ToRgba8()), (Rgba8{128, 255, 0, 64}));
  // NaN becomes 0, so the conversion to a byte is defined for it as well.
  EXPECT_EQ((Color{NAN, 1, 1, 1}.ToRgba8()), (Rgba8{0, 255, 255, 255}));
  EXPECT_EQ(Color::FromRgba8({51, 102, 0, 255}).ToRgba8(), (Rgba8{51, 102, 0, 255}));
  ExpectNear(Color::FromHsv(0.0f, 1, 1), {1, 0, 0, 1});
  // Hue is a fraction of a full turn, so one third is green.
  ExpectNear(Color::FromHsv(1.0f / 3, 1, 1), {0, 1, 0, 1});
  // Half a turn is cyan; at a saturation of 0.5 its red rises from 0 to 0.5.
  ExpectNear(Color::FromHsv(1.5f, 0.5f, 1), {0.5f, 1, 1, 1});  // hue wraps to 0.5
}

TEST(Texture2D, PngRoundTripKeepsRowsAndSwitchesToPoint) {
  Texture2D t = Quad(FilterMode::Bilinear);
  t.SetPixel(1, 1, {1, 2, 3, 4});
  const auto png = t.EncodeToPng();
  // Starts at 1 x 1, so the load has to resize the texture to the picture's 2 x 2.
  Texture2D back(1, 1, TextureFormat::RGBA32);
  ASSERT_TRUE(back.LoadPng(png));
  EXPECT_EQ(back.Width(), 2);
  EXPECT_EQ(back.Filter(), FilterMode::Point);
  EXPECT_EQ(back.GetPixels(), t.GetPixels());

  Texture2D opaque(1, 1, TextureFormat::RGB24);
  ASSERT_TRUE(opaque.LoadPng(png));
  // The PNG holds an alpha of 4 here, but an RGB24 texture stays opaque after loading as well.
  EXPECT_EQ(opaque.GetPixel(1, 1), (Rgba8{1, 2, 3, 255}));

  // A failed load must leave the old pixels alone; the three bytes below are no PNG.
  const auto before = back.GetPixels();
  EXPECT_FALSE(back.LoadPng({1, 2, 3}));
  EXPECT_EQ(back.GetPixels(), before);
}

// Rows changed and uploaded alone give the same chain as a whole rebuild, in the same buffers.
TEST(Texture2D, ApplyRowsRefreshesTheMipRowsTheyFeed) {
  // Writes rows rowLo to rowHi, both included. The casts wrap modulo 256, which is enough to make
  // neighbouring texels differ, and another seed gives other values.
  auto fill = [](Texture2D& t, int seed, int rowLo, int rowHi) {
    for (int y = rowLo; y <= rowHi; ++y)
      for (int x = 0; x < t.Width(); ++x)
        t.SetPixel(x, y, {static_cast<uint8_t>(x * 37 + y * 11 + seed), static_cast<uint8_t>(x * y + seed * 3),
                          static_cast<uint8_t>(seed), static_cast<uint8_t>(255 - x - seed)});
  };
  // Width, height, first and last changed row. The cases cover odd sizes, the last row alone, a
  // single row, a single column and the full height.
  for (const auto& [w, h, lo, hi] : {std::array{7, 5, 1, 2}, std::array{9, 13, 12, 12}, std::array{6, 1, 0, 0},
                                     std::array{1, 9, 3, 8}, std::array{16, 16, 0, 15}}) {
    Texture2D t(w, h, TextureFormat::RGBA32, true);
    fill(t, 1, 0, h - 1);
    t.Apply();
    // Taken before the update, to compare the buffer's address afterwards.
    const Image* level1 = t.MipCount() > 1 ? &t.MipLevel(1) : nullptr;
    fill(t, 90, lo, hi);
    t.ApplyRows(lo, hi);
    EXPECT_EQ(t.UpdateCount(), 2);
    Texture2D fresh(w, h, TextureFormat::RGBA32, true);
    // The reference: the same base pixels with the whole chain built from nothing.
    fresh.SetPixels(t.Pixels());
    fresh.Apply();
    ASSERT_EQ(t.MipCount(), fresh.MipCount()) << w << "x" << h;
    // Starts at level 1, because level 0 was copied and would match in any case.
    for (int level = 1; level < t.MipCount(); ++level) {
      EXPECT_EQ(t.MipLevel(level).pixels, fresh.MipLevel(level).pixels) << w << "x" << h << " level " << level;
    }
    if (level1) {
      // The same address shows that the level was refreshed in place, so a pointer to it stays
      // good across ApplyRows.
      EXPECT_EQ(level1->pixels.data(), t.MipLevel(1).pixels.data());
    }
  }
  // Through a runner, here one that runs the bands backwards, large levels come out the same.
  {
    Texture2D t(1100, 130, TextureFormat::RGBA32, true);
    fill(t, 1, 0, 129);
    t.Apply();
    fill(t, 90, 3, 121);
    int calls = 0;
    // The runner gets a number of bands and a body, and has to call the body once for each index
    // before it returns. Running them backwards shows that no band may rely on an earlier one
    // being done.
    t.ApplyRows(3, 121, [&calls](int count, const std::function<void(int)>& body) {
      ++calls;
      for (int i = count - 1; i >= 0; --i) body(i);
    });
    // Makes sure that the runner was really used; otherwise the comparison below would say nothing
    // about bands.
    EXPECT_GE(calls, 1);
    Texture2D fresh(1100, 130, TextureFormat::RGBA32, true);
    fresh.SetPixels(t.Pixels());
    fresh.Apply();
    for (int level = 1; level < t.MipCount(); ++level) {
      EXPECT_EQ(t.MipLevel(level).pixels, fresh.MipLevel(level).pixels) << "level " << level;
    }
  }
  // A writer that refreshed the first level itself by blocks gets the rest of the chain.
  for (const auto& [w, h] : {std::pair{37, 21}, std::pair{1, 6}, std::pair{9, 1}}) {
    Texture2D t(w, h, TextureFormat::RGBA32, true);
    fill(t, 1, 0, h - 1);
    t.Apply();
    fill(t, 90, 0, h - 1);
    Image* level1 = t.MipPixels(1);
    ASSERT_NE(level1, nullptr);
    // Fills level 1 in blocks of up to 4 x 3 texels. std::min cuts the last block in each
    // direction: with 10 rows, y takes 0, 3, 6 and 9, and the block at 9 is one row high.
    for (int y = 0; y < level1->height; y += 3)
      for (int x = 0; x < level1->width; x += 4)
        Texture2D::MipBox(t.GetImage(), *level1, x, std::min(level1->width, x + 4), y, std::min(level1->height, y + 3));
    // The 1 says that level 1 is already up to date, so only the levels after it are computed from
    // it.
    t.ApplyRows(0, h - 1, nullptr, 1);
    Texture2D fresh(w, h, TextureFormat::RGBA32, true);
    fresh.SetPixels(t.Pixels());
    fresh.Apply();
    for (int level = 1; level < t.MipCount(); ++level) {
      EXPECT_EQ(t.MipLevel(level).pixels, fresh.MipLevel(level).pixels) << w << "x" << h << " level " << level;
    }
  }
  // A 1 x 1 texture has level 0 only, so there is no level 1 to write to.
  EXPECT_EQ(Texture2D(1, 1, TextureFormat::RGBA32, true).MipPixels(1), nullptr);
  // An empty range uploads without touching the chain.
  Texture2D t(4, 4, TextureFormat::RGBA32, true);
  t.Fill({80, 80, 80, 255});
  t.ApplyRows(3, 2);
  EXPECT_EQ(t.UpdateCount(), 1);
  // Still cleared, although the base level holds 80: the empty range rebuilt nothing.
  EXPECT_EQ(t.MipLevel(1).At(0, 0), (Rgba8{}));
}

// Every way of changing a texture gives it a new stamp once the stamp was read; reading does
// not, and no two textures (copies included) share one.
TEST(Texture2D, StampChangesWithEveryChangeAndIsNeverShared) {
  const std::vector<uint8_t> png = [] {
    Texture2D t(3, 2);
    t.Fill({1, 2, 3, 255});
    return t.EncodeToPng();
  }();
  const Texture2D other(2, 2);
  // Each change runs on a new 2 x 2 texture with mipmaps, so level 1 exists for the MipPixels
  // case. The non-const Row, Pixels and GetImage are listed because they hand out writable pixels.
  const std::pair<const char*, std::function<void(Texture2D&)>> changes[] = {
      {"SetPixel", [](Texture2D& t) { t.SetPixel(1, 1, {9, 9, 9, 9}); }},
      {"SetPixels", [](Texture2D& t) { t.SetPixels(std::vector<Rgba8>(4, Rgba8{5, 5, 5, 5})); }},
      {"SetPixels block", [](Texture2D& t) { t.SetPixels(0, 0, 1, 1, std::vector<Rgba8>(1)); }},
      {"SetRows", [](Texture2D& t) { t.SetRows(1, 1, std::vector<Rgba8>(2)); }},
      {"Fill", [](Texture2D& t) { t.Fill({0, 0, 0, 0}); }},
      {"SetFilter", [](Texture2D& t) { t.SetFilter(FilterMode::Point); }},
      {"Row", [](Texture2D& t) { t.Row(0)[1] = {1, 1, 1, 1}; }},
      {"Pixels", [](Texture2D& t) { t.Pixels()[0] = {1, 1, 1, 1}; }},
      {"GetImage", [](Texture2D& t) { t.GetImage().At(0, 1) = {1, 1, 1, 1}; }},
      {"MipPixels", [](Texture2D& t) { t.MipPixels(1)->At(0, 0) = {1, 1, 1, 1}; }},
      {"Apply", [](Texture2D& t) { t.Apply(); }},
      {"ApplyRows", [](Texture2D& t) { t.ApplyRows(0, 1); }},
      {"Reinitialize", [](Texture2D& t) { t.Reinitialize(2, 2); }},
      {"LoadPng", [&png](Texture2D& t) { t.LoadPng(png); }},
      {"assigned", [&other](Texture2D& t) { t = other; }},
      {"Destroy", [](Texture2D& t) { t.Destroy(); }},
  };
  for (const auto& [what, change] : changes) {
    // Adds the name of the change to any failure message from this pass of the loop.
    SCOPED_TRACE(what);
    Texture2D t(2, 2, TextureFormat::RGBA32, true);
    const uint64_t before = t.Stamp();
    EXPECT_EQ(t.Stamp(), before);
    // Through a const reference the const overloads are chosen; the writable ones would count as a
    // change.
    const Texture2D& read = t;
    (void)read.Pixels(), (void)read.Row(0), (void)read.GetImage(), (void)read.GetPixel(0, 0);
    EXPECT_EQ(t.Stamp(), before);
    change(t);
    const uint64_t after = t.Stamp();
    EXPECT_NE(after, before);
    // Matters most for assignment: the texture takes over other's content but must not take its
    // stamp, or a cache keyed by stamps would confuse the two.
    EXPECT_NE(after, other.Stamp());
    // A second change after the read renews it again.
    t.SetPixel(0, 0, {7, 7, 7, 7});
    // This also holds after Destroy, when the width is 0 and there is no pixel left to set.
    EXPECT_NE(t.Stamp(), after);
  }
  Texture2D a(2, 2);
  const uint64_t original = a.Stamp();
  const Texture2D copy(a);
  EXPECT_NE(copy.Stamp(), original);
  const Texture2D moved(std::move(a));
  // A move gives a new stamp too, so a stamp belongs to one object and does not travel with the
  // pixels.
  EXPECT_NE(moved.Stamp(), original);
  EXPECT_NE(moved.Stamp(), copy.Stamp());
  // Equal size and content don't give equal stamps: the stamp tells textures apart and is no hash
  // of the pixels.
  EXPECT_NE(Texture2D(2, 2).Stamp(), Texture2D(2, 2).Stamp());
}
