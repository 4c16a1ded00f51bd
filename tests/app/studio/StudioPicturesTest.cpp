#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "render/BodyPreviews.h"
#include "render/SampleIcons.h"

namespace Kestrum2D {
namespace {

// The studio with the drawer on screen; frames run with the GUI pass.
class StudioPicturesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    withGui = true;
    Start();
    Frames(1);
    lumbra->StartBlankSandbox();
    Frames(2);
    ASSERT_FALSE(lumbra->Home().menu);
    ASSERT_NE(lumbra->Studio().itemPictures, nullptr);
  }
  StudioPictures& Pictures() { return *lumbra->Studio().itemPictures; }
};

TEST_F(StudioPicturesTest, DrawerPicturesAreTheIconsAndPreviews) {
  StudioPictures& p = Pictures();
  SampleIcons& icons = p.Icons();
  EXPECT_EQ(p.MaterialIcon(1), icons.Materials[1].get());
  EXPECT_EQ(p.MaterialIcon(AddedMaterials::Last), icons.Materials.back().get());
  EXPECT_EQ(p.ChemicalIcon(7), icons.Chemicals[7].get());
  for (int bad : {-1, 40, AddedMaterials::Last + 1, 999}) EXPECT_EQ(p.MaterialIcon(bad), nullptr) << bad;
  for (int bad : {-1, 118}) EXPECT_EQ(p.ChemicalIcon(bad), nullptr) << bad;
  // The icons are made once and kept.
  const Engine::Texture2D* sand = p.MaterialIcon(1);
  Frames(3);
  EXPECT_EQ(p.MaterialIcon(1), sand);
  EXPECT_EQ(p.Previews().Texture(0)->Width(), 96);
}

TEST_F(StudioPicturesTest, AnimatedPreviewsFollowWhatTheDrawerShows) {
  // Materials tab, nothing alive selected: no preview moves.
  lumbra->Studio().tab = 0;
  lumbra->Studio().selectedLife = -1;
  EXPECT_TRUE(lumbra->AnimatedPreviewIds().empty());
  long long before = Pictures().Previews().Redraws();
  Frames(30);
  EXPECT_EQ(Pictures().Previews().Redraws(), before);

  // A selected species animates in every tab.
  lumbra->Studio().selectedLife = 11;
  EXPECT_EQ(lumbra->AnimatedPreviewIds(), std::vector<int>{11});

  // The Life tab: its category pictures, the items in view, the selection; each once.
  lumbra->Studio().tab = 2;
  lumbra->Studio().scroll = 0;
  std::vector<int> ids = lumbra->AnimatedPreviewIds();
  const std::vector<int> head = {7, 12, 2, 0, 4, 17, 6, 8, 13, 22, 100};
  ASSERT_GT(ids.size(), head.size());
  EXPECT_TRUE(std::equal(head.begin(), head.end(), ids.begin()));
  EXPECT_NE(std::find(ids.begin(), ids.end(), 1), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), 11), ids.end());
  std::vector<int> sorted = ids;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  for (int id : ids) EXPECT_TRUE(id >= 0 && id < SpeciesTable::Count) << id;

  // Redrawn at most ten times a second: 60 frames of 1/60 s give about ten rounds.
  before = Pictures().Previews().Redraws();
  Frames(60);
  const long long drawn = Pictures().Previews().Redraws() - before;
  EXPECT_GT(drawn, 5 * static_cast<long long>(ids.size()) - 30);
  EXPECT_LE(drawn, 11 * static_cast<long long>(ids.size()));

  // Reduced motion and the home menu.
  lumbra->Feel().reducedMotion = true;
  EXPECT_TRUE(lumbra->AnimatedPreviewIds().empty());
  lumbra->Feel().reducedMotion = false;
  lumbra->Home().menu = true;
  EXPECT_EQ(lumbra->AnimatedPreviewIds(), (std::vector<int>{0, 1, 2, 6, 12, 16, 17, 19}));
}

// Records which picture the drawer asks for.
class RecordedPictures : public ItemPictures {
 public:
  const Engine::Texture2D* MaterialIcon(int code) override {
    calls.push_back("icon " + std::to_string(code));
    return nullptr;
  }
  const Engine::Texture2D* ChemicalIcon(int) override { return nullptr; }
  void Preview(int index, const Engine::Rect&) override { calls.push_back("preview " + std::to_string(index)); }
  std::vector<std::string> calls;
};

TEST_F(StudioPicturesTest, DevicesTabShowsTheDeviceModelsWhereTheyExist) {
  lumbra->Studio().tab = 3;
  lumbra->Studio().scroll = 0;
  RecordedPictures recorded;
  ItemPictures* kept = lumbra->Studio().ui.pictures;
  lumbra->Studio().ui.pictures = &recorded;
  Frames(1);
  lumbra->Studio().ui.pictures = kept;
  auto asked = [&](const std::string& call) {
    return std::find(recorded.calls.begin(), recorded.calls.end(), call) != recorded.calls.end();
  };
  // Battery, unlit lamp and open switch are their models; the rest keep their material icons.
  for (int model : {200, 201, 203}) {
    const int index = SpeciesTable::Count + model - BodyPreviews::FirstCircuitModel;
    EXPECT_EQ(BodyPreviews::PreviewModelId(index), model);
    EXPECT_TRUE(asked("preview " + std::to_string(index))) << model;
  }
  for (int code : {27, 28, 29}) EXPECT_FALSE(asked("icon " + std::to_string(code))) << code;
  EXPECT_TRUE(asked("icon 8")) << "copper wire";
}

}  // namespace
}  // namespace Kestrum2D
