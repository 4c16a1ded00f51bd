#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/AppFixture.h"
#include "app/worlds/CreationStore.h"
#include "app/scenes/ScenePresets.h"
#include "engine/core/DateTime.h"
#include "engine/storage/Files.h"
#include "engine/storage/Png.h"
#include "ui/UiPalette.h"

namespace Kestrum2D {
namespace {

using Engine::Rect;
using Engine::Vec2;
namespace fs = std::filesystem;

TEST(CreationsLayout, ColumnsAndPageHeight) {
  struct Case {
    float width;
    int columns;
  };
  for (Case c : {Case{440, 3}, Case{430, 2}, Case{910, 6}, Case{100, 2}, Case{1200, 8}})
    EXPECT_EQ(Lumbra::CreationColumns(c.width), c.columns) << c.width;
}

// My worlds on the home menu and the snap chip in the studio.
class CreationsTest : public DesktopGuiTest {
 protected:
  std::string Dir() const { return (UserData() / "creations").string(); }
  CreationStore Store() const { return CreationStore(Dir()); }
  // Opens a scene with something recognisable in it and snaps it.
  long SnapScene(int p, int sandRows) {
    lumbra->StartScene(p);
    lumbra->Session().world->Rect(0, 0, 40, sandRows, Element::Sand);
    Frames(2);
    EXPECT_TRUE(lumbra->SnapWorld());
    return Sand();
  }
  void GoHomePage() {
    lumbra->GoHome();
    lumbra->Home().homePage = 0;
    Frames(2);
  }
  // The page as CreationsHomeUI lays it out: tile i's rectangle in GUI points.
  Rect Tile(int i) const {
    const UiLayout& l = lumbra->Studio().ui.layout;
    const float width = std::min(l.UIW - l.safeLeft - l.safeRight - 32, 940.0f);
    const float x = (l.UIW - width) / 2 - 4 + 4, y = l.safeTop + 12 + 4 + 72;
    const int columns = Lumbra::CreationColumns(width);
    const float tw = (width - (columns * 10.0f - 10)) / columns, th = tw * 0.8f + 30;
    return {x + (i % columns) * (tw + 10), y + (i / columns) * (th + 10), tw, th};
  }
  long Sand() const { return lumbra->Session().world->Count(Element::Sand); }
};

TEST_F(CreationsTest, SnapsAreKeptListedNewestFirstAndOpened) {
  const long blank = SnapScene(ScenePresets::BlankSandbox, 3);
  const long pools = SnapScene(1, 6);
  EXPECT_EQ(lumbra->CreationCount(), 2);
  EXPECT_EQ(lumbra->Worlds().creations->order, (std::vector<std::int32_t>{1, 0}));
  EXPECT_EQ(lumbra->Overlay().discoveryToasts.pending.back(), -600);
  // The picture is a 240 x 192 PNG of the world.
  const Engine::Image picture = Engine::Png::Decode(Engine::Files::ReadAllBytes(Store().ThumbPath(1)));
  EXPECT_EQ(picture.width, 240);
  EXPECT_EQ(picture.height, 192);

  // The page reads the index again and lists both; the newest is labelled so.
  GoHomePage();
  Key(Engine::Key::W);
  EXPECT_EQ(lumbra->Home().homePage, 7);
  EXPECT_EQ(lumbra->CreationLabel(0), "Newest");
  EXPECT_EQ(lumbra->CreationLabel(1), Engine::DateTime::Now().Format("d MMM"));

  // A click on the second tile opens the older world, paused.
  Click(Tile(1).Center());
  EXPECT_FALSE(lumbra->Home().menu);
  EXPECT_TRUE(lumbra->Session().paused);
  EXPECT_EQ(lumbra->Session().scene, ScenePresets::BlankSandbox);
  EXPECT_EQ(Sand(), blank);

  // The keyboard opens the newest.
  GoHomePage();
  Key(Engine::Key::W);
  Key(Engine::Key::RightArrow);
  Key(Engine::Key::Return);
  EXPECT_FALSE(lumbra->Home().menu);
  EXPECT_EQ(lumbra->Session().scene, 1);
  EXPECT_EQ(Sand(), pools);

  // Positions beyond the list do nothing.
  EXPECT_FALSE(lumbra->LoadCreation(2));
  EXPECT_FALSE(lumbra->LoadCreation(-1));
  EXPECT_EQ(lumbra->Session().scene, 1);
}

TEST_F(CreationsTest, TheRingOverwritesTheOldestAndAMissingWorldLeavesTheList) {
  for (int i = 0; i < 13; ++i) {
    lumbra->Session().world->Set(10, 10 + i, Element::Stone);
    ASSERT_TRUE(lumbra->SnapWorld()) << i;
  }
  EXPECT_EQ(lumbra->CreationCount(), 12);
  EXPECT_EQ(lumbra->Worlds().creations->order.front(), 0);
  EXPECT_EQ(lumbra->Worlds().creations->next, 1);
  // A world file that is gone (and its backup) is no longer listed.
  fs::remove(Store().WorldPath(5));
  fs::remove(Store().WorldPath(5) + ".bak");
  lumbra->OpenCreations();
  EXPECT_EQ(lumbra->CreationCount(), 11);
  for (int slot : lumbra->Worlds().creations->order) EXPECT_NE(slot, 5);
}

TEST_F(CreationsTest, ADamagedIndexLosesNoKeptWorld) {
  SnapScene(ScenePresets::BlankSandbox, 3);
  SnapScene(ScenePresets::BlankSandbox, 4);
  SnapScene(ScenePresets::BlankSandbox, 5);
  const std::string kept = Text(Store().WorldPath(0));
  // A damaged index, and its backup too.
  Put(Store().IndexPath(), "{\"version\":1,\"next\":0,\"order\":[2,1,");
  Put(Store().IndexPath() + ".bak", "garbage");
  lumbra->OpenCreations();
  EXPECT_EQ(lumbra->CreationCount(), 3);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "My worlds index kept for recovery: Invalid creations index"))
      << Lines();
  // The next snap takes a free slot; slot 0's world is still there and listed.
  SnapScene(ScenePresets::BlankSandbox, 7);
  EXPECT_EQ(lumbra->Worlds().creations->order.front(), 3);
  EXPECT_EQ(Text(Store().WorldPath(0)), kept);
  lumbra->OpenCreations();
  EXPECT_EQ(lumbra->CreationCount(), 4);
}

TEST_F(CreationsTest, EmptyPageAndShare) {
  GoHomePage();
  Key(Engine::Key::W);
  EXPECT_EQ(lumbra->CreationCount(), 0);
  EXPECT_FLOAT_EQ(lumbra->CreationsPageHeight(430), 1 * (210 * 0.8f + 40) + 120);

  Key(Engine::Key::Escape);
  EXPECT_EQ(lumbra->Home().homePage, 0);
  SnapScene(ScenePresets::BlankSandbox, 3);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(lumbra->SnapWorld());
  EXPECT_FLOAT_EQ(lumbra->CreationsPageHeight(430), 3 * (210 * 0.8f + 40) + 120);

  // The share button takes the tap before its tile: the text goes to the clipboard.
  GoHomePage();
  Key(Engine::Key::W);
  const Rect t = Tile(0);
  const int scene = lumbra->Session().scene;
  Click(Vec2(t.x + t.width - 40 + 16, t.y + 10 + 16));
  EXPECT_TRUE(lumbra->Home().menu);
  EXPECT_EQ(lumbra->Session().scene, scene);
  EXPECT_EQ(backend->GetClipboard(), "Made in Quillory #Quillory\n" + fs::absolute(Store().ThumbPath(lumbra->Worlds().creations->order.front())).string());
  EXPECT_EQ(lumbra->Overlay().notice, "Copied to the clipboard");
  // The home button goes back to the first page.
  const UiLayout& l = lumbra->Studio().ui.layout;
  const float width = std::min(l.UIW - l.safeLeft - l.safeRight - 32, 940.0f);
  Click(Vec2((l.UIW - width) / 2 + 24, l.safeTop + 16 + 24));
  EXPECT_EQ(lumbra->Home().homePage, 0);
  EXPECT_TRUE(lumbra->Home().menu);
}

TEST_F(CreationsTest, ThumbnailShowsTheContent) {
  SandWorld::Configure(320, 300);
  lumbra->Session().world = std::make_unique<SandWorld>();
  lumbra->ClearLife();
  const int W = lumbra->Session().world->Width();
  // No content: the whole world.
  Rect r = lumbra->ThumbnailSource(1.25f);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.width, 1);
  // One grain at the bottom left: 0.4 W wide, fitted to 1.25 : 1, from (0, 0).
  lumbra->Session().world->Set(2, 1, Element::Sand);
  r = lumbra->ThumbnailSource(1.25f);
  EXPECT_FLOAT_EQ(r.x, 0);
  EXPECT_FLOAT_EQ(r.y, 0);
  EXPECT_FLOAT_EQ(r.width, 0.4f);
  EXPECT_FLOAT_EQ(r.height * lumbra->Session().world->Height(), 0.4f * W / 1.25f);
}

TEST_F(CreationsTest, ThePictureFramesWhatWasBuilt) {
  SandWorld& world = *lumbra->Session().world;
  const int W = world.Width(), H = world.Height();
  world.Rect(0, 0, W, H, Element::Empty);
  lumbra->ClearLife();
  // A block of stone in the middle, well off the ground.
  const int bx = W / 2 - 15, by = H / 3;
  world.Rect(bx, by, 30, 20, Element::Stone);
  Frames(1);
  ASSERT_TRUE(lumbra->SnapWorld());
  const Engine::Image picture = Engine::Png::Decode(Engine::Files::ReadAllBytes(Store().ThumbPath(0)));
  ASSERT_EQ(picture.width, 240);
  // The pixels unlike the sky at the left edge of their row are the stone: centred across, as high
  // above the bottom edge as the source box says, and far larger than in a picture of the whole
  // world.
  double sumX = 0;
  int count = 0, lowest = picture.height;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const Engine::Rgba8 p = picture.At(x, y), sky = picture.At(0, y);
      if (std::abs(p.r - sky.r) + std::abs(p.g - sky.g) + std::abs(p.b - sky.b) < 40) continue;
      sumX += x;
      ++count;
      lowest = std::min(lowest, y);
    }
  const Rect src = lumbra->ThumbnailSource(1.25f);
  const float cellPx = 240 / (src.width * W);
  ASSERT_GT(count, 0);
  EXPECT_NEAR(sumX / count, 120, 4);
  EXPECT_NEAR(count, 30 * 20 * cellPx * cellPx, 30 * 20 * cellPx * cellPx * 0.15);
  EXPECT_NEAR(lowest, (by - src.y * H) * cellPx, cellPx + 1);
  EXPECT_GT(cellPx, 240.0f / W * 2);
}

TEST_F(CreationsTest, AWorldWiderThanThePictureIsNotStretched) {
  SandWorld& world = *lumbra->Session().world;
  const int W = world.Width(), H = world.Height();
  ASSERT_GT(W, 1.25f * H);  // the wide grid of a landscape screen
  world.Rect(0, 0, W, H, Element::Empty);
  lumbra->ClearLife();
  world.Rect(0, 0, W, 10, Element::Stone);
  world.Rect(W / 2 - 20, 10, 40, 40, Element::Stone);
  Frames(1);
  ASSERT_TRUE(lumbra->SnapWorld());
  const Engine::Image picture = Engine::Png::Decode(Engine::Files::ReadAllBytes(Store().ThumbPath(0)));
  // The whole grid as a band across the middle, the field colour above and below it.
  const Engine::Rgba8 field = UiPalette::toyWorldField.ToRgba8();
  const int band = static_cast<int>(std::lround(240.0 * H / W));
  EXPECT_EQ(picture.At(120, 0), field);
  EXPECT_EQ(picture.At(120, picture.height - 1), field);
  const int bottom = (picture.height - band) / 2;
  EXPECT_NE(picture.At(120, bottom + 1), field);
  // The square block stays square.
  int left = picture.width, right = -1, top = -1;
  const Engine::Rgba8 stone = picture.At(120, bottom + 1);
  for (int x = 0; x < picture.width; ++x)
    for (int y = bottom + static_cast<int>(12 * 240.0 / W); y < picture.height; ++y)
      if (picture.At(x, y) == stone) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::max(top, y);
      }
  ASSERT_GE(right, left);
  EXPECT_NEAR(right - left, top - bottom - 10 * 240.0 / W, 2.5);
}

TEST_F(CreationsTest, ADamagedSlotIsSkipped) {
  SnapScene(ScenePresets::BlankSandbox, 3);
  SnapScene(ScenePresets::BlankSandbox, 4);
  // Slot 0's picture is damaged: its tile is empty, told once; slot 1 still shows.
  Put(Store().ThumbPath(0), "not a png");
  lumbra->Worlds().creationThumbs.clear();
  const int warnings = log.Count(Engine::LogLevel::Warning);
  EXPECT_EQ(lumbra->CreationTexture(0), nullptr);
  EXPECT_EQ(lumbra->CreationTexture(0), nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), warnings + 1) << Lines();
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Thumbnail unreadable: ")) << Lines();
  EXPECT_NE(lumbra->CreationTexture(1), nullptr);
  // Slot 0's world is damaged too, and its backup: opening it changes nothing, the other opens.
  Put(Store().WorldPath(0), "{\"version\":3,");
  Put(Store().WorldPath(0) + ".bak", "garbage");
  lumbra->OpenCreations();
  ASSERT_EQ(lumbra->CreationCount(), 2);
  const long before = Sand();
  EXPECT_FALSE(lumbra->LoadCreation(1));  // the older one, slot 0
  EXPECT_EQ(Sand(), before);
  EXPECT_TRUE(lumbra->LoadCreation(0));
  // The next snap takes the ring's next slot and the page stays whole.
  SnapScene(ScenePresets::BlankSandbox, 5);
  EXPECT_EQ(lumbra->Worlds().creations->order.front(), 2);
}

}  // namespace
}  // namespace Kestrum2D
