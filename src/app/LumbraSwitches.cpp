// The circuit switches the Switch tool flips; the studio handles them.
#include "app/Lumbra.h"

namespace Kestrum2D {

using Engine::Rect;
using Engine::Vec2;

Rect Lumbra::DeviceHitRect(const CircuitDevice& device) const {
  return studio_.switches.DeviceHitRect(device);
}

bool Lumbra::OverSwitch(Vec2 p) const { return studio_.switches.OverSwitch(p); }

void Lumbra::CircuitUI(Engine::Gui& gui) { studio_.switches.CircuitUI(gui); }

}  // namespace Kestrum2D
