#include "app/studio/CircuitSwitches.h"

#include <algorithm>

#include "app/AppClock.h"
#include "app/guides/Guides.h"
#include "app/home/HomeMenu.h"
#include "app/overlays/Overlays.h"
#include "app/session/WorldSession.h"
#include "app/studio/StudioHost.h"
#include "app/studio/StudioState.h"
#include "app/view/StageView.h"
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

bool CircuitSwitches::SwitchTouchEnabled() const {
  return !stage_.viewMode && !stage_.rightPanning && studio_.selectedLife < 0 && studio_.selected == Code(Element::Switch);
}

Rect CircuitSwitches::DeviceHitRect(const CircuitDevice& device) const {
  // The block and its pins, from its top-left corner to its bottom-right one.
  const Vec2 a = stage_.worldView.CellToGui({static_cast<float>(device.x - 6), static_cast<float>(device.y + 14)});
  const Vec2 b = stage_.worldView.CellToGui({static_cast<float>(device.x + 6), static_cast<float>(device.y)});
  const Rect r(a.x, a.y, b.x - a.x, b.y - a.y);
  const float w = std::max(r.width, SwitchTouchSize), h = std::max(r.height, SwitchTouchSize);
  const Vec2 c = r.Center();
  return Rect(c.x - w / 2, c.y - h / 2, w, h);
}

bool CircuitSwitches::OverSwitch(Vec2 p) const {
  if (!SwitchTouchEnabled() || !host_.CanvasPointerAllowed(p)) return false;
  const auto& devices = session_.world->Circuits.Devices;
  return std::any_of(devices.begin(), devices.end(), [&](const CircuitDevice& d) {
    return d.type == Code(Element::Switch) && DeviceHitRect(d).Contains(p);
  });
}

void CircuitSwitches::CircuitUI(Engine::Gui& gui) {
  if (!SwitchTouchEnabled() || host_.CanvasBlocked()) return;
  // A press that began as a stroke placed the switch under it: that press is not its tap.
  if (studio_.stroke) return;
  gui.matrix = Engine::Matrix2D::Scale({stage_.worldView.scale, stage_.worldView.scale});
  const Rect workspace = stage_.worldView.ViewWorkspace();
  for (CircuitDevice& d : session_.world->Circuits.Devices) {
    if (d.type != Code(Element::Switch)) continue;
    const Rect r = Intersect(DeviceHitRect(d), workspace);
    if (r.width <= 0 || r.height <= 0) continue;
    if (!gui.InvisibleButton(r) || clock_.Now() < home_.suppressTapUntil) continue;
    session_.undo = host_.Snapshot();
    d.closed = !d.closed;
    guides_.circuitTouched = true;
    overlays_.Note(d.closed ? "Switch closed" : "Switch open");
  }
}

}  // namespace Kestrum2D
