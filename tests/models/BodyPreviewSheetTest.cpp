// The previews of every species and circuit part with the real models; also writes
// "body-previews-contact-sheet.png" beside the test program (two frames of each, in index order)
// for a person to judge.
#include <gtest/gtest.h>

#include "life/LifeWorld.h"
#include "life/tables/SpeciesTable.h"
#include "models/ModelSheet.h"
#include "models/ModelShot.h"
#include "render/BodyPreviews.h"
#include "render/Workers.h"

namespace Kestrum2D {
namespace {

// The game's body scale while a preview test runs; the scale found is put back after, so models
// drawn later in this process draw as in a fresh one.
struct GameScale {
  float saved = LifeWorld::BodyScale;
  GameScale() { LifeWorld::BodyScale = 2; }
  ~GameScale() { LifeWorld::BodyScale = saved; }
};

struct Previews {
  NativeBodies renderer{8, 8};
  std::unique_ptr<BodyPreviews> previews;
  Previews() {
    BodyModels::Install();
    GameScale scale;
    previews = std::make_unique<BodyPreviews>(renderer);
  }
};

Previews& Shared() {
  static Previews p;
  return p;
}

class BodyPreviewSheet : public ::testing::Test {
  GameScale scale;
};

TEST_F(BodyPreviewSheet, EveryPreviewDrawsInsideItsBox) {
  Previews& s = Shared();
  const int n = BodyPreviews::Count();
  EXPECT_EQ(LifeWorld::BodyScale, 2);
  for (float time : {0.0f, 0.55f}) {
    s.previews->AnimatePreviews(time);
    for (int i = 0; i < n; ++i) {
      const Engine::Texture2D* t = s.previews->Texture(i);
      ASSERT_NE(t, nullptr);
      const Engine::Rect uv = s.previews->PreviewUV[static_cast<size_t>(i)];
      EXPECT_TRUE(BodyPreviews::ValidPreviewFit(BodyPreviews::SharedPreviewFits()[static_cast<size_t>(i)], i)) << i;
      int painted = 0, outside = 0;
      for (int y = 0; y < t->Height(); ++y)
        for (int x = 0; x < t->Width(); ++x) {
          if (t->GetPixel(x, y).a == 0) continue;
          ++painted;
          const float u = (x + 0.5f) / 96, v = (y + 0.5f) / 96;
          outside += u < uv.x || u > uv.xMax() || v < uv.y || v > uv.yMax();
        }
      // A picture of a good size, all inside the part the interface shows.
      EXPECT_GT(painted, 300) << "preview " << i << " at " << time;
      EXPECT_EQ(outside, 0) << "preview " << i << " at " << time;
      EXPECT_GT(uv.width * uv.height, 0.1f) << i;
    }
  }
  EXPECT_EQ(LifeWorld::BodyScale, 2);
}

TEST_F(BodyPreviewSheet, ContactSheet) {
  Previews& s = Shared();
  const int n = BodyPreviews::Count();
  constexpr int Columns = 12, Cell = 100;
  const int rows = (n + Columns - 1) / Columns;
  // Each row holds frame 0 of its previews, then the same previews at 0.5 s beside them.
  PixelPainter sheet(2 * Columns * Cell + 20, rows * Cell, 1);
  for (float time : {0.0f, 0.5f}) {
    s.previews->AnimatePreviews(time);
    const int offset = time == 0 ? 0 : Columns * Cell + 20;
    for (int i = 0; i < n; ++i) {
      const Engine::Texture2D* t = s.previews->Texture(i);
      const int ox = offset + (i % Columns) * Cell + 2, oy = sheet.Height - (i / Columns + 1) * Cell + 2;
      for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) sheet.Pixels[static_cast<size_t>(oy + y) * sheet.Width + ox + x] = t->GetPixel(x, y);
    }
  }
  Engine::Image image = Testing::Composite(sheet, {236, 236, 228, 255});
  // Frames of the uv rectangles, the part the interface shows.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) {
      const Engine::Rect uv = s.previews->PreviewUV[static_cast<size_t>(i)];
      const int ox = pass * (Columns * Cell + 20) + (i % Columns) * Cell + 2, oy = image.height - (i / Columns + 1) * Cell + 2;
      const int x0 = ox + static_cast<int>(uv.x * 96), x1 = ox + static_cast<int>(uv.xMax() * 96) - 1;
      const int y0 = oy + static_cast<int>(uv.y * 96), y1 = oy + static_cast<int>(uv.yMax() * 96) - 1;
      for (int x = x0; x <= x1; ++x) image.At(x, y0) = image.At(x, y1) = {200, 200, 190, 255};
      for (int y = y0; y <= y1; ++y) image.At(x0, y) = image.At(x1, y) = {200, 200, 190, 255};
    }
  Testing::WritePng(Testing::SheetDir() / "body-previews-contact-sheet.png", image);
  EXPECT_TRUE(std::filesystem::exists(Testing::SheetDir() / "body-previews-contact-sheet.png"));
}

TEST_F(BodyPreviewSheet, MeasuringOnThePoolGivesTheSerialFits) {
  BodyModels::Install();
  const int n = BodyPreviews::Count();
  const auto parallel = BodyPreviews::MeasureAllPreviewFits(n);
  Workers::Enabled = false;
  const auto serial = BodyPreviews::MeasureAllPreviewFits(n);
  Workers::Enabled = true;
  ASSERT_EQ(parallel.size(), serial.size());
  for (int i = 0; i < n; ++i) {
    const auto &a = parallel[static_cast<size_t>(i)], &b = serial[static_cast<size_t>(i)];
    EXPECT_EQ(a.model, b.model) << i;
    EXPECT_EQ(a.scale, b.scale) << i;
    EXPECT_EQ(a.at, b.at) << i;
    EXPECT_EQ(a.uv, b.uv) << i;
  }
}

TEST_F(BodyPreviewSheet, WaterIconIsABlueDropStandingOnItsTip) {
  NativeBodies renderer{8, 8};
  renderer.bodyShift = {5, 5};  // a pose left behind by a body draw does not move the drop
  auto icon = BodyModels::MakeWaterIcon(renderer);
  ASSERT_EQ(icon->Width(), 72);
  ASSERT_EQ(icon->Height(), 92);
  int top = -1, bottom = 92, painted = 0;
  for (int y = 0; y < 92; ++y)
    for (int x = 0; x < 72; ++x)
      if (icon->GetPixel(x, y).a > 0) {
        ++painted;
        top = std::max(top, y);
        bottom = std::min(bottom, y);
      }
  EXPECT_GT(painted, 1500);
  EXPECT_NEAR(bottom, 8, 2);
  EXPECT_NEAR(top, 80, 4);  // the smoothed tip sits a little below 83
  const Engine::Rgba8 body = icon->GetPixel(44, 40);
  EXPECT_GT(body.b, body.r);
  EXPECT_EQ(body.a, 255);
}

// Every model draws the same picture after the previews and after another model as it does first;
// the police cruiser's sprung wheels read the body scale, so its golden shows a scale left behind.
TEST(ModelDrawing, PictureDoesNotDependOnEarlierDrawings) {
  using Testing::Pose;
  CreatureState police;
  police.species = 96;
  police.id = 5;
  police.suspensionFront = 0.1f;
  auto hash = [&police](int id) {
    Pose pose{.time = 0.5f, .body = id == 96 ? &police : nullptr};
    return Testing::PixelHash(Testing::Draw(id, 1, pose, 220, 200, {110, 10}).p);
  };
  std::vector<int> ids;
  for (int id = 0; id < 256; ++id)
    if (BodyModels::HasModel(id)) ids.push_back(id);
  std::vector<uint64_t> fresh;
  for (int id : ids) fresh.push_back(hash(id));

  Previews& s = Shared();
  {
    GameScale scale;
    s.previews->AnimatePreviews(0.3f);
  }
  EXPECT_EQ(hash(96), 0x9289ebda3963106ull) << "police cruiser after the previews";
  for (size_t i = 0; i < ids.size(); ++i) {
    hash(ids[(i + 1) % ids.size()]);
    EXPECT_EQ(hash(ids[i]), fresh[i]) << "model " << ids[i] << " after model " << ids[(i + 1) % ids.size()];
  }
}

}  // namespace
}  // namespace Kestrum2D
