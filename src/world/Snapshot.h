#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "world/Blast.h"
#include "world/CircuitDevice.h"
#include "world/CircuitWorld.h"
#include "world/PyroParticle.h"

namespace Kestrum2D {

// The grid's part of a saved world record, in the record's field order. The app's saved world
// adds the bodies, life counters, playback, brush, gallery page and playground around it.
struct Snapshot {
  static constexpr std::int32_t Current = 3;

  std::int32_t version = Current;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t tick = 0;
  std::int32_t scene = 0;
  std::int32_t cooled = 0;
  std::int32_t burned = 0;
  std::int32_t progress = 0;
  std::int32_t explosions = 0;
  std::int32_t grown = 0;
  std::int32_t corroded = 0;
  std::uint32_t seed = 0;
  bool power = false;
  std::vector<std::uint16_t> cells;
  std::optional<std::vector<std::uint8_t>> corrosion;  // may be absent in a stored record
  std::vector<std::uint16_t> life;
  std::optional<std::vector<std::int16_t>> temperature;  // may be absent in a stored record
  std::optional<std::vector<CircuitDevice>> devices;  // absent: no devices
  std::optional<std::vector<PyroParticle>> fireworks;  // absent: no particles
  std::int32_t launched = 0;
  std::int32_t bursts = 0;
  // What is in flight or waiting when the world is saved; older records have none of it.
  std::optional<std::vector<BlastDebris>> debris;
  std::optional<std::vector<CircuitWorld::ChargePoint>> charges;
  std::optional<std::vector<PendingBlast>> pendingBlasts;
};

}  // namespace Kestrum2D
