// Golden pixel hashes of the detailed models (pets, T. rex, researcher, road vehicles) in fixed
// poses: any change to their drawing shows here.
#include <gtest/gtest.h>

#include "models/ModelShot.h"

namespace Kestrum2D {
namespace {

using Testing::Draw;
using Testing::PixelHash;
using Testing::Pose;

// Starts each record from its defaults with the species and the fixed id 5, then runs the setter,
// which could still override both. The setter is a plain function pointer, so only lambdas without
// captures fit.
CreatureState Body(int species, void (*set)(CreatureState&)) {
  CreatureState b;
  b.species = species;
  b.id = 5;
  set(b);
  return b;
}

TEST(DetailedModels, GoldenPicturesOfFixedPoses) {
  // These records are named locals because the cases below keep their addresses; they must live
  // until the loop has drawn the last case.
  CreatureState cat = Body(1, [](CreatureState& b) { b.gaitDistance = 0.7f, b.age = 3; });
  CreatureState rex = Body(6, [](CreatureState& b) { b.roarTime = 0.7f; });
  CreatureState car = Body(22, [](CreatureState& b) { b.chassisDamage = 0.3f, b.damageFront = 0.5f, b.x = 4; });
  CreatureState wreck = Body(61, [](CreatureState& b) { b.action = 9, b.x = 2; });
  CreatureState police = Body(96, [](CreatureState& b) { b.suspensionFront = 0.1f; });
  CreatureState monster = Body(148, [](CreatureState& b) { b.chassisDamage = 0.21f, b.x = 2; });
  struct Case {
    int id;
    Pose pose;
    uint64_t hash;
  } cases[] = {
      {1, {.time = 0.4f, .body = &cat}, 0xe5622fb0d06c94f6ull},
      {2, {.time = 0.3f}, 0x8e87adc1fc58c4d6ull},
      {6, {.time = 0.2f, .action = 5, .body = &rex}, 0x3f3f5743a039120bull},
      {7, {.time = 0.35f, .action = 3}, 0x46e0622781e50ee7ull},
      {7, {.time = 0.2f, .facing = -1, .oil = 1.5f}, 0x5f2b440d24bad8baull},
      {22, {.body = &car}, 0x2a3012635ce07870ull},
      {61, {.body = &wreck}, 0x4a51dd07b844a793ull},
      {62, {.time = 0.4f, .action = 15}, 0x85a1fd9504ecc164ull},
      {63, {.time = 0.2f}, 0xbb811ff6764fd94ull},
      {64, {.time = 0.3f, .action = 13}, 0x42e22cc3c0209a95ull},
      {96, {.time = 0.5f, .body = &police}, 0x9289ebda3963106ull},
      {148, {.body = &monster}, 0x70ccd2243b29e8b4ull},
  };
  // Every case gets its own 220 by 200 picture at size 1 with the model placed at (110, 10), so
  // changing any of these numbers changes the hashes. A mismatch does not stop the loop, and
  // std::hex comes after the id, so the id prints in decimal and the new hash in hex.
  for (const auto& c : cases) {
    uint64_t got = PixelHash(Draw(c.id, 1, c.pose, 220, 200, {110, 10}).p);
    EXPECT_EQ(got, c.hash) << "model " << c.id << " hash 0x" << std::hex << got;
  }
}

}  // namespace
}  // namespace Kestrum2D
