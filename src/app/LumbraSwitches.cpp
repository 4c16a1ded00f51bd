#include <algorithm>

#include "app/Lumbra.h"
#include "engine/gui/Gui.h"
#include "world/MaterialCodes.h"

namespace Kestrum2D {

using Engine::Rect;
using Engine::Vec2;

namespace {

// A switch is hard to hit at a distant zoom: its touch area is at least this many points square.
constexpr float SwitchTouchSize = 48;

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

}  // namespace

bool Lumbra::SwitchTouchEnabled() const {
  return !stage_.viewMode && !stage_.rightPanning && studio_.selectedLife < 0 && studio_.selected == Code(Element::Switch);
}

Rect Lumbra::DeviceHitRect(const CircuitDevice& device) const {
  // The block and its pins, from its top-left corner to its bottom-right one.
  const Vec2 a = stage_.worldView.CellToGui({static_cast<float>(device.x - 6), static_cast<float>(device.y + 14)});
  const Vec2 b = stage_.worldView.CellToGui({static_cast<float>(device.x + 6), static_cast<float>(device.y)});
  const Rect r(a.x, a.y, b.x - a.x, b.y - a.y);
  const float w = std::max(r.width, SwitchTouchSize), h = std::max(r.height, SwitchTouchSize);
  const Vec2 c = r.Center();
  return Rect(c.x - w / 2, c.y - h / 2, w, h);
}

bool Lumbra::OverSwitch(Vec2 p) const {
  if (!SwitchTouchEnabled() || !CanvasPointerAllowed(p)) return false;
  const auto& devices = session_.world->Circuits.Devices;
  return std::any_of(devices.begin(), devices.end(), [&](const CircuitDevice& d) {
    return d.type == Code(Element::Switch) && DeviceHitRect(d).Contains(p);
  });
}

void Lumbra::CircuitUI(Engine::Gui& gui) {
  if (!SwitchTouchEnabled() || CanvasBlocked()) return;
  gui.matrix = Engine::Matrix2D::Scale({stage_.worldView.scale, stage_.worldView.scale});
  const Rect workspace = stage_.worldView.ViewWorkspace();
  for (CircuitDevice& d : session_.world->Circuits.Devices) {
    if (d.type != Code(Element::Switch)) continue;
    const Rect r = Intersect(DeviceHitRect(d), workspace);
    if (r.width <= 0 || r.height <= 0) continue;
    if (!gui.InvisibleButton(r) || Now() < home_.suppressTapUntil) continue;
    session_.undo = Snapshot();
    d.closed = !d.closed;
    guides_.circuitTouched = true;
    Note(d.closed ? "Switch closed" : "Switch open");
  }
}

}  // namespace Kestrum2D
