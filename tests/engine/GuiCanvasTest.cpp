#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/gui/GuiCanvas.h"
#include "engine/text/Font.h"

namespace Engine {
namespace {

// Pixel (x, y) counted from the top row, as the GUI sees it.
const Rgba8& TopDown(const Image& img, int x, int y) { return img.At(x, img.height - 1 - y); }

Image Fill(int w, int h, const Rect& r, const CornerRadii& radii, const EdgeWidths& borders = {},
           const Matrix2D& m = Matrix2D::Identity()) {
  Image img(w, h);
  GuiCanvas canvas(&img);
  canvas.SetTransform(m);
  canvas.DrawRect(r, nullptr, Rect(0, 0, 1, 1), {1, 1, 1, 1}, true, borders, radii);
  return img;
}

// Alpha of the white fill at top-down pixel (x, y).
int AlphaAt(const Image& img, int x, int y) { return TopDown(img, x, y).a; }

TEST(GuiCanvas, SquareRectFillsWholePixelsExactly) {
  const Image img = Fill(20, 20, Rect(5, 5, 10, 10), {});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 5 && x < 15 && y >= 5 && y < 15;
      ASSERT_EQ(AlphaAt(img, x, y), inside ? 255 : 0) << x << "," << y;
    }
}

// Golden coverage of rounded corners: 255 * clamp(0.5 - signed distance) at pixel centres,
// worked out by hand for a white fill of size x size.
struct CornerCase {
  float size, radius;
  int x, y, alpha;
};

TEST(GuiCanvas, RoundedCornerGoldenPixels) {
  const CornerCase cases[] = {
      {16, 4, 0, 0, 0},                                                // 0.95 outside the arc
      {16, 4, 1, 1, 246},                                              // 0.96 covered
      {16, 4, 0, 2, 176},  {16, 4, 1, 0, 51},   {16, 4, 4, 0, 255},    // straight top edge
      {16, 4, 8, 8, 255},  {16, 4, 15, 15, 0},  {16, 4, 14, 14, 246},  // mirror of (1, 1)
      {40, 12, 3, 3, 122}, {40, 12, 4, 4, 255}, {40, 12, 2, 5, 252},
      {40, 12, 0, 0, 0},   {10, 40, 0, 0, 0},  // radius clamped to 5: a circle
      {10, 40, 1, 1, 140}, {10, 40, 0, 3, 193}, {10, 40, 5, 0, 248},
  };
  for (const auto& c : cases) {
    const int side = static_cast<int>(c.size);
    const Image img = Fill(side, side, Rect(0, 0, c.size, c.size), CornerRadii::All(c.radius));
    EXPECT_NEAR(AlphaAt(img, c.x, c.y), c.alpha, 1)
        << "size " << c.size << " r " << c.radius << " at " << c.x << "," << c.y;
  }
}

TEST(GuiCanvas, CornersAreIndependent) {
  const Image img = Fill(20, 20, Rect(0, 0, 20, 20), {8, 0, 3, 0});
  EXPECT_EQ(AlphaAt(img, 0, 0), 0);  // top left rounded by 8
  EXPECT_EQ(AlphaAt(img, 1, 2), 0);
  EXPECT_EQ(AlphaAt(img, 19, 0), 255);  // top right square
  EXPECT_EQ(AlphaAt(img, 19, 19), 0);   // bottom right rounded by 3
  EXPECT_NEAR(AlphaAt(img, 19, 17), 242, 1);
  EXPECT_EQ(AlphaAt(img, 18, 18), 255);
  EXPECT_EQ(AlphaAt(img, 0, 19), 255);  // bottom left square
}

TEST(GuiCanvas, UniformBorderIsARing) {
  const Image img = Fill(20, 20, Rect(0, 0, 20, 20), {}, EdgeWidths::All(2));
  EXPECT_EQ(AlphaAt(img, 0, 0), 255);
  EXPECT_EQ(AlphaAt(img, 1, 10), 255);
  EXPECT_EQ(AlphaAt(img, 2, 10), 0);
  EXPECT_EQ(AlphaAt(img, 10, 10), 0);
  EXPECT_EQ(AlphaAt(img, 10, 18), 255);
  EXPECT_EQ(AlphaAt(img, 17, 10), 0);
  EXPECT_EQ(AlphaAt(img, 18, 10), 255);
}

TEST(GuiCanvas, PerEdgeBordersAndRoundedRim) {
  // Top edge only, 1 wide, with rounded top corners (a sheet rim).
  const Image rim = Fill(60, 30, Rect(0, 0, 60, 30), {10, 10, 0, 0}, {0, 1, 0, 0});
  EXPECT_EQ(AlphaAt(rim, 30, 0), 255);  // the top edge
  EXPECT_EQ(AlphaAt(rim, 30, 1), 0);    // under it
  EXPECT_EQ(AlphaAt(rim, 0, 20), 0);    // no left edge
  EXPECT_EQ(AlphaAt(rim, 59, 20), 0);   // no right edge
  EXPECT_EQ(AlphaAt(rim, 30, 29), 0);   // no bottom edge
  EXPECT_GT(AlphaAt(rim, 3, 2), 60);    // the rim follows the corner and thins out to the side
  EXPECT_EQ(AlphaAt(rim, 1, 6), 0);
  // Left 4 and bottom 2.
  const Image lb = Fill(20, 20, Rect(0, 0, 20, 20), {}, {4, 0, 0, 2});
  EXPECT_EQ(AlphaAt(lb, 3, 5), 255);
  EXPECT_EQ(AlphaAt(lb, 4, 5), 0);
  EXPECT_EQ(AlphaAt(lb, 10, 18), 255);
  EXPECT_EQ(AlphaAt(lb, 10, 17), 0);
  EXPECT_EQ(AlphaAt(lb, 19, 0), 0);
  // Borders wider than the rect fill it.
  const Image full = Fill(10, 10, Rect(0, 0, 10, 10), {}, EdgeWidths::All(6));
  EXPECT_EQ(AlphaAt(full, 5, 5), 255);
}

// Coverage of a rounded box at a point: clamp(0.5 - signed distance), the box at (x, y, w, h)
// with one radius per corner (top left, top right, bottom right, bottom left; y down), each at
// most half the short side.
float BoxCoverage(float x, float y, float w, float h, CornerRadii r, float px, float py) {
  for (float* v : {&r.topLeft, &r.topRight, &r.bottomRight, &r.bottomLeft}) *v = std::min(*v, std::min(w, h) / 2);
  const float cx = px - (x + w / 2), cy = py - (y + h / 2);
  const float rad = cx < 0 ? (cy < 0 ? r.topLeft : r.bottomLeft) : (cy < 0 ? r.topRight : r.bottomRight);
  const float qx = std::fabs(cx) - w / 2 + rad, qy = std::fabs(cy) - h / 2 + rad;
  const float d = std::min(std::max(qx, qy), 0.0f) + std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) - rad;
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// Every pixel of rounded rims against the ring's coverage worked out point by point: the outer
// box less the box inset by the borders, whose corners shrink by the wider adjacent edge.
TEST(GuiCanvas, RimsMatchTheirCoverageAtEveryPixel) {
  struct Case {
    Rect r;
    CornerRadii radii;
    EdgeWidths borders;
  };
  const Case cases[] = {
      {Rect(2, 3, 41, 27), CornerRadii::All(9), EdgeWidths::All(1)},
      {Rect(1.5f, 2.25f, 37, 30), CornerRadii::All(12), EdgeWidths::All(2.5f)},
      {Rect(0, 0, 48, 34), {14, 0, 6, 20}, {1, 3, 6, 2}},
      {Rect(4, 4, 30, 20), CornerRadii::All(3), {0, 0, 4, 0}},
      {Rect(3, 1, 40, 32), CornerRadii::All(16), EdgeWidths::All(15)},
  };
  for (const Case& c : cases) {
    const Image img = Fill(48, 36, c.r, c.radii, c.borders);
    const auto& b = c.borders;
    const float iw = c.r.width - b.left - b.right, ih = c.r.height - b.top - b.bottom;
    const CornerRadii inner{std::max(0.0f, c.radii.topLeft - std::max(b.left, b.top)),
                            std::max(0.0f, c.radii.topRight - std::max(b.right, b.top)),
                            std::max(0.0f, c.radii.bottomRight - std::max(b.right, b.bottom)),
                            std::max(0.0f, c.radii.bottomLeft - std::max(b.left, b.bottom))};
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        float want = BoxCoverage(c.r.x, c.r.y, c.r.width, c.r.height, c.radii, px, py);
        if (iw > 0 && ih > 0) want -= BoxCoverage(c.r.x + b.left, c.r.y + b.top, iw, ih, inner, px, py);
        ASSERT_NEAR(AlphaAt(img, x, y), 255 * std::max(0.0f, want), 1.01)
            << "rect " << c.r.x << "," << c.r.y << " at " << x << "," << y;
      }
  }
}

TEST(GuiCanvas, ScaleMatchesTheLargerDrawing) {
  const Image scaled =
      Fill(40, 40, Rect(2, 2, 16, 16), CornerRadii::All(5), EdgeWidths::All(1.5f), Matrix2D::Scale({2, 2}));
  const Image big = Fill(40, 40, Rect(4, 4, 32, 32), CornerRadii::All(10), EdgeWidths::All(3));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_NEAR(AlphaAt(scaled, x, y), AlphaAt(big, x, y), 1) << x << "," << y;
}

TEST(GuiCanvas, RotationAboutTheCentreKeepsASquare) {
  // A quarter turn about the centre of a rounded square draws the same square.
  const Matrix2D turn = Matrix2D::Translate({20, 20}) * Matrix2D::Rotate(90) * Matrix2D::Translate({-20, -20});
  const Image rotated = Fill(40, 40, Rect(10, 10, 20, 20), {6, 0, 6, 0}, {}, turn);
  const Image flat = Fill(40, 40, Rect(10, 10, 20, 20), {0, 6, 0, 6});
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_NEAR(AlphaAt(rotated, x, y), AlphaAt(flat, x, y), 3) << x << "," << y;
}

TEST(GuiCanvas, TintBlendAndOpaqueModes) {
  Image img(4, 4, {0, 0, 0, 255});
  GuiCanvas canvas(&img);
  canvas.DrawRect(Rect(0, 0, 2, 4), nullptr, Rect(0, 0, 1, 1), {1, 0, 0, 0.5f}, true, {}, {});
  canvas.DrawRect(Rect(2, 0, 2, 4), nullptr, Rect(0, 0, 1, 1), {0, 1, 0, 0.5f}, false, {}, {});
  EXPECT_EQ(TopDown(img, 0, 0), (Rgba8{128, 0, 0, 255}));
  EXPECT_EQ(TopDown(img, 3, 3), (Rgba8{0, 255, 0, 255}));  // alpha ignored without blending
}

TEST(GuiCanvas, TextureStretchesWithVUpAndTexCoords) {
  // 2 x 2 texture: bottom row red | green, top row blue | white.
  Texture2D tex(2, 2);
  tex.SetFilter(FilterMode::Point);
  tex.SetPixel(0, 0, {255, 0, 0, 255});
  tex.SetPixel(1, 0, {0, 255, 0, 255});
  tex.SetPixel(0, 1, {0, 0, 255, 255});
  tex.SetPixel(1, 1, {255, 255, 255, 255});
  Image img(8, 8);
  GuiCanvas canvas(&img);
  canvas.DrawRect(Rect(0, 0, 8, 8), &tex, Rect(0, 0, 1, 1), {1, 1, 1, 1}, true, {}, {});
  EXPECT_EQ(TopDown(img, 0, 7), (Rgba8{255, 0, 0, 255}));  // v = 0 at the rect's bottom
  EXPECT_EQ(TopDown(img, 7, 7), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(TopDown(img, 0, 0), (Rgba8{0, 0, 255, 255}));
  // Only the top right texel.
  canvas.DrawRect(Rect(0, 0, 8, 8), &tex, Rect(0.5f, 0.5f, 0.5f, 0.5f), {1, 0.5f, 1, 1}, true, {}, {});
  EXPECT_EQ(TopDown(img, 0, 7), (Rgba8{255, 128, 255, 255}));
  EXPECT_EQ(TopDown(img, 7, 0), (Rgba8{255, 128, 255, 255}));
}

// A vertical ramp one texel wide draws byte for byte as the same ramp two identical texels wide
// (one colour per row either way), over a busy background, for every way a rect is drawn.
TEST(GuiCanvas, OneTexelRampMatchesTheWideRampExactly) {
  auto ramp = [](int w) {
    Texture2D t(w, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < w; ++x)  // clear at the bottom, opaque at the top, a colour per row
        t.SetPixel(x, y, {static_cast<uint8_t>(y * 8), static_cast<uint8_t>(255 - y * 5), 90,
                          static_cast<uint8_t>(y < 6 ? 0 : y * 8 + 7)});
    t.SetFilter(FilterMode::Bilinear);
    t.Apply();
    return t;
  };
  const Texture2D narrow = ramp(1), wide = ramp(2);
  struct Case {
    Rect r, uv;
    Color tint;
    bool blend;
    EdgeWidths borders;
    CornerRadii radii;
    Matrix2D m;
  };
  const Case cases[] = {
      {Rect(3.3f, 2.6f, 40.5f, 33.2f), Rect(0, 0, 1, 1), {1, 1, 1, 1}, true, {}, CornerRadii::All(9), Matrix2D::Identity()},
      {Rect(1, 1, 30, 20), Rect(0.2f, 0.1f, 0.5f, 0.8f), {0.4f, 0.9f, 1, 0.6f}, true, EdgeWidths::All(3.5f),
       CornerRadii::All(6), Matrix2D::Scale({1.5f, 1.5f})},
      {Rect(2, 2, 44, 36), Rect(0, 1, 1, -1), {1, 0.5f, 0.2f, 1}, false, {}, {4, 0, 12, 2}, Matrix2D::Identity()},
      {Rect(-5, -3, 30, 20), Rect(0, 0, 1, 1), {1, 1, 1, 0.8f}, true, {}, CornerRadii::All(5),
       Matrix2D::Scale({-1.25f, 1.75f})},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Image background(48, 40);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 48; ++x)
        background.At(x, y) = {static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 6), static_cast<uint8_t>(x ^ y), 200};
    Image images[2] = {background, background};
    const Texture2D* textures[2] = {&narrow, &wide};
    for (int k = 0; k < 2; ++k) {
      GuiCanvas canvas(&images[k]);
      Matrix2D m = c.m;
      if (m.a < 0) m.tx = 40;  // keep the mirrored case on the image
      canvas.SetTransform(m);
      canvas.DrawRect(c.r, textures[k], c.uv, c.tint, c.blend, c.borders, c.radii);
    }
    EXPECT_TRUE(images[0].pixels == images[1].pixels) << "case " << i;
    EXPECT_FALSE(images[0].pixels == background.pixels) << "case " << i << " drew nothing";
  }
}

// The row runs, row caches and vector blends give what drawing every pixel on its own gives,
// byte for byte: plain and textured fills (point, bilinear, one-texel ramp), rims, clear and
// opaque modes, fractional and mirrored placements, clips and edges beyond the image.
TEST(GuiCanvas, FastPathsMatchThePerPixelPathExactly) {
  auto texture = [](int w, int h, FilterMode filter) {
    auto t = std::make_unique<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        t->SetPixel(x, y, {static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(200 - y * 13),
                           static_cast<uint8_t>((x * y * 23) & 255), static_cast<uint8_t>(x == 0 && w > 1 ? 0 : 60 + x * 40 + y * 20)});
    t->SetFilter(filter);
    t->Apply();
    return t;
  };
  const auto point = texture(5, 4, FilterMode::Point), smooth = texture(5, 4, FilterMode::Bilinear);
  const auto ramp = texture(1, 6, FilterMode::Bilinear);
  struct Case {
    Rect r;
    const Texture2D* texture;
    Color tint;
    bool blend;
    EdgeWidths borders;
    CornerRadii radii;
    Matrix2D m;
    bool clip;
  };
  const Matrix2D one = Matrix2D::Identity(), two = Matrix2D::Scale({2, 2});
  const Case cases[] = {
      {Rect(3.3f, 2.6f, 40.5f, 30.2f), nullptr, {0.3f, 0.8f, 1, 0.7f}, true, {}, CornerRadii::All(9), one, false},
      {Rect(1.5f, 1.25f, 44, 33), nullptr, {1, 1, 1, 0.38f}, true, EdgeWidths::All(1), CornerRadii::All(14), one, false},
      {Rect(0.7f, 3.1f, 20.2f, 16.4f), nullptr, {0.9f, 0.2f, 0.1f, 1}, true, {1, 3, 6, 2}, {14, 0, 6, 20}, two, false},
      {Rect(2.2f, 1.9f, 41, 31), nullptr, {0.5f, 0.5f, 0.2f, 0.9f}, false, {}, {4, 0, 12, 2}, one, true},
      {Rect(-6.4f, -3.3f, 60, 25.5f), nullptr, {1, 0.5f, 0, 0.6f}, true, EdgeWidths::All(2.5f), CornerRadii::All(8), one,
       false},
      {Rect(3.3f, 2.6f, 40.5f, 30.2f), point.get(), {1, 1, 1, 0.8f}, true, {}, CornerRadii::All(7), one, false},
      {Rect(1, 1.5f, 22.3f, 17), point.get(), {0.6f, 1, 0.8f, 1}, false, EdgeWidths::All(1.5f), CornerRadii::All(5), two,
       true},
      {Rect(2.6f, 2.1f, 42, 33), smooth.get(), {1, 1, 1, 1}, true, {}, CornerRadii::All(11), one, false},
      {Rect(1.2f, 0.4f, 45, 36), ramp.get(), {0.4f, 0.9f, 1, 0.6f}, true, EdgeWidths::All(3.5f), CornerRadii::All(6), one,
       false},
      {Rect(0.6f, 1.3f, 46, 37.5f), ramp.get(), {1, 0.7f, 0.9f, 1}, true, {}, CornerRadii::All(12), one, false},
      {Rect(2.1f, 1.7f, 43, 35), ramp.get(), {0.8f, 1, 0.5f, 1}, false, {}, CornerRadii::All(4), one, false},
      {Rect(-5, -3, 30, 20), smooth.get(), {1, 1, 1, 0.8f}, true, {}, CornerRadii::All(5), Matrix2D::Scale({-1.25f, 1.75f}),
       false},
      {Rect(-4, -2.5f, 28, 19), nullptr, {0.2f, 1, 0.4f, 0.5f}, true, EdgeWidths::All(1), CornerRadii::All(6),
       Matrix2D::Scale({1.5f, -1.5f}), false},
      // Square and near-square corners whose pixel centres lie inside both edges by different depths.
      {Rect(0.45f, 0.2f, 20.3f, 12.1f), nullptr, {1, 1, 1, 0.9f}, true, {}, {}, one, false},
      {Rect(3.4f, 2.15f, 30.2f, 22.3f), smooth.get(), {1, 1, 1, 1}, true, EdgeWidths::All(1.2f), CornerRadii::All(0.3f),
       one, false},
      // A rim thinner than a pixel: the hole's curved top shares the rim's top row.
      {Rect(2.4f, 1.3f, 40.2f, 30.1f), nullptr, {1, 0.9f, 0.3f, 1}, true, EdgeWidths::All(0.4f), CornerRadii::All(10), one,
       false},
      {Rect(2.4f, 1.3f, 40.2f, 30.1f), smooth.get(), {1, 1, 1, 0.9f}, true, EdgeWidths::All(0.4f), CornerRadii::All(10),
       one, false},
      // Tall shapes whose rows between the corners repeat, with other radii below than above and
      // a hole off the centre.
      {Rect(2.3f, 0.6f, 30.4f, 38.7f), nullptr, {0.7f, 0.3f, 1, 0.7f}, true, {}, {3, 9, 5, 1}, one, false},
      {Rect(1.6f, 0.3f, 41.3f, 39.2f), nullptr, {1, 0.6f, 0.2f, 0.8f}, true, {2.5f, 1, 4.2f, 3}, {3, 9.5f, 5, 1.5f}, one,
       false},
      {Rect(0.8f, 0.2f, 22.1f, 19.6f), nullptr, {0.2f, 0.9f, 0.6f, 1}, false, EdgeWidths::All(1.3f), {2, 4, 1, 3}, two,
       true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Image background(48, 40);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 48; ++x)
        background.At(x, y) = {static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 6), static_cast<uint8_t>(x ^ y),
                               static_cast<uint8_t>(120 + x + y)};
    // At once, on the per-pixel path, and recorded then drawn in bands of 1 and 3 rows.
    Image images[4] = {background, background, background, background};
    for (int k = 0; k < 4; ++k) {
      GuiCanvas canvas(&images[k]);
      canvas.SetRecording(k >= 2);
      canvas.SetBandRows(k == 2 ? 1 : 3);
      Matrix2D m = c.m;
      if (m.a < 0) m.tx = 40;  // keep the mirrored cases on the image
      if (m.d < 0) m.ty = 38;
      canvas.SetTransform(m);
      if (c.clip) canvas.SetClip(Rect(4.3f, 5.6f, 17.5f, 14.2f));
      canvas.SetReferencePath(k == 1);
      canvas.DrawRect(c.r, c.texture, Rect(0, 0, 1, 1), c.tint, c.blend, c.borders, c.radii);
      canvas.Flush();
    }
    for (int k = 1; k < 4; ++k) EXPECT_TRUE(images[0].pixels == images[k].pixels) << "case " << i << " way " << k;
    EXPECT_FALSE(images[0].pixels == background.pixels) << "case " << i << " drew nothing";
  }
}

TEST(GuiCanvas, ClipDropsPixelsOutside) {
  Image img(10, 10);
  GuiCanvas canvas(&img);
  canvas.SetClip(Rect(2, 3, 4, 5));
  canvas.DrawRect(Rect(0, 0, 10, 10), nullptr, Rect(0, 0, 1, 1), {1, 1, 1, 1}, true, {}, {});
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 3 && y < 8;
      ASSERT_EQ(AlphaAt(img, x, y), inside ? 255 : 0) << x << "," << y;
    }
  // Under rotation the clip is still the rect in GUI space.
  Image turned(10, 10);
  GuiCanvas rc(&turned);
  rc.SetTransform(Matrix2D::Translate({5, 5}) * Matrix2D::Rotate(90) * Matrix2D::Translate({-5, -5}));
  rc.SetClip(Rect(0, 0, 10, 5));  // the top half in GUI space is the right half on screen
  rc.DrawRect(Rect(0, 0, 10, 10), nullptr, Rect(0, 0, 1, 1), {1, 1, 1, 1}, true, {}, {});
  EXPECT_EQ(AlphaAt(turned, 8, 5), 255);
  EXPECT_EQ(AlphaAt(turned, 1, 5), 0);
}

TEST(GuiCanvas, DegenerateInputsDrawNothing) {
  Image img(8, 8);
  GuiCanvas canvas(&img);
  canvas.DrawRect(Rect(0, 0, 0, 8), nullptr, Rect(0, 0, 1, 1), {1, 1, 1, 1}, true, {}, {});
  canvas.DrawRect(Rect(0, 0, -4, 8), nullptr, Rect(0, 0, 1, 1), {1, 1, 1, 1}, true, {}, {});
  canvas.DrawRect(Rect(0, 0, 8, 8), nullptr, Rect(0, 0, 1, 1), {1, 1, 1, 1}, true, {}, CornerRadii::All(NAN));
  EXPECT_EQ(AlphaAt(img, 4, 4), 255);  // a NaN radius is square
  EXPECT_EQ(AlphaAt(img, 0, 0), 255);
  // Far away, NaN or endless coordinates are dropped, under any transform.
  Image clean(8, 8);
  GuiCanvas far(&clean);
  for (const Matrix2D& m : {Matrix2D::Identity(), Matrix2D::Rotate(30), Matrix2D::Scale({1e30f, 1e30f})}) {
    far.SetTransform(m);
    far.DrawRect(Rect(1e30f, -1e30f, 1e30f, 10), nullptr, Rect(0, 0, 1, 1), {1, 1, 1, 1}, true, {},
                 CornerRadii::All(3));
    far.DrawRect(Rect(NAN, 0, 5, 5), nullptr, Rect(0, 0, 1, 1), {1, 1, 1, 1}, true, EdgeWidths::All(1), {});
    far.DrawRect(Rect(0, 0, INFINITY, 5), nullptr, Rect(0, 0, 1, 1), {1, 1, 1, 1}, true, {}, {});
  }
  for (const auto& p : clean.pixels) ASSERT_EQ(p, Rgba8{});
  far.SetTransform(Matrix2D::Identity());
  far.DrawRect(Rect(0, 0, 8, 8), nullptr, Rect(0, 0, 1, 1), {NAN, 1, 1, NAN}, true, {}, CornerRadii::All(2));
  GuiCanvas none(nullptr);
  none.DrawRect(Rect(0, 0, 8, 8), nullptr, Rect(0, 0, 1, 1), {1, 1, 1, 1}, true, {}, {});
}

// Glyph ink rounds the same at every coverage and every background, in runs of four and in the
// tail: a = (coverage * alpha + 127) / 255, then (ink * a + dst * (255 - a) + 127) / 255.
TEST(GuiCanvas, GlyphInkRoundsEveryCoverage) {
  Glyph glyph;
  glyph.width = 19;
  glyph.height = 14;
  for (int i = 0; i < glyph.width * glyph.height; ++i) glyph.coverage.push_back(static_cast<uint8_t>(i * 7 % 256));
  for (int k = 0; k < 8; ++k) glyph.coverage[static_cast<size_t>(k)] = 0;  // a clear run of four, then more
  const Color inks[] = {{1, 1, 1, 1}, {0.2f, 0.6f, 1, 0.5f}, {0, 0, 0, 1}, {0.9f, 0.1f, 0.4f, 0.03f}};
  for (const Color& ink : inks) {
    Image img(24, 16);
    for (size_t i = 0; i < img.pixels.size(); ++i)
      img.pixels[i] = {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 11 + 5), static_cast<uint8_t>(i * 3),
                       static_cast<uint8_t>(255 - i % 200)};
    const Image before = img;
    GuiCanvas canvas(&img);
    canvas.DrawGlyphAt(glyph, 2, 1, ink);
    auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    const int ir = byte(ink.r), ig = byte(ink.g), ib = byte(ink.b), ia = byte(ink.a);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x) {
        const int gx = x - 2, gy = y - 1;
        const Rgba8 d = TopDown(before, x, y);
        Rgba8 want = d;
        if (gx >= 0 && gy >= 0 && gx < glyph.width && gy < glyph.height) {
          const int a = (glyph.coverage[static_cast<size_t>(gy * glyph.width + gx)] * ia + 127) / 255;
          auto mix = [a](int c, int under) { return static_cast<uint8_t>((c * a + under * (255 - a) + 127) / 255); };
          want = {mix(ir, d.r), mix(ig, d.g), mix(ib, d.b), mix(255, d.a)};
        }
        ASSERT_EQ(TopDown(img, x, y), want) << x << "," << y;
      }
  }
}

// What a recording holds on to: a texture changed or freed before the flush is drawn as it was
// when drawn, a glyph's bitmap is copied, and the draws come out in order over each other.
TEST(GuiCanvas, RecordingDrawsWhatWasDrawnAtTheTime) {
  auto texture = [] {
    auto t = std::make_unique<Texture2D>(4, 4);
    t->Fill({200, 40, 90, 255});
    t->SetPixel(1, 2, {10, 250, 30, 160});
    return t;
  };
  Glyph glyph;
  glyph.width = 5, glyph.height = 3;
  glyph.coverage = {0, 40, 255, 90, 3, 255, 255, 128, 0, 17, 60, 0, 200, 255, 1};
  // ways: 0 at once, 1 recorded in bands of 2 rows.
  Image images[2] = {Image(32, 24, {20, 30, 40, 255}), Image(32, 24, {20, 30, 40, 255})};
  for (int k = 0; k < 2; ++k) {
    GuiCanvas canvas(&images[k]);
    canvas.SetRecording(k == 1);
    canvas.SetBandRows(2);
    auto kept = texture(), freed = texture();
    Glyph local = glyph;
    canvas.SetTransform(Matrix2D::Scale({1.5f, 1.5f}));
    canvas.DrawRect(Rect(1, 1, 12, 9), kept.get(), Rect(0, 0, 1, 1), {1, 1, 1, 0.9f}, true, {}, CornerRadii::All(3));
    canvas.DrawRect(Rect(6, 4, 12, 9), freed.get(), Rect(0, 0, 1, 1), {1, 1, 1, 0.7f}, true, EdgeWidths::All(1.5f),
                    CornerRadii::All(4));
    canvas.DrawGlyphAt(local, 9, 7, {1, 1, 0.5f, 0.8f});
    canvas.SetClip(Rect(2, 2, 14, 10));
    canvas.DrawGlyphTransformed(local, Rect(3, 6, 8, 5), {0.2f, 1, 1, 1});
    EXPECT_EQ(canvas.RecordedDraws(), k == 1 ? 4u : 0u);
    // Changed, freed and overwritten before the recording is drawn.
    local.coverage.assign(local.coverage.size(), 255);
    freed.reset();
    EXPECT_EQ(canvas.RecordedDraws(), 0u) << "freeing a drawn texture draws the recording first";
    canvas.DrawRect(Rect(0, 8, 20, 6), kept.get(), Rect(0, 0, 1, 1), {0.5f, 1, 1, 0.6f}, true, {}, CornerRadii::All(2));
    kept->Fill({0, 0, 255, 255});
    canvas.DrawRect(Rect(4, 2, 9, 12), kept.get(), Rect(0, 0, 1, 1), {1, 1, 1, 0.5f}, true, {}, {});
    canvas.SetRecording(false);  // draws what is left
  }
  EXPECT_TRUE(images[0].pixels == images[1].pixels);
}

// A textured draw that lands outside the image keeps nothing, so its texture may go at any time.
TEST(GuiCanvas, ADrawOutsideTheImageLeavesItsTextureFree) {
  Image img(8, 8);
  GuiCanvas canvas(&img), other(&img);
  canvas.SetRecording(true);
  other.SetRecording(true);
  auto gone = std::make_unique<Texture2D>(2, 2);
  canvas.DrawRect(Rect(40, 40, 4, 4), gone.get(), Rect(0, 0, 1, 1), {1, 1, 1, 1}, true, {}, {});
  EXPECT_EQ(canvas.RecordedDraws(), 0u);
  other.DrawRect(Rect(0, 0, 4, 4), gone.get(), Rect(0, 0, 1, 1), {1, 1, 1, 1}, true, {}, {});
  EXPECT_EQ(other.RecordedDraws(), 1u) << "the texture is free for another recording";
  other.Flush();
  gone.reset();
  canvas.DrawRect(Rect(0, 0, 8, 8), nullptr, Rect(0, 0, 1, 1), {0, 1, 0, 1}, true, {}, {});
  canvas.Flush();  // lets go of what it watched: nothing that is gone
  EXPECT_EQ(TopDown(img, 3, 3).g, 255);
}

// A texture another recording holds is drawn at once, after what this recording kept.
TEST(GuiCanvas, TextureHeldByAnotherRecordingIsDrawnAtOnce) {
  Texture2D shared(2, 2);
  shared.Fill({255, 0, 0, 255});
  Image other(8, 8), img(8, 8), expected(8, 8);
  GuiCanvas holder(&other), canvas(&img), reference(&expected);
  holder.SetRecording(true);
  canvas.SetRecording(true);
  holder.DrawRect(Rect(0, 0, 8, 8), &shared, Rect(0, 0, 1, 1), {1, 1, 1, 1}, true, {}, {});
  for (GuiCanvas* c : {&canvas, &reference}) {
    c->DrawRect(Rect(0, 0, 8, 8), nullptr, Rect(0, 0, 1, 1), {0, 1, 0, 1}, true, {}, {});
    c->DrawRect(Rect(2, 2, 4, 4), &shared, Rect(0, 0, 1, 1), {1, 1, 1, 1}, true, {}, {});
  }
  EXPECT_EQ(canvas.RecordedDraws(), 0u);
  EXPECT_TRUE(img.pixels == expected.pixels);
  EXPECT_EQ(TopDown(img, 3, 3).r, 255);
  EXPECT_EQ(holder.RecordedDraws(), 1u);
}

}  // namespace
}  // namespace Engine
