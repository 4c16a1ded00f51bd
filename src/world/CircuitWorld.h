#pragma once
#include <cstdint>
#include <vector>

#include "world/CircuitDevice.h"

namespace Kestrum2D {

class SandWorld;

// The circuit layer of one world: batteries, lamps and switches placed in the grid, wired by any
// conducting cells. Every fourth tick it floods the conductors from each battery, lights the
// lamps on closed loops and charges every wire cell that carries current.
class CircuitWorld {
 public:
  static constexpr std::size_t MaxDevices = 48;
  static constexpr std::size_t MaxCharges = 8;
  static constexpr std::uint16_t ChargeValue = 24;
  static constexpr float StepSeconds = 0.1f;  // one circuit step every fourth 0.025 s tick

  // A timed charge point: current fed into the cell (x, y) for the seconds left.
  struct ChargePoint {
    float x = 0;
    float y = 0;
    float seconds = 0;
  };

  // Sized for the process-wide grid size at this moment.
  CircuitWorld();
  CircuitWorld(std::int32_t width, std::int32_t height);

  std::vector<CircuitDevice> Devices;
  std::int32_t PoweredLamps = 0;
  std::vector<ChargePoint> Charges;

  std::int32_t Width() const { return w_; }
  std::int32_t Height() const { return h_; }

  // Places a device anchored at (x, y); false, with nothing changed, when refused.
  bool Place(SandWorld& world, int type, int x, int y);
  // Flips the first switch whose hit box holds the point; true when one flipped.
  bool Toggle(float px, float py);
  void ToggleFirst();
  // Removes every device whose block lies within radius of the point, emptying its block.
  void Erase(SandWorld& world, float px, float py, float radius);
  static bool Conducts(const SandWorld& world, int i);
  std::int32_t Pin(const CircuitDevice& device, bool right) const;
  // Adds or refreshes a charge point on a cell of the grid.
  void Charge(int x, int y, float seconds);
  void Step(SandWorld& world);
  void StepCharges(SandWorld& world);

  std::vector<CircuitDevice> Snapshot() const { return Devices; }
  // Replaces the devices from a saved array (nullptr: absent). Raises InvalidDataError on a bad
  // array and then leaves this layer as it was.
  void Restore(const std::vector<CircuitDevice>* array);
  // Empties devices and charge points.
  void Clear();

 private:
  // The layer indexes the world's cells with its own size; a mismatch is a programming error.
  void CheckSize(const SandWorld& world) const;
  // Marks every conductor reachable from cell start, crossing lamps and closed switches from
  // pin to pin; the reached cells are queue_[0 .. the result).
  std::size_t Flood(const SandWorld& world, std::int32_t start);
  void ChargeReached(SandWorld& world, std::size_t reached);

  std::int32_t w_ = 0;
  std::int32_t h_ = 0;
  std::vector<std::int32_t> queue_;
  std::vector<std::uint8_t> visited_;
};

}  // namespace Kestrum2D
