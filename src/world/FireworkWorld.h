#pragma once
#include <cstdint>
#include <vector>

#include "world/PyroParticle.h"

namespace Kestrum2D {

class SandWorld;

// The firework layer of one world: rockets and their sparks as free particles over the grid.
// Rockets climb on a fuse, trail smoke and burst into rings of sparks; sparks fall and heat,
// charge or set alight what they hit; water douses both.
class FireworkWorld {
 public:
  static constexpr std::size_t LaunchLimit = 700;  // launches stop above this many particles
  static constexpr std::size_t MaxParticles = 768;
  static constexpr int SparksPerBurst = 48;
  static constexpr float TickSeconds = 0.025f;

  // Sized for the process-wide grid size at this moment (the size bounds restored positions).
  FireworkWorld();
  FireworkWorld(std::int32_t width, std::int32_t height);

  std::vector<PyroParticle> Particles;
  std::int32_t Launched = 0;
  std::int32_t Burst = 0;

  // Launches a rocket from the cell (x, y) and empties that cell.
  void Launch(SandWorld& world, int x, int y);
  // Advances every particle by one tick.
  void Step(SandWorld& world);

  std::vector<PyroParticle> Snapshot() const { return Particles; }
  // Replaces the particles from a saved array (nullptr: absent); the counters are left alone.
  // Raises InvalidDataError on a bad array and then leaves this layer as it was.
  void Restore(const std::vector<PyroParticle>* array);
  // Empties the particles and zeroes both counters.
  void Clear();

 private:
  // Walks p's path to (nx, ny); false when something on it ended the particle.
  bool Walk(SandWorld& world, PyroParticle& p, float nx, float ny) const;

  std::int32_t w_ = 0;
  std::int32_t h_ = 0;
  std::vector<PyroParticle> sparks_;  // scratch: sparks made during one step
  std::vector<std::uint8_t> alive_;   // scratch: which particles survive the step
};

}  // namespace Kestrum2D
