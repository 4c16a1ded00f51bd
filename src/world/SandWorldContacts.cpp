#include "world/SandWorld.h"

namespace Kestrum2D {

// Contact resolution hooks in here. Until it exists a sampled contact changes nothing and
// reports StableContact.
int SandWorld::ResolveContact(int, int, int, int) { return 0; }

bool SandWorld::Saturated(int x, int y) const {
  const int near[4] = {Get(x + 1, y), Get(x - 1, y), Get(x, y + 1), Get(x, y - 1)};
  for (int c : near)
    if (c == Code(Element::Water) || c == Code(Element::SaltWater)) return true;
  return false;
}

void SandWorld::IgniteThermiteGel(int i) {
  const int x = i % w_;
  const int y = i / w_;
  Set(x, y, Element::MoltenMetal, 0);
  temperature[i] = 1600;
  if (y + 1 < h_ && cells[i + w_] == 0) Set(x, y + 1, Element::Fire, 140);
  MarkReaction(3, x, y);
  ++Burned;
}

}  // namespace Kestrum2D
