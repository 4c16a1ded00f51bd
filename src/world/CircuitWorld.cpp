/*
 * Keeps batteries, lamps and switches as a list laid over the cell grid and works out which of
 * them carry current. A step drops broken devices, then floods the conducting cells from each
 * battery's right pin; when the left pin is reached the loop is closed, and what the flood met is
 * charged and lit. Timed charge points follow with floods of their own. The floods share one queue
 * and one visited map, so a result must be used before the next flood starts.
 */
#include "world/CircuitWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "world/Element.h"
#include "world/SandWorld.h"
#include "world/WorldErrors.h"

namespace Kestrum2D {

namespace {

constexpr int HalfWidth = 4;  // block columns x - 4 .. x + 4
constexpr int BlockHeight = 13;
constexpr int PinRow = 4;
constexpr int ProbeRow = 6;

bool IsDeviceType(int type) {
  return type == Code(Element::Battery) || type == Code(Element::Lamp) || type == Code(Element::Switch);
}

// Keeps the pins at x - 6 and x + 6 inside the grid with a column to spare: at width 100, x runs
// from 7 to 92 and the pins stay within columns 1 to 98. Place tests the same limits.
bool InPlaceBounds(int x, int y, int w, int h) { return x >= 7 && y >= 1 && x <= w - 8 && y <= h - 16; }

// Whether the 9 x 13 blocks anchored at a and b share a cell.
bool BlocksOverlap(int ax, int ay, int bx, int by) {
  // Centres 8 columns apart still share a column and bottoms 12 rows apart still share a row; at 9
  // or 13 the blocks only touch. Pins are not counted.
  return std::abs(ax - bx) <= 2 * HalfWidth && std::abs(ay - by) < BlockHeight;
}

// Batteries are left out: a bridge across one would join its own two pins, and every battery with
// conducting pins would pass for a closed loop.
bool Bridges(const CircuitDevice& d) {
  return d.type == Code(Element::Lamp) || (d.type == Code(Element::Switch) && d.closed);
}

}  // namespace

void CircuitWorld::CheckSize(const SandWorld& world) const {
  if (world.Width() != w_ || world.Height() != h_ || world.cells.size() != visited_.size())
    throw std::logic_error("Circuit layer does not match the world size");
}

CircuitWorld::CircuitWorld() : CircuitWorld(SandWorld::W, SandWorld::H) {}

// One queue slot per cell is enough, because a flood marks a cell as it queues it and so queues it
// at most once.
CircuitWorld::CircuitWorld(std::int32_t width, std::int32_t height)
    : w_(width),
      h_(height),
      queue_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
      visited_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

bool CircuitWorld::Place(SandWorld& world, int type, int x, int y) {
  CheckSize(world);
  if (!IsDeviceType(type) || x < 7 || Devices.size() >= MaxDevices || y < 1 || x > w_ - 8 || y > h_ - 16)
    return false;
  // Only the block itself has to be empty; the copper cells beside it are not part of this test.
  for (int j = 0; j < BlockHeight; ++j)
    for (int i = -HalfWidth; i <= HalfWidth; ++i)
      if (world.CellAt(x + i, y + j) != Code(Element::Empty)) return false;
  // Two devices never share block cells, even where part of an old block was erased.
  for (const CircuitDevice& d : Devices)
    if (BlocksOverlap(d.x, d.y, x, y)) return false;
  Devices.push_back(CircuitDevice{type, x, y, false, false});
  world.Rect(x - HalfWidth, y, 2 * HalfWidth + 1, BlockHeight, type);
  const int copper = Code(Element::Copper);
  world.Set(x - 6, y + PinRow, copper, 0);
  world.Set(x - 5, y + PinRow, copper, 0);
  world.Set(x + 5, y + PinRow, copper, 0);
  world.Set(x + 6, y + PinRow, copper, 0);
  return true;
}

// The hit box is wider than the block: for a switch at (50, 20), px lies strictly between 41 and
// 59 and py runs from 17 to just under 36. Where boxes overlap, the earlier device in the list
// wins.
bool CircuitWorld::Toggle(float px, float py) {
  for (CircuitDevice& d : Devices) {
    if (d.type != Code(Element::Switch)) continue;
    if (std::fabs(px - static_cast<float>(d.x)) < 9.0f && py >= static_cast<float>(d.y - 3) &&
        py < static_cast<float>(d.y + 16)) {
      d.closed = !d.closed;
      return true;
    }
  }
  return false;
}

void CircuitWorld::ToggleFirst() {
  for (CircuitDevice& d : Devices) {
    if (d.type == Code(Element::Switch)) {
      d.closed = !d.closed;
      return;
    }
  }
}

void CircuitWorld::Erase(SandWorld& world, float px, float py, float radius) {
  // Walks backwards so that erasing entry k does not shift the entries still to be looked at.
  for (std::size_t k = Devices.size(); k-- > 0;) {
    const CircuitDevice d = Devices[k];
    // Clamping gives the block's nearest point, so a point inside is at distance 0. For a block at
    // (50, 20) and the point (57, 26), nearX is 54 and the distance 3.
    const float nearX = std::clamp(px, static_cast<float>(d.x - HalfWidth), static_cast<float>(d.x + HalfWidth));
    const float nearY = std::clamp(py, static_cast<float>(d.y), static_cast<float>(d.y + BlockHeight - 1));
    const float dx = px - nearX;
    const float dy = py - nearY;
    if (!(std::sqrt(dx * dx + dy * dy) <= radius)) continue;
    // Only cells still holding the device's code are emptied; whatever replaced part of the block
    // stays, and so do the pins.
    for (int j = 0; j < BlockHeight; ++j)
      for (int i = -HalfWidth; i <= HalfWidth; ++i)
        if (world.CellAt(d.x + i, d.y + j) == d.type) world.Set(d.x + i, d.y + j, Code(Element::Empty), 0);
    Devices.erase(Devices.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

bool CircuitWorld::Conducts(const SandWorld& world, int i) { return SandWorld::Conductive(world.cells[static_cast<std::size_t>(i)]); }

// At width 100 a device at (50, 20) has its right pin at 56 + 24 * 100 = 2456 and its left at
// 2444.
std::int32_t CircuitWorld::Pin(const CircuitDevice& device, bool right) const {
  return (device.x + (right ? 6 : -6)) + (device.y + PinRow) * w_;
}

// A point already on the cell has its time replaced, not added to, even when the list is full. A
// new point beyond MaxCharges is dropped silently.
void CircuitWorld::Charge(int x, int y, float seconds) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  for (ChargePoint& p : Charges) {
    if (static_cast<int>(p.x) == x && static_cast<int>(p.y) == y) {
      p.seconds = seconds;
      return;
    }
  }
  if (Charges.size() >= MaxCharges) return;
  Charges.push_back(ChargePoint{static_cast<float>(x), static_cast<float>(y), seconds});
}

// The start cell is marked without a test, so callers check first that it conducts.
std::size_t CircuitWorld::Flood(const SandWorld& world, std::int32_t start) {
  std::fill(visited_.begin(), visited_.end(), 0);
  std::size_t head = 0;
  std::size_t tail = 0;
  visited_[static_cast<std::size_t>(start)] = 1;
  queue_[tail++] = start;
  auto reach = [&](std::int32_t n) {
    const auto u = static_cast<std::size_t>(n);
    if (visited_[u] || !SandWorld::Conductive(world.cells[u])) return;
    visited_[u] = 1;
    queue_[tail++] = n;
  };
  while (head < tail) {
    const std::int32_t c = queue_[head++];
    const int cx = c % w_;
    const int cy = c / w_;
    // The column tests stop a flood from wrapping round: at width 100, cell 199 ends row 1 and
    // cell 200 begins row 2.
    if (cx + 1 < w_) reach(c + 1);
    if (cx > 0) reach(c - 1);
    if (cy + 1 < h_) reach(c + w_);
    if (cy > 0) reach(c - w_);
    for (const CircuitDevice& d : Devices) {
      if (!Bridges(d)) continue;
      const std::int32_t left = Pin(d, false);
      const std::int32_t right = Pin(d, true);
      // The far pin goes through the same test as a neighbour, so a bridge whose other pin has
      // lost its conductor leads nowhere.
      if (c == left) reach(right);
      else if (c == right) reach(left);
    }
  }
  return tail;
}

void CircuitWorld::ChargeReached(SandWorld& world, std::size_t reached) {
  for (std::size_t k = 0; k < reached; ++k) {
    const std::int32_t c = queue_[k];
    if (!SandWorld::TakesCharge(world.cells[static_cast<std::size_t>(c)])) continue;  // current passes, life stays
    world.life[static_cast<std::size_t>(c)] = ChargeValue;
    world.Touch(c);
  }
}

void CircuitWorld::Step(SandWorld& world) {
  CheckSize(world);
  // Breakage: a device whose centre lost its code goes up in smoke.
  for (std::size_t k = Devices.size(); k-- > 0;) {
    const CircuitDevice d = Devices[k];
    // Only this middle cell decides; a block damaged elsewhere keeps working.
    if (world.CellAt(d.x, d.y + ProbeRow) == d.type) continue;
    for (int j = 0; j < BlockHeight; ++j)
      for (int i = -HalfWidth; i <= HalfWidth; ++i)
        if (world.CellAt(d.x + i, d.y + j) == d.type) world.Set(d.x + i, d.y + j, Code(Element::Smoke), 50);
    Devices.erase(Devices.begin() + static_cast<std::ptrdiff_t>(k));
  }

  PoweredLamps = 0;
  // The passes below only ever set lit, so it has to be cleared first.
  for (CircuitDevice& d : Devices) d.lit = false;

  for (CircuitDevice& battery : Devices) {
    if (battery.type != Code(Element::Battery)) continue;
    const std::int32_t right = Pin(battery, true);
    const std::int32_t left = Pin(battery, false);
    if (!Conducts(world, right) || !Conducts(world, left)) continue;
    const std::size_t reached = Flood(world, right);
    if (!visited_[static_cast<std::size_t>(left)]) continue;
    battery.lit = true;
    ChargeReached(world, reached);
    for (CircuitDevice& lamp : Devices)
      if (lamp.type == Code(Element::Lamp) && visited_[static_cast<std::size_t>(Pin(lamp, false))] &&
          visited_[static_cast<std::size_t>(Pin(lamp, true))])
        lamp.lit = true;
  }

  // Runs before the count so that lamps lit by charge points are included.
  StepCharges(world);

  for (const CircuitDevice& d : Devices)
    if (d.type == Code(Element::Lamp) && d.lit) ++PoweredLamps;
}

void CircuitWorld::StepCharges(SandWorld& world) {
  CheckSize(world);
  for (std::size_t k = Charges.size(); k-- > 0;) {
    // Time is taken off before feeding: a point given 0.25 s feeds two steps and is removed on the
    // third. It runs down even while its cell does not conduct.
    const float left = Charges[k].seconds - StepSeconds;
    if (!(left > 0.0f)) {
      Charges.erase(Charges.begin() + static_cast<std::ptrdiff_t>(k));
      continue;
    }
    Charges[k].seconds = left;
    const int sx = static_cast<int>(Charges[k].x);
    const int sy = static_cast<int>(Charges[k].y);
    const std::int32_t start = sx + sy * w_;
    if (!Conducts(world, start)) continue;
    const std::size_t reached = Flood(world, start);
    ChargeReached(world, reached);
    // One reached pin is enough here, whereas a battery's flood must reach both.
    for (CircuitDevice& lamp : Devices)
      if (lamp.type == Code(Element::Lamp) && (visited_[static_cast<std::size_t>(Pin(lamp, false))] ||
                                               visited_[static_cast<std::size_t>(Pin(lamp, true))]))
        lamp.lit = true;
  }
}

// Everything is checked and gathered in a local list first, so a throw leaves the layer untouched.
// Charge points are not part of the saved array and are dropped, and the lamp count comes from the
// saved lit flags until the next step.
void CircuitWorld::Restore(const std::vector<CircuitDevice>* array) {
  std::vector<CircuitDevice> devices;
  std::int32_t powered = 0;
  if (array != nullptr) {
    if (array->size() > MaxDevices) throw InvalidDataError("Too many devices");
    for (const CircuitDevice& d : *array) {
      if (!IsDeviceType(d.type) || !InPlaceBounds(d.x, d.y, w_, h_)) throw InvalidDataError("Invalid circuit component");
      for (const CircuitDevice& other : devices)
        if (BlocksOverlap(other.x, other.y, d.x, d.y)) throw InvalidDataError("Overlapping circuit components");
      devices.push_back(d);
      if (d.type == Code(Element::Lamp) && d.lit) ++powered;
    }
  }
  Devices = std::move(devices);
  Charges.clear();
  PoweredLamps = powered;
}

void CircuitWorld::Clear() {
  Devices.clear();
  Charges.clear();
  PoweredLamps = 0;
}

}  // namespace Kestrum2D
