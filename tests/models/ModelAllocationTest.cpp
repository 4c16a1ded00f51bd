// Drawing a model allocates nothing once the renderer's buffers have grown: the whole test
// program counts operator new while a flag is up.
#include <gtest/gtest.h>

#include "CountedAllocations.h"
#include "models/kit/BodyModels.h"

namespace Kestrum2D {
namespace {

TEST(ModelAllocation, RedrawingEveryModelAllocatesNothing) {
  BodyModels::Install();
  NativeBodies renderer{8, 8};
  PixelPainter p(300, 300);
  CreatureState body;
  body.roarTime = 0.6f;
  auto drawAll = [&] {
    for (int id = 0; id <= 204; ++id) {
      if (!BodyModels::HasModel(id)) continue;
      body.species = id;
      for (int pose = 0; pose < 3; ++pose) {
        renderer.activeCreature = pose == 2 ? &body : nullptr;
        renderer.action = pose == 2 ? 5 : 0;
        renderer.bodyShift = {0, 0};
        renderer.Draw(p, id, {150, 20}, 1.2f, pose ? -1.0f : 1.0f, 0.37f * pose, 0, pose == 1 ? 1.0f : 0.0f, 1, 0,
                      pose);
      }
    }
  };
  drawAll();  // grows the buffers once
  allocations = 0;
  counting = true;
  drawAll();
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
}  // namespace Kestrum2D
