#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace Kestrum2D {

// A body as the toy loops hear it.
struct ToyBody {
  int species = 0;
  float x = 0;
  float age = 0;
  int waterHeld = 0;
  float cooldown = 0;
};

// What the sounds read of the life world once a frame: its impact queue, its toys and its
// roar and stomp counters.
class LifeSounds {
 public:
  using ImpactReceiver = std::function<void(std::string_view kind, float strength, float x)>;

  virtual ~LifeSounds() = default;
  // Hands every queued impact, oldest first, to `receive` and empties the queue.
  virtual void DrainImpactEvents(const ImpactReceiver& receive) = 0;
  // The bodies that may sound a toy loop (any body may be listed; others are ignored).
  virtual void Toys(std::vector<ToyBody>& out) const = 0;
  virtual int Roars() const = 0;
  virtual int Stomps() const = 0;
};

}  // namespace Kestrum2D
