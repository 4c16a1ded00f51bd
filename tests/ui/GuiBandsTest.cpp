// The interface drawn through the recording, band by band, serially and on several threads,
// matches drawing every call at once, byte for byte.
#include <gtest/gtest.h>

#include <vector>

#include "engine/BandThreads.h"
#include "engine/gui/GuiCanvas.h"
#include "ui/UiFixture.h"
#include "ui/UiKitSheet.h"

namespace Kestrum2D {
namespace {

using Engine::GuiCanvas;
using Engine::Rect;

class GuiBandsTest : public UiKitTest {
 protected:
  GuiBandsTest() : UiKitTest(1600, 1040, 2), sheet(kit) {
    body = [this] {
      sheet.Draw(gui);
      // A turned card with a caption over the sheet: the transformed fill and glyph paths.
      gui.RotateAroundPivot(17, {640, 420});
      kit.UiSurface(Rect(560, 380, 160, 80), kit.uiPanel, 16);
      kit.Caption(Rect(570, 390, 140, 60), "Turned caption", 14, true, kit.homeInk, Engine::TextAnchor::MiddleCenter);
    };
  }
  ~GuiBandsTest() override { GuiCanvas::SetBandRunner(nullptr); }

  std::vector<Engine::Rgba8> Draw(bool recording, int bandRows = 32) { return DrawAt(sheet.Pointer(), recording, bandRows); }
  std::vector<Engine::Rgba8> DrawAt(Engine::Vec2 pointer, bool recording, int bandRows = 32) {
    Clear();
    gui.SetRecording(recording);
    gui.SetBandRows(bandRows);
    Repaint(pointer);
    return frame.pixels;
  }

  KitSheet sheet;
};

// The first row (from the top) where two frames differ, or -1.
int FirstDifferentRow(const std::vector<Engine::Rgba8>& a, const std::vector<Engine::Rgba8>& b, int width) {
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b || a[i].a != b[i].a)
      return static_cast<int>(a.size() / width - 1 - i / width);
  return -1;
}

TEST_F(GuiBandsTest, BandedReplayMatchesImmediateDrawing) {
  const std::vector<Engine::Rgba8> immediate = Draw(false);
  // The sheet is busy: most of it is drawn.
  size_t changed = 0;
  for (const Engine::Rgba8& p : immediate) changed += p.r != 0 || p.g != 0 || p.b != 0;
  ASSERT_GT(changed, immediate.size() / 2);
  // Band heights of 1 row, one that cuts every rounded corner and caption at odd rows, the
  // default, and one band for the whole frame.
  for (int threads : {0, 3, 8}) {
    GuiCanvas::SetBandRunner(threads == 0 ? GuiCanvas::BandRunner() : Engine::BandThreads(threads));
    for (int rows : {1, 7, 32, 5000}) {
      EXPECT_EQ(FirstDifferentRow(Draw(true, rows), immediate, frame.width), -1)
          << rows << " rows a band on " << threads << " threads";
    }
  }
}

// Frame after frame with the pointer resting and moving: tiles copied from the last frame give
// what drawing the whole frame gives.
TEST_F(GuiBandsTest, CopiedTilesMatchDrawingAsThePointerMoves) {
  const Engine::Vec2 away{30, 30};
  const std::vector<Engine::Rgba8> over = DrawAt(sheet.Pointer(), false), elsewhere = DrawAt(away, false);
  ASSERT_NE(FirstDifferentRow(over, elsewhere, frame.width), -1) << "the pointer changes the sheet";
  for (int threads : {0, 3}) {
    GuiCanvas::SetBandRunner(threads == 0 ? GuiCanvas::BandRunner() : Engine::BandThreads(threads));
    int copied = 0;
    for (bool at : {true, true, true, false, false, false, true, true}) {
      EXPECT_EQ(FirstDifferentRow(DrawAt(at ? sheet.Pointer() : away, true), at ? over : elsewhere, frame.width), -1)
          << "on " << threads << " threads";
      copied += gui.Canvas().ReusedTiles();
    }
    EXPECT_GT(copied, 0);
  }
}

}  // namespace
}  // namespace Kestrum2D
