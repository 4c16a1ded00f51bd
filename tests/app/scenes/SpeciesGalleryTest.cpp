/*
 * Tests the species gallery first as plain arithmetic, then on a bare grid, and last in a running
 * desktop app. A page has twelve slots, three columns on four floors, and species 12 * page + slot
 * stands in each slot, a rule the tests use in both directions. The grid fixture records the
 * bodies handed to its callback, while the scene fixture clicks, presses keys and reads the app's
 * state. Writing galleryPage directly does not rebuild the world, so those tests call
 * PopulateGallery after it.
 */
#include "app/scenes/SpeciesGallery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "app/AppFixture.h"
#include "app/scenes/ScenePresets.h"
#include "app/session/WorldSession.h"
#include "life/tables/SpeciesTable.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

using Engine::Vec2;

TEST(SpeciesGallery, PagesAndSlots) {
  // There are 172 species, so twelve to a page gives 14 full pages and a fifteenth with four.
  EXPECT_EQ(SpeciesGallery::PageCount(), 15);
  EXPECT_EQ(SpeciesGallery::ClampPage(99), 14);
  EXPECT_EQ(SpeciesGallery::ClampPage(-3), 0);
  struct Case {
    int slot, w, h;
    Vec2 at;
  };
  // The column is slot % 3 and the floor slot / 3. Slot 4 is column 1 on floor 1, so at width 960
  // it stands at x 480, the middle of the second third, and at y 78, just above the shelf that
  // starts at 75. Slot 11 is the exception: it stands at 694 instead of the column's 800.
  const Case cases[] = {
      {0, 960, 300, {160, 9}},   {2, 960, 300, {800, 9}},   {4, 960, 300, {480, 78}},
      {8, 960, 300, {800, 153}}, {9, 960, 300, {160, 228}}, {11, 960, 300, {694, 228}},
      {11, 1000, 301, {722, 228}}, {5, 1000, 301, {833, 78}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpeciesGallery::Position(c.slot, c.w, c.h).x, c.at.x) << c.slot << " at " << c.w;
    EXPECT_EQ(SpeciesGallery::Position(c.slot, c.w, c.h).y, c.at.y) << c.slot << " at " << c.w;
  }
}

TEST(SpeciesGallery, GrowthShowsSmallSpeciesLargerAndNoneSmaller) {
  // BodyScale is shared by the whole process, so its value is kept here and put back at the end.
  const float scale = SpeciesTable::BodyScale;
  const float h = SpeciesTable::At(1).height;
  // Dividing by the table height gives species 1 a scaled height of 9, whatever the table says.
  // The three cases then cover heights 9, 15 and 30, with growth falling from 1.35 to 1.2 to 1.
  SpeciesTable::BodyScale = 9 / h;
  EXPECT_FLOAT_EQ(SpeciesGallery::Growth(1), 1.35f);
  SpeciesTable::BodyScale = 15 / h;
  EXPECT_FLOAT_EQ(SpeciesGallery::Growth(1), 1.2f);
  SpeciesTable::BodyScale = 30 / h;
  EXPECT_FLOAT_EQ(SpeciesGallery::Growth(1), 1.0f);
  // The checks above are EXPECTs, which do not leave the test, so this line is reached even when
  // one fails.
  SpeciesTable::BodyScale = scale;
  // Each floor ends under the next shelf; the top floor at the top of the grid.
  EXPECT_EQ(SpeciesGallery::Ceiling(0, 300), 75);
  EXPECT_EQ(SpeciesGallery::Ceiling(5, 300), 150);
  // Slot 8 is on floor 2, and 3 * 301 / 4 is 225 in whole numbers, so an odd height rounds the
  // shelf down.
  EXPECT_EQ(SpeciesGallery::Ceiling(8, 301), 225);
  EXPECT_EQ(SpeciesGallery::Ceiling(11, 300), 300);
}

class GalleryGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SandWorld::Configure(960, 300);
    world = std::make_unique<SandWorld>();
  }
  // The size is static and outlives the fixture. Without this, a later test that builds a world
  // without configuring it would get 960 columns.
  void TearDown() override { SandWorld::Configure(320, 300); }
  // Runs Populate with a callback that records each body and answers with accept. The return value
  // counts the accepted bodies, while the list holds each one offered. The list is cleared first,
  // so on a full page index i is slot i.
  int Fill(int page, bool accept = true) {
    bodies.clear();
    return SpeciesGallery::Populate(*world, page, [&](const BodyPlacement& b) {
      bodies.push_back(b);
      return accept;
    });
  }
  std::unique_ptr<SandWorld> world;
  std::vector<BodyPlacement> bodies;
};

TEST_F(GalleryGridTest, FloorsShelvesAndTheLastPage) {
  world->Paint(400, 200, 10, Element::Sand);
  EXPECT_EQ(Fill(0), 12);
  EXPECT_EQ(world->Count(Element::Sand), 0);  // the old page is gone
  for (int y = 0; y < 9; ++y) EXPECT_EQ(world->CellAt(500, y), Code(Element::Soil));
  EXPECT_EQ(world->CellAt(500, 9), Code(Element::Empty));
  // The shelves start at a quarter, a half and three quarters of the height and are three rows
  // thick. The first and last row of each are sampled at the left edge, and row 78 is the first
  // free one, where slots 3 to 5 stand.
  for (int y : {75, 77, 150, 152, 225, 227}) EXPECT_EQ(world->CellAt(0, y), Code(Element::Stone)) << y;
  EXPECT_EQ(world->CellAt(0, 78), Code(Element::Empty));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(bodies[static_cast<size_t>(i)].species, i);

  // Page 14 starts at species 168, which leaves four, and they take the first slots in the usual
  // columns.
  EXPECT_EQ(Fill(14), 4);
  ASSERT_EQ(bodies.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bodies[static_cast<size_t>(i)].species, 168 + i);
    EXPECT_EQ(bodies[static_cast<size_t>(i)].x, SpeciesGallery::Position(i, 960, 300).x);
  }
  // Refused bodies leave their slots empty; the floors stay.
  EXPECT_EQ(Fill(3, false), 0);
  // All twelve were still offered, so one refusal does not end the page.
  EXPECT_EQ(bodies.size(), 12u);
  EXPECT_EQ(world->CellAt(500, 0), Code(Element::Soil));
}

TEST_F(GalleryGridTest, FishGetAWaterTank) {
  Fill(0);
  // The tank checks mean something only if species 0 is a fish, so the test stops here if the
  // table changes.
  ASSERT_TRUE(LifeWorld::Is(0, SpeciesCategory::Fish));
  const BodyPlacement& fish = bodies[0];
  EXPECT_EQ(fish.x, 160);
  // The floor is at 9, and the fish is put 8 cells higher so that it floats inside its tank.
  EXPECT_EQ(fish.y, 9 + 8);
  // The tank runs from x 133 to 186, which is 27 cells left of the fish and 26 right, and from y 9
  // to 26. The count covers the whole grid, so it also shows that this page has no second tank.
  EXPECT_EQ(world->Count(Element::Water), 54 * 18);
  for (Vec2 c : {Vec2(133, 9), Vec2(186, 9), Vec2(133, 26), Vec2(186, 26)})
    EXPECT_EQ(world->CellAt(static_cast<int>(c.x), static_cast<int>(c.y)), Code(Element::Water)) << c.x << "," << c.y;
  for (Vec2 c : {Vec2(132, 9), Vec2(187, 9), Vec2(160, 27)})
    EXPECT_EQ(world->CellAt(static_cast<int>(c.x), static_cast<int>(c.y)), Code(Element::Empty)) << c.x << "," << c.y;
  // A land species stands on its floor.
  EXPECT_EQ(bodies[1].y, 9);
  EXPECT_GT(bodies[1].growth, 0);
  // The boat, the submarine and the depth charge get a tank too.
  for (int species : {118, 129, 152}) {
    // The page and slot come from the species number: 118 is page 9, slot 10; 129 is page 10, slot
    // 9; 152 is page 12, slot 8.
    Fill(species / 12);
    const BodyPlacement& craft = bodies[static_cast<size_t>(species % 12)];
    const Vec2 p = SpeciesGallery::Position(species % 12, 960, 300);
    EXPECT_EQ(craft.y, p.y + 8) << species;
    EXPECT_EQ(world->CellAt(static_cast<int>(craft.x), static_cast<int>(craft.y)), Code(Element::Water)) << species;
  }
}

// The gallery scene in a desktop window.
class GallerySceneTest : public DesktopGuiTest {
 protected:
  // The base set-up comes first because lumbra is used right after it. The frames let the app run
  // before a test reads the interface layout and the world view.
  void SetUp() override {
    DesktopGuiTest::SetUp();
    lumbra->StartScene(ScenePresets::Gallery);
    Frames(3);
  }
  std::vector<int> Species() const {
    std::vector<int> out;
    for (const CreatureState& c : lumbra->Session().life->Creatures()) out.push_back(c.species);
    return out;
  }
  // Works out the panel from the current layout, so clicks land where the buttons are. The result
  // is a copy, and a test that changes the layout has to call this again.
  SpeciesGallery::Panel Panel() const {
    const UiLayout& l = lumbra->Studio().ui.layout;
    return SpeciesGallery::PanelAt(l.UIW, l.safeTop, l.safeRight);
  }
};

TEST_F(GallerySceneTest, OpensOnTheFirstPagePausedWithEveryShelfInView) {
  EXPECT_EQ(lumbra->Gallery().galleryPage, 0);
  EXPECT_TRUE(lumbra->Session().paused);
  EXPECT_EQ(lumbra->Studio().tab, 2);
  const std::vector<int> shown = Species();
  ASSERT_FALSE(shown.empty());
  for (int s : shown) EXPECT_LT(s, 12);
  // Small species are shown larger; only the tall are shrunk, to stand under the next shelf.
  for (const CreatureState& c : lumbra->Session().life->Creatures()) {
    if (c.species == 6) EXPECT_LT(c.growth, 1) << "the T. rex is taller than its floor";
    else if (SpeciesGallery::Growth(c.species) > 1) EXPECT_FLOAT_EQ(c.growth, SpeciesGallery::Growth(c.species)) << c.species;
    else EXPECT_LE(c.growth, 1) << c.species;
  }
  // All three columns lie inside the world surface.
  const Engine::Rect& f = lumbra->Stage().worldView.field;
  // Slots 0 and 2 are the outer columns, so the middle one lies between them, and slot 11 has a
  // position of its own. Only x is compared.
  for (int slot : {0, 2, 11}) {
    const Vec2 at = lumbra->Stage().worldView.CellToGui(
        SpeciesGallery::Position(slot, lumbra->Session().world->Width(), lumbra->Session().world->Height()));
    EXPECT_GT(at.x, f.x) << slot;
    EXPECT_LT(at.x, f.xMax()) << slot;
  }
}

// Every slot of every page shows its species, water craft in a tank like the fish, and no body
// reaches into the shelf above its own or, on the top floor, out of the grid.
TEST_F(GallerySceneTest, EverySlotShowsItsSpeciesInsideItsShelf) {
  WorldSession& s = lumbra->Session();
  for (int page = 0; page < SpeciesGallery::PageCount(); ++page) {
    lumbra->Gallery().galleryPage = page;
    lumbra->PopulateGallery();
    std::vector<int> want;
    // The cap matters on the last page, which stops at 171 instead of running on to 179.
    for (int k = 12 * page; k < std::min(12 * page + 12, SpeciesTable::Count); ++k) want.push_back(k);
    EXPECT_EQ(Species(), want) << "page " << page;

    // No frame runs between PopulateGallery and the scan below, so the cells' owners are brought
    // up to date by hand for the new page.
    s.bodies->UpdateCollisionGeometry(*s.world, s.Bodies());
    const int W = s.world->Width(), H = s.world->Height();
    // Highest row held by each body, keyed by its id. Cells whose owner is 0 or less are skipped.
    std::map<int, int> top;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (const int owner = s.world->bodyOwners[static_cast<size_t>(s.world->Id(x, y))]; owner > 0)
          top[owner] = std::max(top[owner], y);
    for (const CreatureState& c : s.life->Creatures()) {
      // Species 17, for example, is slot 5 on floor 1. At height 300 its ceiling is 2 * 300 / 4 =
      // 150, so its highest cell may be 149.
      const int floor = (c.species % 12) / 3;
      const int ceiling = floor < 3 ? (floor + 1) * H / 4 : H - 1;  // the top row holds what the grid cut
      // This has to come before top[c.id], which would insert a 0 for a body that was never drawn
      // and let the height check pass.
      ASSERT_TRUE(top.count(c.id)) << c.species << " is drawn";
      EXPECT_LT(top[c.id], ceiling) << SpeciesTable::At(c.species).Name << " (" << c.species << ") on floor " << floor;
    }
  }
}

TEST_F(GallerySceneTest, PanelButtonsAndArrowKeysTurnPagesKeepingUndo) {
  const SpeciesGallery::Panel panel = Panel();
  // With the undo step emptied, has_value tells whether the next click stored one.
  lumbra->Session().undo.reset();
  Click(panel.back.Center());  // nothing before the first page
  EXPECT_EQ(lumbra->Gallery().galleryPage, 0);
  EXPECT_FALSE(lumbra->Session().undo.has_value());
  const long painted = lumbra->Session().world->Count(Element::Sand);

  Click(panel.forward.Center());
  EXPECT_EQ(lumbra->Gallery().galleryPage, 1);
  ASSERT_TRUE(lumbra->Session().undo.has_value());
  // The stored step holds the page that was left, not the one that was opened.
  EXPECT_EQ(lumbra->Session().undo->galleryPage, 0);
  for (int s : Species()) {
    EXPECT_GE(s, 12);
    EXPECT_LT(s, 24);
  }
  EXPECT_EQ(lumbra->Session().world->Count(Element::Sand), painted);  // the click did not paint
  EXPECT_TRUE(lumbra->Session().paused);

  Key(Engine::Key::RightArrow);
  EXPECT_EQ(lumbra->Gallery().galleryPage, 2);
  Key(Engine::Key::LeftArrow);
  EXPECT_EQ(lumbra->Gallery().galleryPage, 1);

  // The jump to the last page skips TurnGalleryPage, so the world is filled by hand to match the
  // number.
  lumbra->Gallery().galleryPage = 14;
  lumbra->PopulateGallery();
  EXPECT_EQ(Species(), (std::vector<int>{168, 169, 170, 171}));
  lumbra->Session().undo.reset();
  Click(panel.forward.Center());
  // Turning past the end changes nothing and stores no undo step, the same as at the first page.
  EXPECT_EQ(lumbra->Gallery().galleryPage, 14);
  EXPECT_FALSE(lumbra->Session().undo.has_value());

  // Undo brings the previous page back.
  Click(panel.back.Center());
  EXPECT_EQ(lumbra->Gallery().galleryPage, 13);
  lumbra->Undo();
  EXPECT_EQ(lumbra->Gallery().galleryPage, 14);
}

TEST_F(GallerySceneTest, TheElementsCardAndTheModalBlockTheArrowsAndTheSnapChip) {
  const SpeciesGallery::Panel panel = Panel();
  const Vec2 chip = lumbra->SnapChip().Center();
  // Opens either the elements card or a message, never both, and runs a frame so that the app
  // takes up the change before the next click.
  auto open = [&](bool modal) {
    lumbra->Studio().tab = 1;
    lumbra->Studio().periodicOpen = !modal;
    lumbra->Overlay().modal = modal ? "A message" : "";
    Frames(1);
  };
  for (bool modal : {false, true}) {
    open(modal);
    Click(panel.forward.Center());
    EXPECT_EQ(lumbra->Gallery().galleryPage, 0) << modal;
    Click(chip);
    EXPECT_EQ(lumbra->CreationCount(), 0) << modal;
    // The card covers them: the arrow's face is not drawn over it.
    const Vec2 at = Screen(panel.forward.Center());
    const Engine::Rgba8 px = app->Framebuffer().At(static_cast<int>(at.x), static_cast<int>(at.y));
    // Setting the state again puts the tab back to 1, whatever the clicks did, before both covers
    // are closed for the second reading.
    open(modal);
    lumbra->Studio().periodicOpen = false;
    lumbra->Overlay().modal.clear();
    Frames(1);
    const Engine::Rgba8 bare = app->Framebuffer().At(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_LT(px.r + px.g + px.b, bare.r + bare.g + bare.b) << "dimmed under the card, " << modal;
  }
  // Closed, the arrow turns the page again.
  Click(panel.forward.Center());
  // The same click now works, which shows that the earlier ones were blocked by the cover and did
  // not simply miss the button.
  EXPECT_EQ(lumbra->Gallery().galleryPage, 1);
}

TEST_F(GallerySceneTest, PanelIsOnlyThereInTheGallery) {
  const SpeciesGallery::Panel panel = Panel();
  // Taken while the gallery is open and used again after the scene changes, so both answers are
  // about the same point.
  const Vec2 onPanel = panel.surface.Center();
  EXPECT_TRUE(lumbra->OverGalleryNavigation(onPanel.x, onPanel.y));
  // The world must not take a pointer that is over the panel, or a click on a button would also
  // paint.
  EXPECT_FALSE(lumbra->CanvasPointerAllowed(onPanel));
  EXPECT_FALSE(lumbra->OverGalleryNavigation(panel.x0 - 1, onPanel.y));
  lumbra->StartScene(ScenePresets::BlankSandbox);
  Frames(2);
  EXPECT_FALSE(lumbra->OverGalleryNavigation(onPanel.x, onPanel.y));
  EXPECT_FALSE(lumbra->TurnGalleryPage(1));
  EXPECT_EQ(lumbra->Gallery().galleryPage, 0);
}

TEST_F(GallerySceneTest, PageChangeStartsBlastsAndChainsAfresh) {
  // A chain running on the old page, and counters that the new page does not share.
  lumbra->Feel().juice.chainHeat = 50;
  lumbra->Feel().juice.chainTotal = 40;
  lumbra->Session().world->Explosions = 3;
  lumbra->Session().world->Burned = 20;
  // These two calls make the juice and the sound feedback take note of the old world's counters,
  // so there is something for the page turn to reset.
  lumbra->PollJuice();
  lumbra->PlayReactionFeedback();
  ASSERT_TRUE(lumbra->TurnGalleryPage(1));
  // The juice already points at the new page's world, so the next poll does not compare counters
  // from two different worlds.
  EXPECT_EQ(lumbra->Feel().juice.juiceWorld, lumbra->Session().world.get());
  EXPECT_EQ(lumbra->Feel().juice.chainHeat, 0);
  EXPECT_EQ(lumbra->Feel().juice.chainTotal, 0);
  EXPECT_EQ(lumbra->Feel().juice.juiceExplosions, 0);
  EXPECT_EQ(lumbra->Feel().feedback.heardExplosions, 0);
  // The first blast on the new page shakes the view.
  lumbra->Session().world->Explosions = 1;
  const WorldJuice::Result r = lumbra->Feel().juice.Poll(lumbra->Session().world.get(), 100, 0.016f, false, nullptr);
  EXPECT_TRUE(r.blast);
}

TEST_F(GallerySceneTest, SavedPageIsClampedOnRestore) {
  Click(Panel().forward.Center());
  SavedWorld saved = lumbra->Snapshot();
  EXPECT_EQ(saved.galleryPage, 1);
  saved.galleryPage = 99;
  // Leaving the gallery first means that the page can only come from the saved world.
  lumbra->StartScene(ScenePresets::BlankSandbox);
  lumbra->Restore(saved);
  EXPECT_EQ(lumbra->Gallery().galleryPage, 14);
  // A restored gallery keeps its one-field grid, so a page turned there still shows every shelf.
  EXPECT_EQ(lumbra->Session().world->Width(), saved.width);
  // The lower end is held too: -5 becomes page 0, as 99 became 14.
  saved.galleryPage = -5;
  lumbra->Restore(saved);
  EXPECT_EQ(lumbra->Gallery().galleryPage, 0);
}

}  // namespace
}  // namespace Kestrum2D
