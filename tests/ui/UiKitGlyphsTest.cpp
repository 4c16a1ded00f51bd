/*
 * Checks glyphs from label to screen: labels become glyph keys, keys become 64-pixel drawings, a
 * kit shares the resulting textures between labels, and a baked outline widens a drawing. The key,
 * drawing and outline tests call static functions and run without a fixture. The others build on
 * UiKitTest: a test stores its drawing calls in body, Repaint runs them, and PixelTop or a
 * recording fake then shows what came out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/TempDir.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"
#include "ui/UiFixture.h"

namespace Kestrum2D {
namespace {

using Engine::Rect;
using Engine::Texture2D;

// Counts pixels with alpha above 128, so faint edge pixels add nothing to the area.
int Opaque(const Texture2D& t) {
  int n = 0;
  for (const Engine::Rgba8& p : t.Pixels()) n += p.a > 128;
  return n;
}

// A label that matches no known word or sign is returned as its own key, as Zebra shows, and then
// gets the fallback drawing.
TEST(GlyphKeyTest, LabelsMapToGlyphKeys) {
  const std::pair<const char*, const char*> cases[] = {
      {"Back to world", "Home"}, {"\u2190 Home", "Home"}, {"\u2630", "Home"},     {"Start playing", "Play"},
      {"Let's play!", "Play"},   {"Elements", "Atom"},    {"Life", "Paw"},        {"\u2161", "Pause"},
      {"\u2212", "Minus"},       {"My saved world", "Load"}, {"More worlds", "Grid"}, {"Zebra", "Zebra"},
  };
  for (auto [label, key] : cases) EXPECT_EQ(UiKit::PictureKey(label), key) << label;
}

TEST(GlyphDrawingTest, EveryNamedGlyphHasItsOwnDrawing) {
  // The loop below compares the named glyphs with this one, since a key listed as drawn but
  // lacking a drawing would come back as these squares.
  auto fallback = UiKit::MakeGlyph("No such glyph");
  // Seven 7 x 7 squares; two of them share a 6 x 2 corner.
  EXPECT_EQ(Opaque(*fallback), 7 * 49 - 12);
  EXPECT_EQ(fallback->GetPixel(16, 16).a, 255);
  EXPECT_EQ(fallback->GetPixel(5, 5).a, 0);
  const auto& keys = UiKit::DrawnGlyphKeys();
  for (std::string_view prominent : {"Settings", "Close", "Matter", "Fire"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), prominent), keys.end()) << prominent;
  std::vector<std::vector<Engine::Rgba8>> seen;
  for (std::string_view key : keys) {
    auto glyph = UiKit::MakeGlyph(key);
    ASSERT_EQ(glyph->Width(), 64);
    EXPECT_GT(Opaque(*glyph), 150) << key;
    EXPECT_NE(glyph->GetPixels(), fallback->GetPixels()) << key;
    EXPECT_EQ(glyph->GetPixel(0, 0).a, 0) << key;  // flat white ink on a clear ground
    for (const Engine::Rgba8& p : glyph->Pixels()) {
      if (p.a > 0) {
        ASSERT_EQ(p, (Engine::Rgba8{255, 255, 255, 255})) << key;
      }
    }
    // Comparing a glyph with those before it covers each pair once. Spark is neither compared nor
    // remembered, so the order of the keys doesn't matter.
    if (key != "Spark") {  // shares the bolt with "Power"
      for (const auto& other : seen) EXPECT_NE(glyph->GetPixels(), other) << key;
      seen.push_back(glyph->GetPixels());
    }
  }
  // Holes are cleared: the save glyph's label window is empty.
  EXPECT_EQ(UiKit::MakeGlyph("Save")->GetPixel(30, 44).a, 0);
  EXPECT_EQ(UiKit::MakeGlyph("Save")->GetPixel(15, 30).a, 255);
}

class GlyphTest : public UiKitTest {};

// Three labels lead to the key Home and share one texture, and the fallback for Zebra is kept as
// well, so five requests leave two glyphs.
TEST_F(GlyphTest, GlyphsAreMadeOnceAndShared) {
  const Texture2D* home = kit.GlyphTexture("Home");
  EXPECT_EQ(kit.GlyphTexture("\u2630"), home);
  EXPECT_EQ(kit.GlyphTexture("Back to world"), home);
  const Texture2D* unknown = kit.GlyphTexture("Zebra");
  EXPECT_EQ(kit.GlyphTexture("Zebra"), unknown);
  EXPECT_EQ(kit.GlyphCount(), 2u);
}

TEST_F(GlyphTest, IconArtWinsOverTheDrawing) {
  TempDir dir;
  Engine::Files::CreateDirectories(dir / "UI" / "Icons");
  // The size tells the sources apart: 8 pixels wide means the file was used, 64 means the drawing.
  Texture2D art(8, 8);
  art.Fill({10, 200, 30, 255});
  Engine::Files::WriteAllBytes(dir / "UI" / "Icons" / "Star.png", art.EncodeToPng());
  Engine::Resources::SetRoot(dir.Path());
  const Texture2D* star = kit.GlyphTexture("Star");
  const Texture2D* home = kit.GlyphTexture("Home");
  // The root is global, so it is put back before the first assertion. A failing ASSERT returns at
  // once and would leave later tests reading from this directory.
  Engine::Resources::SetRoot({});
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->Width(), 8);
  EXPECT_EQ(home->Width(), 64);
}

// The 40 x 20 rectangle gives a 20-point square from x 110 to 130. The bar of the plus starts at
// 13 of 64 pixels, so at 110 + 13 * 20 / 64 = 114: x 111 is clear and 116 is inked. Stretched over
// the full width, the bar would start at 108 and cover 111.
TEST_F(GlyphTest, GlyphIsTheLargestCentredSquare) {
  body = [&] { kit.Glyph("Plus", Rect(100, 100, 40, 20), {1, 1, 1, 1}); };
  Repaint();
  EXPECT_GT(PixelTop(120, 110).r, 200);  // the middle of the cross
  EXPECT_LT(PixelTop(111, 110).r, 30);   // left of the 20-point square's bar
  EXPECT_GT(PixelTop(116, 110).r, 200);
  // The tint is white again afterwards.
  EXPECT_EQ(gui.color, Engine::Color(1, 1, 1, 1));
  // Over a bright face the white glyph turns deep ink.
  body = [&] {
    // The panel has to come first, because the glyph picks its ink from the faces already drawn
    // beneath it.
    kit.GlassPanel(Rect(90, 90, 60, 40), 8, UiPalette::toySun, 0);
    kit.Glyph("Plus", Rect(100, 100, 40, 20), {1, 1, 1, 1});
  };
  Repaint();
  EXPECT_LT(PixelTop(120, 110).r, 40);
}

class FakePictures : public ItemPictures {
 public:
  const Texture2D* MaterialIcon(int code) override {
    calls.push_back("material " + std::to_string(code));
    return &icon;
  }
  const Texture2D* ChemicalIcon(int index) override {
    calls.push_back("chemical " + std::to_string(index));
    return &icon;
  }
  void Preview(int index, const Rect&) override { calls.push_back("preview " + std::to_string(index)); }
  Texture2D icon{4, 3};
  std::vector<std::string> calls;
};

// Tokens 33 to 150 are chemicals counted from 33, so 35 asks for index 2 and 150 for 117. The
// tokens on either side, such as 5 and 151, are material codes passed on unchanged, and 1003 is
// preview 3. The exact list also shows that one repaint asks for a picture once.
TEST_F(GlyphTest, CollectionPicturesByToken) {
  FakePictures pictures;
  kit.pictures = &pictures;
  body = [&] {
    for (int token : {1003, 35, 160, 5, 150, 33, 151}) kit.CollectionPicture(token, Rect(0, 0, 40, 40));
  };
  Repaint();
  EXPECT_EQ(pictures.calls, (std::vector<std::string>{"preview 3", "chemical 2", "material 160", "material 5",
                                                       "chemical 117", "chemical 0", "material 151"}));
}

TEST(KeylineTest, BakedOutlineWidensThePicture) {
  auto plus = UiKit::MakeGlyph("Plus");
  // A margin of 4 on both sides makes 64 + 2 * 4 = 72 pixels.
  auto line = UiKit::BakeKeyline(*plus, 64, 64, 4);
  ASSERT_EQ(line->Width(), 72);
  ASSERT_EQ(line->Height(), 72);
  // The bar runs from x 13 to 51 at y 28..36: shifted by the margin, then grown by 4.
  EXPECT_EQ(line->GetPixel(17 + 2, 36).a, 255);
  EXPECT_EQ(line->GetPixel(17 - 3, 36).a, 255);
  EXPECT_EQ(line->GetPixel(17 - 6, 36).a, 0);
  EXPECT_EQ(line->GetPixel(36, 36).r, 255);
  EXPECT_GT(Opaque(*line), Opaque(*plus));
  // The margin is scaled with the picture and the extra 2 is added after: 100 / 72 * 4 + 2 = 7.56
  // points on each side, so x is -7.56 and the width 115.11.
  Rect r = UiKit::KeylineRect(Rect(0, 0, 100, 100), 72, 4, 2);
  EXPECT_NEAR(r.x, -(100.0f / 72 * 4 + 2), 1e-4f);
  EXPECT_NEAR(r.width, 100 + 2 * (100.0f / 72 * 4 + 2), 1e-4f);
}

}  // namespace
}  // namespace Kestrum2D
