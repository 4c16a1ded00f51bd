// A recording canvas that copies unchanged tiles from its last flush gives, frame after frame,
// the pixels that drawing everything gives, whatever changed in between.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/BandThreads.h"
#include "engine/gui/GuiCanvas.h"
#include "engine/gui/GuiTileCache.h"
#include "engine/text/Font.h"

namespace Engine {
namespace {

// What one frame draws; the cases change one of these between frames.
struct Scene {
  Color tint{0.9f, 0.4f, 0.2f, 0.8f};
  float shift = 0;
  bool extra = false;
  bool glyph = true;
  Rect clip{4, 4, 230, 110};
  float scale = 1;
};

// Background and frame pixels: one colour over the top half, a gradient below (what lies under
// a draw shows through).
Image Background(int w, int h) {
  Image img(w, h, {12, 34, 56, 255});
  for (int y = 0; y < h / 2; ++y)
    for (int x = 0; x < w; ++x)
      img.At(x, y) = {static_cast<uint8_t>(x), static_cast<uint8_t>(y * 2), static_cast<uint8_t>(x ^ y), 255};
  return img;
}

class Frames {
 public:
  Frames() : texture(4, 4), background(Background(300, 140)), frame(background) {
    texture.Fill({200, 40, 90, 255});
    texture.SetPixel(1, 2, {10, 250, 30, 160});
    texture.SetPixel(3, 0, {250, 250, 30, 255});
    glyph.width = 5, glyph.height = 3;
    glyph.coverage = {0, 40, 255, 90, 3, 255, 255, 128, 0, 17, 60, 0, 200, 255, 1};
    canvas.SetTarget(&frame);
    canvas.SetRecording(true);
    canvas.SetBandRows(16);
  }

  void Draw(GuiCanvas& c) const {
    const Rect uv(0, 0, 1, 1);
    c.SetTransform(Matrix2D::Scale({scene.scale, scene.scale}));
    c.ClearClip();
    if (scene.extra) c.DrawRect(Rect(150, 8, 30, 30), nullptr, uv, {0, 0, 1, 0.5f}, true, {}, CornerRadii::All(6));
    // A sheet across all three tile columns, a textured face, a rim.
    c.DrawRect(Rect(0, 0, 300, 64), nullptr, uv, {0.1f, 0.2f, 0.3f, 0.9f}, true, {}, CornerRadii::All(12));
    c.DrawRect(Rect(20 + scene.shift, 10, 60, 40), &texture, uv, scene.tint, true, {}, CornerRadii::All(8));
    c.DrawRect(Rect(110, 12, 70, 30), nullptr, uv, {1, 1, 1, 0.3f}, true, EdgeWidths::All(2), CornerRadii::All(6));
    c.SetClip(scene.clip);
    if (scene.glyph) c.DrawGlyphAt(glyph, 40, 30, {1, 1, 0.5f, 0.9f});
    c.DrawRect(Rect(130, 70, 160, 50), nullptr, uv, {0.3f, 1, 0.6f, 0.7f}, false, {}, CornerRadii::All(9));
    // Turned: the per-pixel paths.
    c.SetTransform(Matrix2D::Scale({scene.scale, scene.scale}) * Matrix2D::Translate({60, 95}) *
                   Matrix2D::Rotate(20) * Matrix2D::Translate({-60, -95}));
    c.DrawRect(Rect(30, 80, 60, 30), &texture, uv, {1, 1, 1, 0.6f}, true, EdgeWidths::All(3), CornerRadii::All(7));
    c.DrawGlyphTransformed(glyph, Rect(40, 85, 20, 12), {0.2f, 1, 1, 1});
  }

  // One frame: the background, the scene, then the flush.
  std::vector<Rgba8> Frame() {
    frame.pixels = background.pixels;
    Draw(canvas);
    canvas.Flush();
    return frame.pixels;
  }
  // The same frame drawn through a canvas that keeps nothing.
  std::vector<Rgba8> Expected() const {
    Image img = background;
    GuiCanvas c(&img);
    Draw(c);
    return img.pixels;
  }

  Texture2D texture;
  Glyph glyph;
  Image background, frame;
  GuiCanvas canvas;
  Scene scene;
};

TEST(GuiTileCache, EveryFrameMatchesDrawingItAfterAnyChange) {
  struct Case {
    const char* what;
    std::function<void(Frames&)> change;
    bool everyFrame = false;
    int drawn = 0;  // tiles drawn in the last frame; -1: some
    int inPart = 0;  // of those, drawn only in the rows that changed
  };
  int live = 0;
  const Case cases[] = {
      {"nothing", [](Frames&) {}},
      {"the pixels under a tile, every frame",
       [&live](Frames& f) { f.background.At(20, 130) = {static_cast<uint8_t>(++live), 0, 0, 255}; }, true, 1, 1},
      {"the pixels under a tile in a row no draw reaches, every frame",
       [&live](Frames& f) { f.background.At(200, 19) = {static_cast<uint8_t>(++live), 0, 0, 255}; }, true, 0},
      {"the pixels under one row of a kept tile, every frame",
       [&live](Frames& f) { f.background.At(200, 39) = {static_cast<uint8_t>(++live), 0, 0, 255}; }, true, 1, 1},
      {"a pixel of the one colour under the sheet", [](Frames& f) { f.background.At(200, 120) = {12, 34, 56, 254}; }},
      {"a pixel under the turned card", [](Frames& f) { f.background.At(50, 45) = {255, 0, 0, 255}; }},
      {"a texel of the same texture", [](Frames& f) { f.texture.SetPixel(2, 2, {0, 0, 0, 255}); }},
      {"the texture's filter", [](Frames& f) { f.texture.SetFilter(FilterMode::Point); }},
      {"a texel written through a row", [](Frames& f) { f.texture.Row(1)[2] = {1, 2, 3, 200}; }},
      {"a texel written through the pixels", [](Frames& f) { f.texture.Pixels()[5] = {90, 2, 3, 255}; }},
      {"a texel, every frame",
       [&live](Frames& f) { f.texture.GetImage().At(0, 3) = {static_cast<uint8_t>(++live), 9, 9, 255}; }, true, -1},
      {"the texture assigned another",
       [](Frames& f) {
         Texture2D other(4, 4);
         other.Fill({1, 200, 90, 128});
         f.texture = other;
       }},
      {"the texture rewritten with its own pixels", [](Frames& f) { f.texture.SetPixels(f.texture.GetPixels()); }},
      {"the glyph's coverage", [](Frames& f) { f.glyph.coverage[7] = 3; }},
      {"a draw's colour", [](Frames& f) { f.scene.tint.a = 0.79f; }},
      {"a draw moved", [](Frames& f) { f.scene.shift = 3; }},
      {"a draw added first", [](Frames& f) { f.scene.extra = true; }},
      {"a draw left out", [](Frames& f) { f.scene.glyph = false; }},
      {"the clip", [](Frames& f) { f.scene.clip.width = 200; }},
      {"the transform", [](Frames& f) { f.scene.scale = 1.25f; }},
      {"the band height", [](Frames& f) { f.canvas.SetBandRows(10); }},
      {"the frame's size",
       [](Frames& f) {
         f.background = Background(290, 150);
         f.frame = f.background;
       }},
  };
  for (int threads : {0, 3})
  for (bool rows : {true, false}) {
    GuiCanvas::SetBandRunner(threads == 0 ? GuiCanvas::BandRunner() : BandThreads(threads));
    GuiTileCache::TileRows = rows;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(threads) + " threads" + (rows ? "" : ", whole tiles"));
      Frames f;
      // Drawn, then drawn and kept, then copied.
      for (int i = 0; i < 3; ++i) ASSERT_EQ(f.Frame(), f.Expected()) << "frame " << i;
      ASSERT_GT(f.canvas.ReusedTiles(), 0);
      ASSERT_EQ(f.canvas.DrawnTiles(), 0);
      // A tile found over changed pixels waits a frame before it is kept again.
      c.change(f);
      for (int i = 0; i < 40; ++i) {
        if (c.everyFrame) c.change(f);
        ASSERT_EQ(f.Frame(), f.Expected()) << "frame " << i << " after the change";
        if (!c.everyFrame && i == 3) break;
      }
      EXPECT_GT(f.canvas.ReusedTiles(), 0);
      if (!rows) continue;
      if (c.drawn < 0) EXPECT_GT(f.canvas.DrawnTiles(), 0);
      else EXPECT_EQ(f.canvas.DrawnTiles(), c.drawn);
      EXPECT_EQ(f.canvas.DrawnInPartTiles(), c.inPart);
    }
  }
  GuiTileCache::TileRows = true;
  GuiCanvas::SetBandRunner(nullptr);
}

// Draws into two pictures in one flush are drawn, never copied.
TEST(GuiTileCache, TwoTargetsInOneFlushAreDrawn) {
  Image a = Background(64, 40), b = Background(64, 40);
  GuiCanvas canvas;
  canvas.SetRecording(true);
  for (int frame = 0; frame < 3; ++frame) {
    a = Background(64, 40), b = Background(64, 40);
    b.At(10, 30) = {255, 255, 255, 255};
    for (Image* target : {&a, &b}) {
      canvas.SetTarget(target);
      canvas.DrawRect(Rect(5, 5, 40, 20), nullptr, Rect(0, 0, 1, 1), {1, 0, 0, 0.5f}, true, {}, CornerRadii::All(5));
    }
    canvas.Flush();
    EXPECT_EQ(canvas.ReusedTiles(), 0);
  }
  Image expected = Background(64, 40);
  GuiCanvas(&expected).DrawRect(Rect(5, 5, 40, 20), nullptr, Rect(0, 0, 1, 1), {1, 0, 0, 0.5f}, true, {},
                                CornerRadii::All(5));
  EXPECT_TRUE(a.pixels == expected.pixels);
}

}  // namespace
}  // namespace Engine
