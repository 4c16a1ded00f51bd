#include <algorithm>

#include "life/LifeWorld.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

void LifeWorld::ContactBody(CreatureState& body, SandWorld& world, float dt) {
  Surface(body);

  // The cells about the body: the whole box without body geometry, else the cells within one
  // cell of the body's own pixels.
  const bool geometry = world.hasBodyGeometry && world.bodyOwners.size() == static_cast<std::size_t>(world.CellCount());
  const CellRect box = ContactBounds(body, geometry);
  const int xs = std::max(0, box.x), xe = std::min(world.Width(), box.x + box.w);
  const int ys = std::max(0, box.y), ye = std::min(world.Height(), box.y + box.h);
  int scanned = 0, solid = 0;
  if (xs < xe && ys < ye) {
    const int maskW = xe - xs + 4, maskH = ye - ys + 2;
    if (geometry) {
      // Mask row i is grid row ys + i - 1, column m grid column xs + m - 2.
      touchMask_.assign(static_cast<std::size_t>(maskW * maskH), 0);
      for (int i = 0; i < maskH; ++i) {
        const int gy = ys + i - 1;
        if (gy < 0 || gy >= world.Height()) continue;
        const std::int32_t* owners = world.bodyOwners.data() + world.Id(0, gy);
        for (int j = std::max(0, xs - 1); j <= std::min(world.Width() - 1, xe); ++j)
          if (owners[j] == body.id)
            for (int m = j - 1; m <= j + 1; ++m) touchMask_[static_cast<std::size_t>(i * maskW + m - xs + 2)] = 1;
      }
    }
    auto near = [&](int x, int y) {
      for (int i = y - ys; i <= y - ys + 2; ++i)
        if (touchMask_[static_cast<std::size_t>(i * maskW + x - xs + 2)]) return true;
      return false;
    };
    // Runs of one material are common: the answer for the previous code is kept.
    int lastCode = -1;
    bool lastSolid = false;
    for (int y = ys; y < ye; ++y) {
      const std::uint16_t* row = world.cells.data() + world.Id(0, y);
      for (int x = xs; x < xe; ++x) {
        if (geometry && !near(x, y)) continue;
        ++scanned;
        if (row[x] != lastCode) {
          lastCode = row[x];
          lastSolid = Solid(lastCode);
        }
        solid += lastSolid;
        // The material effects of each visited cell join here.
      }
    }
  }

  UpdateBreathing(body, world, dt, scanned > 0 && static_cast<float>(solid) > 0.62f * static_cast<float>(scanned));
}

}  // namespace Kestrum2D
