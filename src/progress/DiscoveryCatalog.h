#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Routine.h"

namespace Kestrum2D {

class SandWorld;

// Builds the catalogue of every collectable pair by making each pair of materials meet in a
// private scratch grid, in slices of a time budget. It shares nothing with the live world.
class DiscoveryCatalog {
 public:
  static constexpr int Tries = 8;  // contact resolutions per pair at most
  static constexpr int QuietRadius = 4;
  static constexpr int BlastRadius = 28;

  // A scratch grid of the current process size; results go into `into`, which must outlive it.
  explicit DiscoveryCatalog(std::map<std::int32_t, std::int32_t>& into);
  ~DiscoveryCatalog();
  DiscoveryCatalog(const DiscoveryCatalog&) = delete;
  DiscoveryCatalog& operator=(const DiscoveryCatalog&) = delete;

  // Visits pairs until more than budgetSeconds have passed (tested after each pair, so one pair
  // may overrun it); true once every pair lo < hi of codes 1..Last was visited.
  bool Slice(double budgetSeconds);
  bool Done() const;
  int PairsVisited() const { return visited_; }
  static int PairCount();

  // A routine that builds into `into` one slice a frame and then calls done.
  static Engine::Routine Enumerate(std::map<std::int32_t, std::int32_t>& into, double budgetSeconds,
                                   std::function<void()> done);

 private:
  void Visit(int lo, int hi);

  std::map<std::int32_t, std::int32_t>& into_;
  std::unique_ptr<SandWorld> grid_;
  int cx_ = 0, cy_ = 0;
  int lo_ = 1, hi_ = 2;
  int visited_ = 0;
};

}  // namespace Kestrum2D
