// Material icons; also writes "material-icons-contact-sheet.png" beside the test program (core
// materials, then the elements, then the added materials, in code order) for a person to judge.
#include "render/SampleIcons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/graphics/Color.h"
#include "engine/storage/Files.h"
#include "engine/storage/Png.h"
#include "world/AddedMaterials.h"
#include "world/ElementCatalog.h"

namespace Kestrum2D {
namespace {

using Engine::Texture2D;

// On Linux this link names the running program, so the sheet lands in its folder. The error_code
// form reports a failed read instead of throwing, and the temp folder is then used.
std::filesystem::path SheetDir() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::temp_directory_path() : exe.parent_path();
}

// Constructed at the first call and shared by the tests in this program, so a test that changed it
// would affect the later ones.
SampleIcons& Icons() {
  static SampleIcons icons;
  return icons;
}

// Counts pixels with any alpha at all, so even the faintest edge pixel adds one.
int Painted(const Texture2D& t) {
  int n = 0;
  for (const auto& px : t.Pixels()) n += px.a > 0;
  return n;
}

// Gives the hue as a fraction of a full turn and drops saturation and value, so shading does not
// matter. Hues just below 1 and just above 0 are neighbours but compare as far apart; the hues
// checked here lie well away from that seam.
float HueOf(Engine::Rgba8 px) {
  float h, s, v;
  Engine::Color::ToHsv(Engine::Color(px.r / 255.0f, px.g / 255.0f, px.b / 255.0f), h, s, v);
  return h;
}

// Sets three fields and leaves the others at their defaults, so two samples differ just where the
// arguments do.
Chemical Sample(int number, const char* state, RgbaF color) {
  Chemical c;
  c.Number = number;
  c.State = state;
  c.Color = color;
  return c;
}

TEST(SampleIcons, EveryMaterialAndElementHasAPictureInsideItsBox) {
  SampleIcons& icons = Icons();
  // Codes start at 0 and include Last, hence the one extra slot.
  ASSERT_EQ(icons.Materials.size(), static_cast<size_t>(AddedMaterials::Last) + 1);
  ASSERT_EQ(icons.Chemicals.size(), 118u);
  std::vector<int> codes;
  for (int c = 0; c <= AddedMaterials::Last; ++c) codes.push_back(c);
  for (int code : codes) {
    const Texture2D* t = icons.Icon(code);
    ASSERT_NE(t, nullptr) << code;
    ASSERT_EQ(t->Width(), 96);
    ASSERT_EQ(t->Height(), 72);
    // 150 of the 96 x 72 = 6912 pixels is about 2 percent, enough to catch a blank or nearly blank
    // picture.
    EXPECT_GT(Painted(*t), 150) << "code " << code;
    // The picture keeps clear of the outermost pixels, so none of it is cut off.
    int border = 0;
    for (int x = 0; x < 96; ++x) border += (t->GetPixel(x, 0).a > 0) + (t->GetPixel(x, 71).a > 0);
    for (int y = 0; y < 72; ++y) border += (t->GetPixel(0, y).a > 0) + (t->GetPixel(95, y).a > 0);
    EXPECT_EQ(border, 0) << "code " << code;
  }
  // The codes just outside both ends of the range give null.
  EXPECT_EQ(icons.Icon(-1), nullptr);
  EXPECT_EQ(icons.Icon(AddedMaterials::Last + 1), nullptr);
}

TEST(SampleIcons, ElementsLiveInTheirOwnListAndSampleCodesAloneDrawNothing) {
  SampleIcons& icons = Icons();
  // Element codes begin at 33, so code 40 is index 40 - 33 = 7 in Chemicals. The same slot in
  // Materials stays null.
  EXPECT_EQ(icons.Materials[40], nullptr);
  EXPECT_EQ(icons.Icon(40), icons.Chemicals[7].get());
  // The first, an inner and the last element code (33 + 117 = 150). Without a Chemical the result
  // is still a texture, but a fully transparent one.
  for (int code : {33, 40, 150}) {
    auto empty = icons.Draw(code, nullptr);
    EXPECT_EQ(Painted(*empty), 0) << code;
  }
}

TEST(SampleIcons, SignatureDotsSpellTheAtomicNumber) {
  SampleIcons& icons = Icons();
  // Each dot's y is 63 - 3 * digit, with the number written in base 4, lowest digit first. 118 is
  // 2 + 1*4 + 3*16 + 1*64, so the digits 2, 1, 3, 1 give 57, 60, 54, 60.
  const std::pair<int, std::array<int, 4>> cases[] = {{1, {60, 63, 63, 63}}, {118, {57, 60, 54, 60}}};
  for (const auto& [n, heights] : cases) {
    auto t = icons.Draw(10, &ElementCatalog::All()[static_cast<size_t>(n - 1)]);
    // Number 1 gives 37 / 360, about 0.10; number 118 gives 4366 % 360 = 46, about 0.13.
    const float hue = static_cast<float>((37 * n) % 360) / 360;
    for (int i = 0; i < 4; ++i) {
      // The four dots sit at x = 16, 36, 56 and 76.
      const Engine::Rgba8 px = t->GetPixel(16 + 20 * i, heights[static_cast<size_t>(i)]);
      EXPECT_EQ(px.a, 255) << n << " dot " << i;
      EXPECT_NEAR(HueOf(px), hue, 0.03f) << n << " dot " << i;
    }
    EXPECT_NEAR(HueOf(t->GetPixel(48, 4)), hue, 0.03f) << n;
  }
}

TEST(SampleIcons, ElementDesignFollowsStateAndNumber) {
  SampleIcons& icons = Icons();
  // The code passed is the same each time, so a difference in pixels can come only from the
  // Chemical.
  auto pixels = [&](const Chemical& c) { return icons.Draw(10, &c)->GetPixels(); };
  const RgbaF grey{0.5f, 0.5f, 0.55f, 1};
  // A state that is neither gas nor liquid is drawn as a solid.
  EXPECT_EQ(pixels(Sample(26, "Unknown", grey)), pixels(Sample(26, "Solid", grey)));
  EXPECT_NE(pixels(Sample(26, "Gas", grey)), pixels(Sample(26, "Solid", grey)));
  EXPECT_NE(pixels(Sample(26, "Liquid", grey)), pixels(Sample(26, "Solid", grey)));
  // Same state and colour, neighbouring numbers: the signature alone tells them apart.
  auto a = pixels(Sample(20, "Gas", grey)), b = pixels(Sample(21, "Gas", grey));
  EXPECT_NE(a, b);
  // Bromine's pool is red-brown whatever its catalogue colour.
  auto bromine = icons.Draw(10, &ElementCatalog::All()[34]);
  // A strongly green colour: if the pool used it, red over green would be near 0.11 instead of
  // about 2.9.
  auto odd = Sample(35, "Liquid", {0.1f, 0.9f, 0.1f, 1});
  for (const auto& t : {bromine, icons.Draw(10, &odd)}) {
    const Engine::Rgba8 px = t->GetPixel(48, 12);
    // A ratio is compared because shading that scales both channels equally leaves it unchanged.
    EXPECT_NEAR(static_cast<float>(px.r) / px.g, 0.55f / 0.19f, 0.25f);
    EXPECT_GT(px.g, px.b);
  }
}

TEST(SampleIcons, ContactSheet) {
  SampleIcons& icons = Icons();
  std::vector<int> order;
  for (int c = 0; c <= 32; ++c) order.push_back(c);
  for (int c = 33; c <= 150; ++c) order.push_back(c);
  for (int c = AddedMaterials::First; c <= AddedMaterials::Last; ++c) order.push_back(c);
  constexpr int Columns = 16, CellW = 100, CellH = 76;
  // Rounds up so a partly filled last row still gets space: 33 pictures would need (33 + 15) / 16
  // = 3 rows.
  const int rows = (static_cast<int>(order.size()) + Columns - 1) / Columns;
  Engine::Image sheet(Columns * CellW, rows * CellH, {236, 236, 228, 255});
  for (size_t k = 0; k < order.size(); ++k) {
    const int col = static_cast<int>(k) % Columns, row = static_cast<int>(k) / Columns;
    // The first row gets the highest y, and the offset of 2 centres a 96 x 72 picture in its 100 x
    // 76 cell.
    const int ox = col * CellW + 2, oy = sheet.height - (row + 1) * CellH + 2;
    const Texture2D* t = icons.Icon(order[k]);
    for (int y = 0; y < 72; ++y)
      for (int x = 0; x < 96; ++x) {
        const Engine::Rgba8 px = t->GetPixel(x, y);
        auto& o = sheet.At(ox + x, oy + y);
        // Blends the picture over the opaque background: alpha 0 keeps the background, alpha 255
        // replaces it. The sheet's own alpha is left at 255.
        const float a = px.a / 255.0f;
        o.r = static_cast<uint8_t>(px.r * a + o.r * (1 - a));
        o.g = static_cast<uint8_t>(px.g * a + o.g * (1 - a));
        o.b = static_cast<uint8_t>(px.b * a + o.b * (1 - a));
      }
  }
  const auto file = SheetDir() / "material-icons-contact-sheet.png";
  Engine::Files::WriteAllBytes(file, Engine::Png::Encode(sheet));
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace Kestrum2D
