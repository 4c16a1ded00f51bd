/*
 * Runs the whole app to check that choosing an item updates the studio state, the on-screen notice
 * and the stored collections together. A choice goes in through SelectToken or SelectMaterial, is
 * written to collections.json, and is read back after Restart. The last test checks that a running
 * frame refreshes the UI kit from the stage, overlay and studio state.
 */
#include "app/AppFixture.h"
#include "engine/storage/Files.h"
#include "life/tables/SpeciesTable.h"
#include "ui/ItemTokens.h"

namespace Kestrum2D {
namespace {

class SelectionTest : public AppTest {};

TEST_F(SelectionTest, SelectionsAreRememberedAcrossARestart) {
  Start();
  std::string file = (std::filesystem::path(lumbra->Session().root) / "UserData" / "collections.json").string();
  lumbra->Stage().viewMode = true;
  lumbra->SelectMaterial(2);
  EXPECT_FALSE(lumbra->Stage().viewMode);
  EXPECT_EQ(lumbra->Overlay().notice, "Flows, cools lava, extinguishes and boils");
  lumbra->SelectToken(1003);
  EXPECT_EQ(lumbra->Studio().selectedLife, 3);
  EXPECT_EQ(lumbra->Studio().selected, 2);  // the material choice is kept under a species
  EXPECT_EQ(lumbra->SelectedToken(), 1003);
  EXPECT_EQ(lumbra->Overlay().notice, std::string(SpeciesTable::At(3).Behaviour));
  lumbra->SelectToken(35);
  EXPECT_EQ(lumbra->Studio().selectedLife, -1);
  EXPECT_EQ(lumbra->Studio().selected, 35);
  lumbra->Studio().collections.ToggleFavourite(1003);
  // Selecting the item already first still rewrites the file.
  Engine::Files::Delete(file);
  lumbra->SelectToken(35);
  ASSERT_TRUE(Engine::Files::Exists(file));
  lumbra->SetReducedMotion("1");
  lumbra->SelectToken(2);

  Restart();
  // Newest first without repeats: the picks 2, 1003, 35, 35, 2 leave 2, 35, 1003, since choosing
  // an item again moves it to the front.
  EXPECT_EQ(lumbra->Studio().collections.recent, (std::vector<int>{2, 35, 1003}));
  EXPECT_EQ(lumbra->Studio().collections.favourites, (std::set<int>{1003}));
  EXPECT_TRUE(lumbra->Feel().reducedMotion);
}

TEST_F(SelectionTest, InvalidTokensChangeNothing) {
  Start();
  lumbra->SelectToken(4);
  // 1172 and 269 each lie one past a valid range, so neither may replace token 4 or enter the
  // recent list.
  lumbra->SelectToken(1172);
  lumbra->SelectToken(269);
  EXPECT_EQ(lumbra->SelectedToken(), 4);
  EXPECT_EQ(lumbra->Studio().collections.recent, (std::vector<int>{4}));
}

}  // namespace
}  // namespace Kestrum2D

namespace Kestrum2D {
namespace {

class KitInAppTest : public AppTest {};

TEST_F(KitInAppTest, EveryFrameAndGuiEventLaysTheKitOut) {
  Start();
  Frames(2);
  UiKit& ui = lumbra->Studio().ui;
  EXPECT_FLOAT_EQ(ui.layout.UIW, lumbra->Stage().worldView.UIW);
  EXPECT_FLOAT_EQ(ui.layout.scale, lumbra->Stage().worldView.scale);
  EXPECT_TRUE(ui.state.menu);
  // Leave stale drawing state behind; the next frame has to put the alpha back to 1 and empty the
  // face list, or it would carry over.
  ui.glassAlpha = 0.3f;
  ui.brightFaces.push_back(Engine::Rect(0, 0, 10, 10));
  lumbra->Overlay().modal = "Could not save this world.";
  lumbra->Studio().tab = 2;
  Frames(1);
  EXPECT_FLOAT_EQ(ui.glassAlpha, 1);
  EXPECT_TRUE(ui.brightFaces.empty());
  EXPECT_TRUE(ui.state.modalOpen);
  EXPECT_EQ(ui.layout.tab, 2);
  EXPECT_EQ(ui.font, lumbra->Studio().font);
}

}  // namespace
}  // namespace Kestrum2D
