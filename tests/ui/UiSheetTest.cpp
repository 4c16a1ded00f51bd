// Draws the kit's panel, chips, buttons in each state and every glyph on one sheet, written as
// "ui-kit-sheet.png" beside the test program for a person to open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/storage/Files.h"
#include "engine/storage/Png.h"
#include "ui/UiFixture.h"
#include "ui/UiKitSheet.h"

namespace Kestrum2D {
namespace {

using Engine::Rect;
using Engine::TextAnchor;

std::filesystem::path ShotDir() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::temp_directory_path() : exe.parent_path();
}

class SheetTest : public UiKitTest {
 protected:
  SheetTest() : UiKitTest(1600, 1040, 2) {}
};

TEST_F(SheetTest, PanelChipsButtonsAndEveryGlyph) {
  KitSheet sheet(kit);
  body = [&] { sheet.Draw(gui); };
  Repaint(sheet.Pointer());
  const std::filesystem::path file = ShotDir() / "ui-kit-sheet.png";
  Engine::Files::WriteAllBytes(file, Engine::Png::Encode(frame));
  EXPECT_TRUE(std::filesystem::exists(file));
  // Every glyph cell holds light ink.
  const std::vector<Rect>& cells = sheet.cells;
  for (size_t k = 0; k < cells.size(); ++k) {
    int lit = 0;
    for (int y = static_cast<int>(cells[k].y * 2); y < static_cast<int>(cells[k].yMax() * 2); ++y)
      for (int x = static_cast<int>(cells[k].x * 2); x < static_cast<int>(cells[k].xMax() * 2); ++x)
        lit += PixelTop(x, y).r > 200;
    EXPECT_GT(lit, 80) << sheet.keys[k];
  }
}

}  // namespace
}  // namespace Kestrum2D
