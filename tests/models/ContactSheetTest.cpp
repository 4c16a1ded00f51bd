// Draws every species and device model in its main poses into "models-contact-sheet.png" and the
// collision view of the same drawing (alpha above 180 is solid) into "models-mask-view.png",
// both beside the test program, for a person to open and judge.
#include <gtest/gtest.h>

#include "models/ModelSheet.h"

namespace Kestrum2D {
namespace {

using Engine::Vec2;
using Testing::SheetDir;

constexpr int Cell = 120;
constexpr int Poses = 5;
constexpr int BlocksPerRow = 3;

std::vector<int> BuiltIds() {
  std::vector<int> ids;
  for (int id = 0; id < 205; ++id)
    if (BodyModels::HasModel(id)) ids.push_back(id);
  return ids;
}

// Pose column: 0..2 walk phases, 3 roar with the head raised, 4 fully oiled and facing left.
void DrawPose(NativeBodies& m, PixelPainter& p, int id, int pose, Vec2 at, float s) {
  CreatureState roar;
  roar.species = id;
  roar.id = 1;
  roar.roarTime = 0.75f;
  m.action = pose == 3 ? 5 : 0;
  m.activeCreature = pose == 3 && id < 200 ? &roar : nullptr;
  m.bodyAngle = 0;
  m.bodyShift = {0, 0};
  const float times[Poses] = {0, 0.25f, 0.5f, 0.5f, 0.75f};
  m.Draw(p, id, at, s, pose == 4 ? -1.0f : 1.0f, times[pose], 0, 0, 1, 0, pose == 4 ? 3.0f : 0.0f);
  m.activeCreature = nullptr;
  m.action = 0;
}

TEST(ContactSheet, EverySpeciesAndDeviceInItsMainPoses) {
  auto ids = BuiltIds();
  ASSERT_EQ(ids.size(), 172u + 5u) << "every species and the five devices";
  int rows = (static_cast<int>(ids.size()) + BlocksPerRow - 1) / BlocksPerRow;
  int width = BlocksPerRow * Poses * Cell + (BlocksPerRow - 1) * 20;
  int height = rows * Cell;
  PixelPainter p(width, height);
  BodyModels::Install();
  NativeBodies m{8, 8};
  for (size_t k = 0; k < ids.size(); ++k) {
    int row = static_cast<int>(k) / BlocksPerRow, block = static_cast<int>(k) % BlocksPerRow;
    float baseY = static_cast<float>(height - (row + 1) * Cell + 14);
    // Tall models are drawn smaller so that every pose stays in its cell.
    float s = ids[k] == 3 || ids[k] == 66 || ids[k] == 85 || ids[k] == 91 || ids[k] == 95 ? 0.55f
              : ids[k] == 2                                                               ? 0.5f
              : ids[k] == 6                                                               ? 0.4f
                                                                                          : 0.7f;
    for (int longOrTall : {102, 104, 115, 116, 122, 123, 131, 137, 143, 146, 147, 153, 158})
      if (ids[k] == longOrTall) s = 0.42f;
    for (int roadVehicle : {22, 61, 62, 63, 64, 96, 148})
      if (ids[k] == roadVehicle) s = 0.55f;
    for (int pose = 0; pose < Poses; ++pose) {
      float cx = static_cast<float>(block * (Poses * Cell + 20) + pose * Cell + Cell / 2);
      p.Owner = static_cast<int>(k) + 1;
      DrawPose(m, p, ids[k], pose, {cx, baseY}, s);
    }
  }
  p.Owner = 0;

  Engine::Image sheet = Testing::Composite(p, {236, 236, 228, 255});
  Engine::Image mask(p.Width, p.Height, {255, 255, 255, 255});
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) {
      auto px = p.Pixels[static_cast<size_t>(y) * p.Width + x];
      if (px.a > 180) mask.At(x, y) = {20, 20, 20, 255};
      else if (px.a > 0) mask.At(x, y) = {200, 120, 120, 255};
    }
  // Ground lines under every row.
  for (int row = 0; row < rows; ++row) {
    int y = height - (row + 1) * Cell + 13;
    for (int x = 0; x < width; ++x) sheet.At(x, y) = {150, 140, 120, 255};
  }
  Testing::WritePng(SheetDir() / "models-contact-sheet.png", sheet);
  Testing::WritePng(SheetDir() / "models-mask-view.png", mask);
  EXPECT_TRUE(std::filesystem::exists(SheetDir() / "models-contact-sheet.png"));
  // Every model put solid pixels into the mask.
  std::vector<int> solid(ids.size() + 1, 0);
  for (size_t i = 0; i < p.Owners.size(); ++i)
    if (p.Pixels[i].a > 180 && p.Owners[i] > 0) ++solid[static_cast<size_t>(p.Owners[i])];
  for (size_t k = 0; k < ids.size(); ++k) EXPECT_GT(solid[k + 1], 50) << "model " << ids[k];
}

}  // namespace
}  // namespace Kestrum2D
