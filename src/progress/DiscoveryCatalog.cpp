/*
 * Finds the result of each material pair by placing the two side by side in the middle of a
 * scratch grid and resolving their contact. Slice walks on from the pair where the last call
 * stopped, and Enumerate runs one slice a frame until none is left.
 */
#include "progress/DiscoveryCatalog.h"

#include <chrono>

#include "progress/keys/DiscoveryRules.h"
#include "world/AddedMaterials.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {
constexpr int Last = AddedMaterials::Last;
}

DiscoveryCatalog::DiscoveryCatalog(std::map<std::int32_t, std::int32_t>& into)
    : into_(into), grid_(std::make_unique<SandWorld>()) {
  cx_ = grid_->Width() / 2;
  cy_ = grid_->Height() / 2;
}

DiscoveryCatalog::~DiscoveryCatalog() = default;

int DiscoveryCatalog::PairCount() { return Last * (Last - 1) / 2; }

bool DiscoveryCatalog::Done() const { return lo_ >= Last; }

void DiscoveryCatalog::Visit(int lo, int hi) {
  SandWorld& g = *grid_;
  const int explosions = g.Explosions;
  // The log must be empty on entry, otherwise the pair gets no try at all.
  for (int attempt = 0; attempt < Tries && g.Discovered.empty(); ++attempt) {
    // The cells are filled again only when one has become empty; otherwise the next try works on
    // what the last one left.
    if (attempt == 0 || g.CellAt(cx_, cy_) == 0 || g.CellAt(cx_ + 1, cy_) == 0) {
      g.Set(cx_, cy_, lo, 0);
      g.Set(cx_ + 1, cy_, hi, 0);
    }
    g.ResolveContact(cx_, cy_, cx_ + 1, cy_);
  }
  // The cells may hold products of an earlier try, so other pairs than (lo, hi) can arrive.
  for (std::int64_t packed : g.Discovered)
    into_[DiscoveryRules::PackedKey(packed)] = DiscoveryRules::PackedResult(packed);
  // An explosion, debris or a blast can reach further out, so a wider area is reset.
  const bool quiet = g.Explosions == explosions && g.Debris.empty() && g.Blasts.empty();
  g.ResetScratch(cx_, cy_, quiet ? QuietRadius : BlastRadius);
}

bool DiscoveryCatalog::Slice(double budgetSeconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  while (!Done()) {
    Visit(lo_, hi_);
    ++visited_;
    // With Last at 4 the order is 1-2, 1-3, 1-4, 2-3, 2-4, 3-4, and lo_ reaching 4 ends it.
    if (++hi_ > Last) {
      ++lo_;
      hi_ = lo_ + 1;
    }
    if (std::chrono::duration<double>(Clock::now() - start).count() > budgetSeconds) break;
  }
  return Done();
}

Engine::Routine DiscoveryCatalog::Enumerate(std::map<std::int32_t, std::int32_t>& into, double budgetSeconds,
                                            std::function<void()> done) {
  // Lives in the coroutine frame, so the position and the grid last across frames.
  DiscoveryCatalog catalog(into);
  while (!catalog.Slice(budgetSeconds)) co_await Engine::NextFrame();
  if (done) done();
}

}  // namespace Kestrum2D
