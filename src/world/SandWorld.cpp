/*
 * Sets up worlds and holds the direct edits of the grid, the event counters and the discovery log.
 * Set resets a cell's corrosion, temperature and life together with its code and wakes the chunks
 * around it. Rect and Paint clip their area and call Set per cell, while Clear and ResetScratch
 * write the arrays themselves and wake afterwards. Tally, MarkReaction and Discover look at lane_
 * first: on a pool thread they note the event in that thread's lane, otherwise they change the
 * world directly.
 */
#include "world/SandWorld.h"

#include <algorithm>
#include <stdexcept>

#include "progress/keys/DiscoveryRules.h"
#include "world/AddedMaterials.h"
#include "world/CountUp.h"
#include "world/ContactRules.h"
#include "world/MaterialClasses.h"
#include "world/MaterialCodes.h"

namespace Kestrum2D {

void SandWorld::LoadTables() {
  TablePointers t;
  t.kind = SandTables::Kind().data();
  t.flags = SandTables::Flags().data();
  t.mayReact = SandContactTables::MayReactTable().data();
  t.conductive = SandContactTables::ConductiveTable().data();
  // T() tests only kind to see whether loading has happened, so the four pointers are gathered
  // first and stored together.
  tables_ = t;
}

void SandWorld::Configure(int width, int height) {
  // Both values are tested before either is written, so a refused size leaves the old setting in
  // place. The largest grid has 2048 * 2048 = 4194304 cells, which fits the 32-bit cell index.
  if (width < 160 || width > 2048 || height < 120 || height > 2048) throw std::out_of_range("World size");
  W = width;
  H = height;
}

SandWorld::SandWorld() : w_(W), h_(H), n_(W * H) {
  // Loads the shared tables if no one has yet; Loaded() returns them without a test and relies on
  // this call.
  T();
  const auto n = static_cast<std::size_t>(n_);
  bodyOwners.assign(n, 0);
  bodyMask.assign(n, 0);
  cells.assign(n, 0);
  corrosion.assign(n, 0);
  temperature.assign(n, 0);
  life.assign(n, 0);
  moved.assign(n, 0);
  visited.assign(n, 0);
  queue.assign(n, 0);
}

bool SandWorld::FixedRule(int code) { return MaterialClasses::FixedRule(code); }
bool SandWorld::PowderRule(int code) { return MaterialClasses::PowderRule(code); }
bool SandWorld::LiquidRule(int code) { return MaterialClasses::LiquidRule(code); }
bool SandWorld::AddedLiquidRule(int code) { return MaterialClasses::AddedLiquidRule(code); }
bool SandWorld::AddedGasRule(int code) { return MaterialClasses::AddedGasRule(code); }
bool SandWorld::ConductiveRule(int code) { return ContactRules::ConductiveRule(code); }

std::string SandWorld::KindName(Element kind) {
  // Indexed by code, 0 to 32, so the order must match the numeric order of Element.
  static constexpr const char* kCore[] = {
      "Empty", "Sand", "Water", "Stone", "Wood", "Fire", "Lava", "Oil", "Copper", "Steam", "Gas",
      "LiquidSample", "Mineral", "Ash", "Ice", "Snow", "Soil", "Seed", "Plant", "Acid", "Gunpowder",
      "Smoke", "Spark", "Salt", "Glass", "Fuse", "Coal", "Battery", "Lamp", "Switch", "Explosive",
      "Firework", "Ember"};
  const int code = Code(kind);
  if (code >= 0 && code < static_cast<int>(std::size(kCore))) return kCore[code];
  if (const AddedMaterial* added = AddedMaterials::ByCode(code)) return added->Name;
  return std::to_string(code);
}

// Body ownership, the body mask and the moved mark of the cell are left as they are.
void SandWorld::Set(int x, int y, int e, int age) {
  if (!Inside(x, y)) return;
  const int i = Id(x, y);
  cells[i] = static_cast<std::uint16_t>(e);
  corrosion[i] = 0;
  temperature[i] = DefaultTemperature(e);
  // Life holds 16 bits, so an age has to stay within 65535.
  life[i] = age > 0 ? static_cast<std::uint16_t>(age) : DefaultLife(e);
  Wake(x, y);
}

void SandWorld::Rect(int x, int y, int w, int h, int e) {
  // Cells outside the grid are ignored by Set, so only the part inside is visited.
  const long long y1 = std::min<long long>(static_cast<long long>(y) + h, h_);
  // Summed in 64 bits, so that a huge width cannot overflow before it is clamped to the grid.
  const long long x1 = std::min<long long>(static_cast<long long>(x) + w, w_);
  for (long long j = std::max(y, 0); j < y1; ++j)
    for (long long i = std::max(x, 0); i < x1; ++i) Set(static_cast<int>(i), static_cast<int>(j), e, 0);
}

// A negative radius paints nothing, and radius 0 covers the centre cell alone.
void SandWorld::Paint(int cx, int cy, int r, int e) {
  if (r < 0) return;
  const long long rr = static_cast<long long>(r) * r;
  const long long y0 = std::max<long long>(static_cast<long long>(cy) - r, 0);
  const long long y1 = std::min<long long>(static_cast<long long>(cy) + r, h_ - 1);
  const long long x0 = std::max<long long>(static_cast<long long>(cx) - r, 0);
  const long long x1 = std::min<long long>(static_cast<long long>(cx) + r, w_ - 1);
  for (long long y = y0; y <= y1; ++y) {
    for (long long x = x0; x <= x1; ++x) {
      // Compares squared distances and so needs no root. With r = 2 the limit is 4: the offset (1,
      // 1) gives 2 and is painted, (2, 1) gives 5 and is skipped.
      if ((y - cy) * (y - cy) + (x - cx) * (x - cx) > rr) continue;
      const int xi = static_cast<int>(x);
      const int yi = static_cast<int>(y);
      if (e == 0) {
        Set(xi, yi, 0, 0);
      } else if (Get(xi, yi) == 0) {
        Set(xi, yi, e, 0);
      }
    }
  }
}

int SandWorld::Count(int e) const {
  return static_cast<int>(std::count(cells.begin(), cells.end(), static_cast<std::uint16_t>(e)));
}

// Discovered and the pair flags are not reset in this body, so a pair found before is not logged
// again after a clear.
void SandWorld::Clear() {
  ClearLayers();
  const auto n = static_cast<std::ptrdiff_t>(n_);
  std::fill_n(cells.begin(), n, 0);
  std::fill_n(corrosion.begin(), n, 0);
  std::fill_n(bodyMask.begin(), n, 0);
  std::fill_n(bodyOwners.begin(), n, 0);
  std::fill_n(life.begin(), n, 0);
  std::fill_n(moved.begin(), n, 0);
  std::fill_n(temperature.begin(), n, 0);
  hasBodyGeometry = false;
  Grown = 0;
  Corroded = 0;
  Cooled = 0;
  Burned = 0;
  Explosions = 0;
  Tick = 0;
  // With Tick back at 0, a mark of 0 would read as a reaction on this very tick.
  ReactionTick = -100;
  ReactionType = 0;
  // The same start as in a new world, so the random sequence repeats. It must not be 0, because
  // xorshift never leaves 0.
  seed = 73283;
  WakeAll();
}

void SandWorld::Tally(WaveLane::Counter counter) {
  if (lane_ == nullptr) {
    CountUp(this->*TalliedCounters[counter]);
    return;
  }
  ++lane_->counts[counter];
}

void SandWorld::MarkReaction(int type, int x, int y) {
  if (lane_ != nullptr) {
    WaveLane& l = *lane_;
    // A lane may step a lower row after a higher one: it keeps the mark the serial pass makes last.
    if (l.marked && l.Marked() > l.At()) return;
    // A mark at an equal position is overwritten, so the later of two in the same place wins, as
    // it does off the pool.
    l.marked = true;
    l.markRow = l.row;
    l.markPart = l.part;
    l.markType = type;
    l.markX = x;
    l.markY = y;
    return;
  }
  ReactionTick = Tick;
  ReactionType = type;
  ReactionX = x;
  ReactionY = y;
}

// Looks at the cell and its eight neighbours. Without body geometry the owner cannot be tested,
// and every cell counts as touching.
bool SandWorld::TouchesBody(int x, int y, int owner) const {
  if (!hasBodyGeometry) return true;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (Inside(x + dx, y + dy) && bodyOwners[Id(x + dx, y + dy)] == owner) return true;
  return false;
}

void SandWorld::Discover(int a, int b, int result, bool authored) {
  const int count = MaterialCodes::Count;
  if (a == 0 || b == 0 || a == b) return;
  if (a < 0 || b < 0 || a >= count || b >= count) return;
  if (!DiscoveryRules::Collectable(result)) return;
  if (!DiscoveryRules::InBook(static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b), authored)) return;
  // On the pool the pairs not known yet wait in the thread's lane, to be noted in row order.
  if (lane_ != nullptr) {
    // The flags are only read on the pool, so a lane can queue the same pair more than once.
    if (!PairDiscovered(a, b)) lane_->finds.push_back({lane_->row, lane_->part, a, b, result, authored});
    return;
  }
  // Allocated at the first find; until then PairDiscovered takes the empty table to mean that
  // nothing is known.
  if (discoveredPair_.empty()) discoveredPair_.assign(static_cast<std::size_t>(count) * count, 0);
  const int lo = std::min(a, b);
  const int hi = std::max(a, b);
  // The smaller code picks the row and the larger the column, so (7, 2) and (2, 7) share the flag
  // at 7 + 2 * count. The result is no part of the index: only the first one found for a pair is
  // logged.
  std::uint8_t& flag = discoveredPair_[static_cast<std::size_t>(hi) + static_cast<std::size_t>(count) * lo];
  if (flag) return;
  flag = 1;
  Discovered.push_back(DiscoveryRules::Pack(
      DiscoveryRules::Key(static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b)), result));
}

bool SandWorld::PairDiscovered(int a, int b) const {
  const int count = MaterialCodes::Count;
  if (discoveredPair_.empty() || a < 0 || b < 0 || a >= count || b >= count) return false;
  const int lo = std::min(a, b);
  const int hi = std::max(a, b);
  return discoveredPair_[static_cast<std::size_t>(hi) + static_cast<std::size_t>(count) * lo] != 0;
}

// Empties a square, not a disc, clipped to the grid.
void SandWorld::ResetScratch(int cx, int cy, int radius) {
  for (int y = std::max(0, cy - radius); y <= std::min(h_ - 1, cy + radius); ++y) {
    for (int x = std::max(0, cx - radius); x <= std::min(w_ - 1, cx + radius); ++x) {
      const int i = Id(x, y);
      cells[i] = 0;
      corrosion[i] = 0;
      // Emptied cells start at 20 here, whereas Clear leaves them at 0.
      temperature[i] = 20;
      life[i] = 0;
    }
  }
  ClearLayerParticles();
  // Drops the finds not drained yet, but their pair flags stay set, so those pairs are not logged
  // a second time.
  Discovered.clear();
  WakeRegion(cx - radius, cy - radius, cx + radius, cy + radius);
}

}  // namespace Kestrum2D
