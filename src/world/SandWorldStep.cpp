#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "world/CellWave.h"
#include "world/MatterDensity.h"
#include "world/CountUp.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

using E = Element;

bool WaterLike(E k) { return k == E::Water || k == E::SaltWater; }
bool FireLike(E k) { return k == E::Fire || k == E::Lava; }

// What fire and lava heat up when they touch it.
bool Flammable(E k) {
  switch (k) {
    case E::Wood: case E::Oil: case E::Plant: case E::Fuse: case E::Coal: case E::Wax:
    case E::Plastic: case E::Paper: case E::Fabric: case E::Alcohol: case E::Methane:
      return true;
    default:
      return false;
  }
}

// Materials that charge heats to at least 320 °C.
bool ChargeIgnitable(int code) {
  switch (static_cast<E>(code)) {
    case E::Gunpowder: case E::Fuse: case E::Explosive: case E::Firework: case E::RocketFuel:
    case E::TNT: case E::DetonatorCord: case E::ANFO: case E::Dynamite:
      return true;
    default:
      return false;
  }
}

bool MoltenSulfurBand(int t) { return t >= 160 && t <= 229; }

// Liquids that spread only one cell beyond the first.
bool Viscous(E k, int t) {
  switch (k) {
    case E::Honey: case E::Slime: case E::MeltedWax: case E::Tar: case E::Napalm: case E::MoltenMetal:
    case E::MoltenGlass: case E::Glycerin: case E::FireRetardantGel: case E::MoltenSalt: case E::Mud:
    case E::Lava:
      return true;
    case E::MoltenSulfur:
      return MoltenSulfurBand(t);
    default:
      return false;
  }
}

// Slow materials move only on some ticks.
bool RestsThisTick(E k, int tick, int t) {
  switch (k) {
    case E::Honey: case E::Slime: case E::Tar: case E::MoltenMetal: case E::Napalm: case E::Resin:
    case E::MoltenGlass: case E::ThermiteGel: case E::Lava:
      return tick % 3 != 0;
    case E::Mud: case E::MeltedWax: case E::Mercury: case E::CrudeOil:
      return tick % 2 != 0;
    case E::MoltenSulfur:
      return MoltenSulfurBand(t) && tick % 5 != 0;
    default:
      return false;
  }
}

}  // namespace

std::uint32_t SandWorld::CellSeed(int i) const {
  std::uint32_t h = (static_cast<std::uint32_t>(i) * 0x9E3779B1u) ^ cellSeedBase_;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h == 0 ? 0x6D2B79F5u : h;
}

bool SandWorld::Near(int x, int y, int target, int radius) const {
  const bool outsideMatches = target == Code(E::Stone);
  for (int yy = y - radius; yy <= y + radius; ++yy) {
    if (yy < 0 || yy >= h_) {
      if (outsideMatches) return true;
      continue;
    }
    for (int xx = x - radius; xx <= x + radius; ++xx) {
      if (xx < 0 || xx >= w_) {
        if (outsideMatches) return true;
        continue;
      }
      if (cells[xx + yy * w_] == target) return true;
    }
  }
  return false;
}

bool SandWorld::Sinks(int a, int b) {
  const float da = MatterDensity::Of(a);
  const float db = MatterDensity::Of(b);
  if (da <= db) return false;
  const float ratio = da / db - 1.0f;
  if (ratio >= 0.15f) return true;
  const std::uint32_t r = Random();
  return ratio * 660.0f > static_cast<float>(r % 100u);
}

bool SandWorld::CanEnter(E a, int ca, int x, int y, bool down) const {
  return Inside(x, y) && MayEnter(a, ca, cells[Id(x, y)], down);
}

bool SandWorld::MayEnter(E a, int ca, int cb, bool down) {
  const E b = Kind(cb);
  const bool p = Powder(a) || Liquid(a);
  if (b == E::Empty || b == E::Gas) return true;
  if (p && down && ca != cb && Liquid(b) && MatterDensity::Of(ca) > MatterDensity::Of(cb)) return true;
  if ((a == E::Water || a == E::LiquidSample || a == E::SaltWater) &&
      (b == E::Foam || b == E::Bubble || b == E::Methane || b == E::Steam))
    return true;
  if (a == E::Oil && b == E::Steam) return true;
  if (!down && AddedGas(a)) {
    if (Liquid(b)) return true;
    if (!p) return false;
  } else if (!p) {
    return false;
  }
  return b == E::Steam || b == E::Smoke || (AddedGas(b) && b != E::Bubble && b != E::Plasma);
}

void SandWorld::FillRestRow(int a) {
  const E ka = Kind(a);
  std::uint8_t* const row = restPairs_ + a * StableCodes;
  for (int b = 0; b < StableCodes; ++b) {
    // The kinds whose own rules look at their four neighbours: water meets fire and lava, fire
    // and lava meet water and heat what burns, sand meets water.
    bool quiet = b != 0 && ContactInert(a, b);
    if (WaterLike(ka)) quiet = quiet && !FireLike(Kind(b));
    if (FireLike(ka)) quiet = quiet && !WaterLike(Kind(b)) && !Flammable(Kind(b));
    if (ka == E::Sand) quiet = quiet && b != Code(E::Water) && b != Code(E::SaltWater);
    const bool blocks = b != 0 && !MayEnter(ka, a, b, true);
    row[b] = static_cast<std::uint8_t>((quiet ? RestQuiet : 0) | (blocks ? RestBlocksFall : 0));
  }
  restRowFilled_[a].store(true, std::memory_order_release);
}

// The step of a plain liquid or powder cell whose neighbours it can do nothing with, and that
// has no charge to spend, when it comes to little: it falls into the empty cell below, or it
// cannot fall, slide or (liquids) run sideways and rests. True when that step was taken. The
// draws it skips come from the cell's own seed, which the next cell replaces.
template <Element Known>
[[gnu::always_inline]] inline bool SandWorld::ShortStep(int x, int y, int i, int code, unsigned slot, int shortMode) {
  constexpr bool liquid =
      Known == E::Water || Known == E::SaltWater || Known == E::Oil || Known == E::Acid || Known == E::Lava;
  if (shortMode != ShortInside && (shortMode == ShortNone || static_cast<unsigned>(x - 1) >= static_cast<unsigned>(w_ - 2)))
    return false;
  // CellSlots, which gave the slot, has filled the rows of every plain code.
  if (static_cast<unsigned>(code) >= static_cast<unsigned>(StableCodes)) return false;
  const std::uint8_t* const row = restPairs_ + code * StableCodes;
  const auto pair = [row](int n) __attribute__((always_inline)) -> unsigned {
    return static_cast<unsigned>(n) < static_cast<unsigned>(StableCodes) ? row[n] : 0u;
  };
  const auto quietOrEmpty = [&pair](int n) __attribute__((always_inline)) {
    return n == 0 || (pair(n) & RestQuiet) != 0;
  };
  // Each neighbour is read where it is tested: nothing writes before the step is taken.
  const std::uint16_t* const c = cells.data() + i;
  const int wd = w_;
  const auto charged = [&]() __attribute__((always_inline)) { return (slot & SlotConductive) != 0 && life[i] != 0; };
  // Lava moves on every third tick only; on the others it rests, even over an empty cell.
  if (Known == E::Lava && RestsThisTick(Known, Tick, 0))
    return quietOrEmpty(c[-wd]) && quietOrEmpty(c[-1]) && quietOrEmpty(c[1]) && quietOrEmpty(c[wd]) && !charged();
  const int d = c[-wd];
  if (d == 0) {
    if (bodyMask[i - wd] || !quietOrEmpty(c[-1]) || !quietOrEmpty(c[1]) || !quietOrEmpty(c[wd]) || charged())
      return false;
    Fall(i, x, y);
    return true;
  }
  constexpr unsigned below = RestQuiet | RestBlocksFall;
  if ((pair(d) & below) != below) return false;
  if ((pair(c[-wd - 1]) & pair(c[-wd + 1]) & RestBlocksFall) == 0) return false;
  // A liquid runs into an empty cell beside it; beside a powder an empty cell does nothing.
  const bool sides =
      liquid ? (pair(c[-1]) & pair(c[1]) & RestQuiet) != 0 : quietOrEmpty(c[-1]) && quietOrEmpty(c[1]);
  return sides && quietOrEmpty(c[wd]) && !charged();
}

// The step of a smoke or steam cell that cannot rise or drift: every cell it could enter (the
// three above, the two beside) holds something other than empty cells or gas, it has no contacts
// and no charge, and it outlives this tick. It only ages. True when that step was taken. As in
// ShortStep, the draw it skips comes from the cell's own seed.
template <Element Known>
[[gnu::always_inline]] inline bool SandWorld::ShortRiseStep(int x, int i, unsigned slot, int shortMode) {
  static_assert(Known == E::Smoke || Known == E::Steam);
  if (shortMode != ShortInside && (shortMode == ShortNone || static_cast<unsigned>(x - 1) >= static_cast<unsigned>(w_ - 2)))
    return false;
  const TablePointers& tp = Loaded();
  if ((slot & (SlotMayReact | SlotConductive)) != 0) return false;
  const int age = life[i];
  if (age <= 1) return false;
  const std::uint16_t* const c = cells.data() + i;
  const int wd = w_;
  const auto open = [&tp](int n) __attribute__((always_inline)) {
    const E k = tp.kind[static_cast<std::uint16_t>(n)];
    return k == E::Empty || k == E::Gas;
  };
  if (open(c[wd]) || open(c[wd - 1]) || open(c[wd + 1]) || open(c[-1]) || open(c[1])) return false;
  life[i] = static_cast<std::uint16_t>(age - 1);
  return true;
}

// The entry test of a move, inlined into every rule; the swap itself is shared. a is the kind of
// the moving cell i, which the rules know already.
template <bool RuleMove>
[[gnu::always_inline]] inline bool SandWorld::MoveFrom(const TablePointers& tp, int i, int iy, int x, int y, E a) {
  if (!Inside(x, y)) return false;
  const int t = x + y * w_;
  if (bodyMask[t]) return false;
  const int ca = cells[i];
  const int cb = cells[t];
  const E b = tp.kind[cb];
  bool allowed = b == E::Empty || b == E::Gas;
  if (!allowed) {
    // No code but gas ever enters its own kind (SameCodeNeverEnters in the tests holds it).
    if (ca == cb) return false;
    const std::uint8_t fb = tp.flags[static_cast<std::uint16_t>(b)];
    // Only liquids, added gases, steam and smoke can ever be entered besides empty cells and gas.
    if ((fb & (SandTables::LiquidBit | SandTables::AddedGasBit)) == 0 && b != E::Steam && b != E::Smoke) return false;
    const std::uint8_t fa = tp.flags[static_cast<std::uint16_t>(a)];
    const bool down = iy > y;
    const bool p = (fa & (SandTables::PowderBit | SandTables::LiquidBit)) != 0;
    const bool liquidB = (fb & SandTables::LiquidBit) != 0;
    // The same code never sinks into itself (equal densities, no draw).
    allowed = (down && p && liquidB && ca != cb && Sinks(ca, cb)) ||
              ((a == E::Water || a == E::LiquidSample || a == E::SaltWater) &&
               (b == E::Foam || b == E::Bubble || b == E::Methane || b == E::Steam)) ||
              (a == E::Oil && b == E::Steam) || (!down && (fa & SandTables::AddedGasBit) && liquidB) ||
              (p && (b == E::Steam || b == E::Smoke ||
                     ((fb & SandTables::AddedGasBit) && b != E::Bubble && b != E::Plasma)));
  }
  if (!allowed) return false;
  SwapCells<RuleMove>(i, iy, t, x, y);
  return true;
}

bool SandWorld::Move(int i, int x, int y) { return MoveFrom<false>(Loaded(), i, i / w_, x, y, Kind(cells[i])); }

// The swap of code, temperature, corrosion and life of cells i and t, both stamped as moved.
[[gnu::always_inline]] inline void SandWorld::SwapArrays(int i, int t) {
  std::uint16_t* const code = cells.data();
  std::int16_t* const heat = temperature.data();
  std::uint8_t* const eaten = corrosion.data();
  std::uint16_t* const lives = life.data();
  std::int32_t* const stamp = moved.data();
  const std::int32_t tick = Tick;
  std::swap(code[i], code[t]);
  std::swap(heat[i], heat[t]);
  std::swap(eaten[i], eaten[t]);
  std::swap(lives[i], lives[t]);
  stamp[i] = tick;
  stamp[t] = tick;
}

// Swaps code, temperature, corrosion and life of the moving cell i (row iy) and the target t at
// (x, y), stamps both as moved on this tick and wakes around both.
// Left to the compiler: inlined into the rules, a call from the short steps' falls.
template <bool RuleMove>
inline void SandWorld::SwapCells(int i, int iy, int t, int x, int y) {
  SwapArrays(i, t);
  if constexpr (RuleMove) {
    WakeMove(i - iy * w_, iy, x, y);
  } else {
    WakePair(i - iy * w_, iy, x, y);
  }
}

// SwapCells and WakeMove for a cell at (x, y) off the grid's edges that falls into the cell
// below. Its blocks then reach past no chunk at the grid's edge but the row below y - 1.
[[gnu::always_inline]] inline void SandWorld::Fall(int i, int x, int y) {
  SwapArrays(i, i - w_);
  const int x0 = (x - 1) >> ChunkShift, x1 = (x + 1) >> ChunkShift;
  const int y0 = std::max(0, (y - 2) >> ChunkShift), y1 = (y + 1) >> ChunkShift;
  if (awake_.empty() || lane_ != nullptr) [[unlikely]] {
    WakeMoveBlock(x, y, x, y - 1, x0, x1, y0, y1);
    return;
  }
  const ChunkMarks m = Marks();
  const int c = x0 + y0 * chunkW_;
  m.MarkPlain(c);
  if (((x1 - x0) | (y1 - y0)) == 0) [[likely]] return;
  // The two blocks share their column, so the box is the whole wake: up to 2 x 2 chunks.
  const int right = x1 - x0, up = (y1 - y0) * chunkW_;
  m.MarkPlain(c + right);
  m.MarkPlain(c + up);
  m.MarkPlain(c + up + right);
}

void SandWorld::WakePair(int ax, int ay, int bx, int by) {
  const bool near = (ay == by && static_cast<unsigned>(bx - ax + 8) <= 16u) ||
                    (static_cast<unsigned>(bx - ax + 1) <= 2u && static_cast<unsigned>(by - ay + 1) <= 2u);
  if (awake_.empty() || !near || !Inside(ax, ay) || !Inside(bx, by)) {
    Wake(ax, ay);
    Wake(bx, by);
    return;
  }
  WakeMove(ax, ay, bx, by);
}

void SandWorld::WakeMoveBlock(int ax, int ay, int bx, int by, int x0, int x1, int y0, int y1) {
  if (awake_.empty()) {
    Wake(ax, ay);
    Wake(bx, by);
    return;
  }
  // For cells that near, the blocks' spans along an axis are equal, one holds the other, or they
  // meet; only a diagonal step across a chunk corner can put a chunk in the box that neither
  // block reaches (one block is wider along x, the other along y).
  if (x0 != x1 && y0 != y1 && ax != bx && ay != by) {
    const int lastX = chunkW_ - 1, lastY = chunkH_ - 1;
    const auto wide = [](int v, int last) { return std::min(last, (v + 1) >> ChunkShift) != std::max(0, (v - 1) >> ChunkShift); };
    const int wx = static_cast<int>(wide(ax, lastX)) - static_cast<int>(wide(bx, lastX));
    const int wy = static_cast<int>(wide(ay, lastY)) - static_cast<int>(wide(by, lastY));
    if (wx * wy < 0) {
      Wake(ax, ay);
      Wake(bx, by);
      return;
    }
  }
  const ChunkMarks m = Marks();
  const int cw = chunkW_;
  const int c = x0 + y0 * cw, right = x1 - x0, up = (y1 - y0) * cw;
  // Four fixed marks, repeats harmless.
  const int k[4] = {c, c + right, c + up, c + up + right};
  if (lane_ == nullptr) [[likely]] {
    for (const int j : k) m.MarkPlain(j);
    return;
  }
  for (const int j : k) m.Mark(j);
}

bool SandWorld::MoveCell(int x, int y, int nx, int ny) {
  if (!Inside(x, y) || !Inside(nx, ny)) return false;
  const int s = Id(x, y);
  const int t = Id(nx, ny);
  if (cells[s] == 0 || cells[t] != 0 || bodyMask[s] || bodyMask[t]) return false;
  cells[t] = cells[s];
  life[t] = life[s];
  temperature[t] = temperature[s];
  corrosion[t] = corrosion[s];
  cells[s] = 0;
  life[s] = 0;
  temperature[s] = 20;
  corrosion[s] = 0;
  Wake(x, y);
  Wake(nx, ny);
  return true;
}

void SandWorld::CheckArrays() const {
  const auto n = static_cast<std::size_t>(n_);
  if (cells.size() != n || life.size() != n || temperature.size() != n || corrosion.size() != n ||
      moved.size() != n || bodyMask.size() != n || bodyOwners.size() != n)
    throw std::logic_error("Cell arrays do not match the world size");
}

void SandWorld::Step() {
  CheckArrays();
  EnsureChunks();
  Tick = NextTick(Tick);
  blastWork_ = 0;
  DetectExternalWrites();
  RunPendingBlasts();
  AgeVisualBlasts();
  StepDebris();
  if (Tick % 4 == 0) {
    StepCircuits();
    ThermalStep();
  }
  StepFireworks();
  cellSeedBase_ = Random();
  Random();
  const std::uint32_t s = seed;
  CellPass();
  seed = s;
  SettleChunks();
}

void SandWorld::CellPass() {
  const auto start = std::chrono::steady_clock::now();
  const auto ms = [&start] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
  if (waveRest_ > 0) {
    --waveRest_;
  } else if (WaveFits() && WavePass()) {
    const double took = ms();
    CellPassMs += took;
    if (took > WaveStallMs) waveRest_ = WaveRestTicks;
    return;
  }
  for (int y = 0; y < h_;) {
    // A chunk row whose chunks all sleep when the pass comes to it has nothing to step: cells
    // only wake chunks they are in or next to, none of its cells steps, and the pass only sets
    // marks, so one look at its first row serves all its rows.
    const int end = std::min(h_, ((y >> ChunkShift) + 1) << ChunkShift);
    if (!VerifySleep && std::memchr(&awake_[(y >> ChunkShift) * chunkW_], 1, static_cast<std::size_t>(chunkW_)) == nullptr) {
      y = end;
      continue;
    }
    for (; y < end; ++y) PassRow(y);
  }
  CellPassMs += ms();
}

void SandWorld::PassRow(int y) {
  const std::uint8_t* const awake = &awake_[(y >> ChunkShift) * chunkW_];
  const bool even = (Tick & 1) == 0;
  if (VerifySleep) {
    for (int j = 0; j < chunkW_; ++j) PassChunk(y, j);
    return;
  }
  // A chunk is looked at when the sweep comes to it: the chunks before may have woken it.
  for (int j = 0; j < chunkW_; ++j)
    if (awake[even ? j : chunkW_ - 1 - j] != 0) PassCells(y, j);
}

void SandWorld::PassChunk(int y, int j) {
  const int c = (Tick & 1) == 0 ? j : chunkW_ - 1 - j;
  if (awake_[(y >> ChunkShift) * chunkW_ + c] != 0) {
    PassCells(y, j);
  } else if (VerifySleep) {
    const int x0 = c << ChunkShift;
    const int x1 = std::min(w_, x0 + ChunkSize);
    if ((Tick & 1) == 0) {
      for (int x = x0; x < x1; ++x) VerifySleepingCell(x, y);
    } else {
      for (int x = x1 - 1; x >= x0; --x) VerifySleepingCell(x, y);
    }
  }
}

const std::uint8_t* SandWorld::CellSlots(bool amongOwn) {
  static const std::vector<std::uint8_t> tables = [] {
    std::vector<std::uint8_t> t(2 * SandTables::Size, 0);
    const TablePointers& tp = T();
    // The slot of each kind's step.
    const auto slotOf = [](E k) -> std::uint8_t {
      switch (k) {
        case E::Empty: return SlotNone;
        case E::Stone: return SlotStone;
        case E::Wood: return SlotWood;
        case E::Sand: return SlotSand;
        case E::WetSand: return SlotWetSand;
        case E::Water: return SlotWater;
        case E::SaltWater: return SlotSaltWater;
        case E::Oil: return SlotOil;
        case E::Acid: return SlotAcid;
        case E::Soil: return SlotSoil;
        case E::Fire: return SlotFire;
        case E::Lava: return SlotLava;
        case E::Smoke: return SlotSmoke;
        case E::Steam: return SlotSteam;
        case E::Gas: return SlotGas;
        default: return SlotAny;
      }
    };
    for (int code = 0; code < SandTables::Size; ++code) {
      const std::uint8_t slot = static_cast<std::uint8_t>(slotOf(tp.kind[code]) | (tp.conductive[code] ? SlotConductive : 0) |
                                                          (tp.mayReact[code] ? SlotMayReact : 0));
      t[static_cast<std::size_t>(code)] = slot;
      t[static_cast<std::size_t>(SandTables::Size + code)] = slot;
      switch (slot & SlotMask) {
        case SlotSand: case SlotWetSand: case SlotWater: case SlotSaltWater: case SlotOil: case SlotAcid: case SlotSoil:
        case SlotLava:
          break;
        default:
          continue;
      }
      // Its own code on every side is quiet and blocks its fall, so ShortStep rests it, unless
      // it holds a charge.
      constexpr unsigned below = RestQuiet | RestBlocksFall;
      if (code == 0 || code >= StableCodes || (RestRow(code)[code] & below) != below) continue;
      t[static_cast<std::size_t>(SandTables::Size + code)] |=
          static_cast<std::uint8_t>(tp.conductive[code] ? SlotRestsUncharged : SlotRestsAmongOwn);
    }
    return t;
  }();
  return tables.data() + (amongOwn ? SandTables::Size : 0);
}

void SandWorld::PassCells(int y, int j) {
  const bool even = (Tick & 1) == 0;
  const int c = even ? j : chunkW_ - 1 - j;
  const int x0 = c << ChunkShift;
  const int x1 = std::min(w_, x0 + ChunkSize);
  // Empty cells and cells already moved on this tick do nothing in StepCell; skip the call.
  const int o = y * w_;
  const std::uint16_t* line = cells.data() + o;
  const std::int32_t* stamps = moved.data() + o;
  const std::int32_t tick = Tick;
  const bool shortRow = ShortRow(y);
  // The next chunk along the sweep is read from memory while this one steps: the cells of a
  // busy chunk come in short runs between asleep ones, too short for the hardware to follow.
  const int nx = even ? x1 : x0 - ChunkSize;
  if (nx >= 0 && nx < w_) {
    __builtin_prefetch(line + nx);
    __builtin_prefetch(stamps + nx);
    __builtin_prefetch(temperature.data() + o + nx);
    __builtin_prefetch(life.data() + o + nx);
    if (y + 1 < h_) __builtin_prefetch(line + w_ + nx);
  }
  // A cell that ShortStep would leave resting among its own code is passed over before the
  // dispatch; that step writes nothing, so passing over it is the same step. Edge chunks and
  // rows off the short rows read all zeros.
  const bool inside = shortRow && x0 > 0 && x1 < w_;
  const int shortMode = inside ? ShortInside : shortRow ? ShortRowOnly : ShortNone;
  const std::uint8_t* const slots = CellSlots(inside);
  const std::uint16_t* const lives = life.data() + o;
  const int wd = w_;
  const auto step = [&](int x) __attribute__((always_inline)) {
    const int code = line[x];
    if (code == 0 || stamps[x] == tick) return;
    const unsigned slot = slots[code];
    if ((slot & SlotRests) != 0 && AmongOwn(line + x, wd, code) &&
        ((slot & SlotRestsUncharged) == 0 || lives[x] == 0))
      return;
    StepSlot(x, y, o + x, code, slot, shortMode);
  };
  if (even) {
    for (int x = x0; x < x1; ++x) step(x);
  } else {
    for (int x = x1 - 1; x >= x0; --x) step(x);
  }
}

// Powders and liquids: fall, slide down a diagonal, and (liquids) run sideways.
[[gnu::always_inline]] inline void SandWorld::Liquids(const TablePointers& tp, int x, int y, int i, E e, int f) {
  const int t = temperature[i];
  if (RestsThisTick(e, Tick, t)) return;
  if (MoveFrom(tp, i, y, x, y - 1, e)) return;
  if (e == E::WetSand && !Saturated(x, y) && Random() % 200u != 0) return;
  const int m = x + f;
  if (MoveFrom(tp, i, y, m, y - 1, e) || MoveFrom(tp, i, y, x - f, y - 1, e)) return;
  if (Powder(e) || e == E::ThermiteGel) return;
  const int reach = (Viscous(e, t) ? 1 : 7) + 1;
  int last = -1;
  int accepted = 0;
  for (int cx = m; cx >= 0 && cx < w_; cx += f) {
    if (cells[cx + y * w_] != 0) break;
    last = cx;
    ++accepted;
    if (y > 0 && cells[cx + (y - 1) * w_] == 0) break;
    if (accepted == reach) break;
  }
  if (last >= 0) MoveFrom(tp, i, y, last, y, e);
}

// The rules by kind and the motion of a cell that is not fixed.
[[gnu::always_inline]] inline void SandWorld::StepRules(const TablePointers& tp, int x, int y, int i, E k) {
  auto K = [&tp](int c) { return tp.kind[static_cast<std::uint16_t>(c)]; };
  auto Fl = [&tp](E kind) { return tp.flags[static_cast<std::uint16_t>(kind)]; };
  auto Conducts = [&tp](int c) { return tp.conductive[static_cast<std::uint16_t>(c)]; };
  int code = cells[i];
  // +1 or -1 from one draw, without a branch on it.
  const int f = static_cast<int>((Random() & 1u) << 1) - 1;
  const int m = x + f;
  E e = k;

  if (k == E::Sand) {
    const int nx[4] = {x + 1, x - 1, x, x};
    const int ny[4] = {y, y, y + 1, y - 1};
    for (int d = 0; d < 4; ++d) {
      if (!Inside(nx[d], ny[d])) continue;
      const auto n = static_cast<E>(cells[Id(nx[d], ny[d])]);
      if (n == E::SaltWater || n == E::Water) {
        ResolveContact(nx[d], ny[d], x, y);
        e = K(cells[i]);
        break;
      }
    }
    if (e == E::Empty) return;
  } else if (k == E::Seed) {
    if (Tick % 8 == 0) {
      const int below = Get(x, y - 1);
      if ((Fl(K(below)) & SandTables::PowderBit) || below == Code(E::Mud)) {
        const bool fed = Near(x, y, E::Fertilizer, 3) || Near(x, y, E::Compost, 3);
        if (fed || Near(x, y, E::Water, 4) || Near(x, y, E::SaltWater, 4) || Near(x, y, E::Mud, 4)) {
          Set(x, y, E::Plant, fed ? 100 : 55);
          Tally(WaveLane::Grown);
          return;
        }
      }
    }
  } else if (k == E::Plant) {
    const int budget = life[i];
    if (budget < 3 || Grown > 1799 || Tick % 18 != 0) return;
    if (Random() % 4u != 0) return;
    if (!Inside(m, y + 1) || cells[Id(m, y + 1)] != 0) return;
    Set(m, y + 1, E::Plant, budget - 2);
    if (budget >= 9 && Random() % 3u == 0 && Inside(x - f, y + 1) && cells[Id(x - f, y + 1)] == 0) {
      Set(x - f, y + 1, E::Plant, budget / 3);
      Tally(WaveLane::Grown);
    }
    life[i] = 0;
    Tally(WaveLane::Grown);
    return;
  } else if (k == E::Salt) {
    if (Near(x, y, E::Water, 1)) {
      Set(x, y, E::SaltWater, 0);
      return;
    }
  } else if (k == E::Algae) {
    const int budget = life[i];
    if (budget > 2 && Tick % 15 == 0 && Grown <= 1799 && (Near(x, y, E::Water, 2) || Near(x, y, E::SaltWater, 2))) {
      const std::uint32_t r = Random();
      const int ty = y + static_cast<int>(r % 3u) - 1;
      if (Inside(m, ty) && cells[Id(m, ty)] == 0) {
        Set(m, ty, E::Algae, std::max(budget, 11) - 3);
        life[i] = static_cast<std::uint16_t>(std::max(budget, 4) - 2);
        Tally(WaveLane::Grown);
      }
    }
  }
  if (e == E::DryIce) {
    if (Random() % 400u == 0) {
      Set(x, y, E::Gas, 85);
      temperature[i] = -60;
      return;
    }
  }

  code = cells[i];

  if (Fl(e) & SandTables::AddedGasBit) {
    if (e == E::Plasma) {
      temperature[i] = 1500;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (!Inside(x + dx, y + dy)) continue;
          const int n = Id(x + dx, y + dy);
          if (temperature[n] < 700) temperature[n] = 700;
          if (life[n] != 24 && Conducts(cells[n]) && !LifetimeKind(cells[n])) {
            life[n] = 24;
            Wake(x + dx, y + dy);
          }
        }
      }
    }
    if (life[i] == 0 || --life[i] == 0) {
      Set(x, y, e == E::Foam ? E::Water : E::Empty, 0);
      return;
    }
    if (e == E::Bubble && Near(x, y, E::Stone, 1)) {
      Set(x, y, E::Empty, 0);
      return;
    }
    if (e == E::SulfurDioxide && temperature[i] > 20)
      temperature[i] = static_cast<std::int16_t>(temperature[i] < 25 ? 20 : temperature[i] - 4);
    const int hy = MatterDensity::HeavyGas(code, temperature[i]) ? y - 1 : y + 1;
    if (!MoveFrom(tp, i, y, x, hy, e) && !MoveFrom(tp, i, y, m, hy, e)) MoveFrom(tp, i, y, m, y, e);
    return;
  }

  switch (e) {
    case E::Water: case E::SaltWater: case E::Fire: case E::Lava: {
      // Water off the grid's edges with no fire or lava beside it meets nothing and draws nothing
      // (a short step: with ShortSteps off the loop looks at each neighbour).
      if (WaterLike(e) && ShortSteps && static_cast<unsigned>(x - 1) < static_cast<unsigned>(w_ - 2) &&
          static_cast<unsigned>(y - 1) < static_cast<unsigned>(h_ - 2)) {
        const std::uint16_t* const c = cells.data() + i;
        if (!FireLike(K(c[1])) && !FireLike(K(c[-1])) && !FireLike(K(c[w_])) && !FireLike(K(c[-w_]))) break;
      }
      const int nx[4] = {x + 1, x - 1, x, x};
      const int ny[4] = {y, y, y + 1, y - 1};
      for (int d = 0; d < 4; ++d) {
        if (!Inside(nx[d], ny[d])) continue;
        const int n = Id(nx[d], ny[d]);
        const int ncode = cells[n];
        const E nk = K(ncode);
        if ((WaterLike(e) && FireLike(nk)) || (FireLike(e) && WaterLike(nk))) {
          const bool lava = e == E::Lava || nk == E::Lava;
          Discover(Code(e), ncode, lava ? 5 : 2, true);
          Set(x, y, e == E::Lava ? E::Obsidian : E::Steam, 0);
          Set(nx[d], ny[d], nk == E::Lava ? E::Obsidian : E::Steam, 0);
          moved[i] = Tick;
          moved[n] = Tick;
          MarkReaction(1, x, y);
          if (lava) Tally(WaveLane::Cooled);
          return;
        }
        if (FireLike(e) && Flammable(nk) && Random() % 5u == 0)
          temperature[n] = static_cast<std::int16_t>(std::min(1200, temperature[n] + (e == E::Fire ? 34 : 95)));
      }
      if (e == E::Fire) {
        if (life[i] != 0) --life[i];
        if (life[i] == 0) {
          if (Random() % 3u == 0) {
            Set(x, y, E::Smoke, 100);
          } else {
            Set(x, y, E::Empty, 0);
          }
          return;
        }
        if (Random() % 5u == 0 && y + 1 < h_ && cells[i + w_] == 0) {
          Set(x, y + 1, E::Smoke, 75);
          moved[i + w_] = Tick;
        }
        if (life[i] <= 69 && Random() % 3u == 0) MoveFrom(tp, i, y, m, y + 1, e);
        return;
      }
      break;
    }
    case E::Steam:
      if (life[i] == 0 || --life[i] == 0) {
        const std::uint32_t r = Random() % 5u;
        if (r == 3 || r == 4) {
          Set(x, y, E::Empty, 0);
        } else {
          Set(x, y, E::Water, 0);
          temperature[i] = 60;
        }
        return;
      }
      if (!MoveFrom(tp, i, y, x, y + 1, e) && !MoveFrom(tp, i, y, m, y + 1, e)) MoveFrom(tp, i, y, m, y, e);
      return;
    case E::Gas: {
      if (life[i] != 0 && --life[i] == 0) {
        Set(x, y, E::Empty, 0);
        return;
      }
      const int hy = MatterDensity::HeavyGas(code, temperature[i]) ? y - 1 : y + 1;
      if (!MoveFrom(tp, i, y, m, hy, e) && !MoveFrom(tp, i, y, x, hy, e)) MoveFrom(tp, i, y, m, y, e);
      return;
    }
    case E::Spark: case E::Ember: case E::Smoke: {
      if (e != E::Smoke) {
        bool quench = false;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            if (!Inside(x + dx, y + dy)) continue;
            const int n = Id(x + dx, y + dy);
            const E nk = K(cells[n]);
            if (nk == E::Water || nk == E::Steam || nk == E::Ice || nk == E::Snow || nk == E::SaltWater) {
              if (nk != E::Steam) quench = true;
              continue;
            }
            if (temperature[n] < 350) temperature[n] = 350;
            if (life[n] != 24 && Conducts(cells[n]) && !LifetimeKind(cells[n])) {
              life[n] = 24;
              Wake(x + dx, y + dy);
            }
          }
        }
        if (quench) {
          Set(x, y, E::Empty, 0);
          return;
        }
      }
      if (life[i] == 0 || --life[i] == 0) {
        Set(x, y, E::Empty, 0);
        return;
      }
      if (e == E::Ember) {
        if (!MoveFrom(tp, i, y, x, y - 1, e)) MoveFrom(tp, i, y, m, y - 1, e);
      } else if (e == E::Spark) {
        if (!MoveFrom(tp, i, y, x, y + 1, e)) MoveFrom(tp, i, y, m, y + 1, e);
      } else {
        if (!MoveFrom(tp, i, y, x, y + 1, e) && !MoveFrom(tp, i, y, m, y + 1, e)) MoveFrom(tp, i, y, m, y, e);
      }
      return;
    }
    default:
      break;
  }

  Liquids(tp, x, y, i, e, f);
}

void SandWorld::StepCell(int x, int y) {
  const int i = x + y * w_;
  const int code = cells[i];
  const unsigned slot = CellSlots(false)[static_cast<std::uint16_t>(code)];
  if ((slot & SlotMask) == SlotNone || moved[i] == Tick) return;
  StepSlot(x, y, i, code, slot, ShortRow(y) ? ShortRowOnly : ShortNone);
}

// A liquid or powder cell: the short step when it serves, else the rules.
template <Element Known>
[[gnu::always_inline]] inline void SandWorld::StepPlain(int x, int y, int i, int code, unsigned slot, int shortMode) {
  if (!ShortStep<Known>(x, y, i, code, slot, shortMode)) StepKind<Known>(x, y, i, code);
}

// A smoke or steam cell: the short step when it serves, else the rules.
template <Element Known>
[[gnu::always_inline]] inline void SandWorld::StepRise(int x, int y, int i, int code, unsigned slot, int shortMode) {
  if (!ShortRiseStep<Known>(x, i, slot, shortMode)) StepKind<Known>(x, y, i, code);
}

// A cell whose kind has the given slot (not SlotNone) that has not moved on this tick.
[[gnu::always_inline]] inline void SandWorld::StepSlot(int x, int y, int i, int code, unsigned slot, int shortMode) {
  // The common kinds each get their own copy of the rules with the kind known, so that every
  // test on the kind folds away and each kind's branches are predicted on their own. Plain
  // liquids and powders that only fall or rest, and smoke and steam that cannot rise, take a
  // short step before the call.
  switch (slot & SlotMask) {
    case SlotStone: return StepKind<E::Stone>(x, y, i, code);
    case SlotWood: return StepKind<E::Wood>(x, y, i, code);
    case SlotSand: return StepPlain<E::Sand>(x, y, i, code, slot, shortMode);
    case SlotWetSand: return StepPlain<E::WetSand>(x, y, i, code, slot, shortMode);
    case SlotWater: return StepPlain<E::Water>(x, y, i, code, slot, shortMode);
    case SlotSaltWater: return StepPlain<E::SaltWater>(x, y, i, code, slot, shortMode);
    case SlotOil: return StepPlain<E::Oil>(x, y, i, code, slot, shortMode);
    case SlotAcid: return StepPlain<E::Acid>(x, y, i, code, slot, shortMode);
    case SlotSoil: return StepPlain<E::Soil>(x, y, i, code, slot, shortMode);
    case SlotFire: return StepKind<E::Fire>(x, y, i, code);
    case SlotLava: return StepPlain<E::Lava>(x, y, i, code, slot, shortMode);
    case SlotSmoke: return StepRise<E::Smoke>(x, y, i, code, slot, shortMode);
    case SlotSteam: return StepRise<E::Steam>(x, y, i, code, slot, shortMode);
    case SlotGas: return StepKind<E::Gas>(x, y, i, code);
    case SlotAny: return StepKind<E::Empty>(x, y, i, code);
    default: return;
  }
}

// One cell whose kind is Known (Empty: any kind, read from the code).
template <Element Known>
void SandWorld::StepKind(int x, int y, int i, int code) {
  // Local copies of the table pointers: byte stores into the grid cannot make the compiler
  // reload them.
  const TablePointers tp = Loaded();
  auto K = [&tp](int c) { return tp.kind[static_cast<std::uint16_t>(c)]; };
  auto Reacts = [&tp](int c) { return tp.mayReact[static_cast<std::uint16_t>(c)]; };
  E k = Known == E::Empty ? K(code) : Known;
  // The cell's generator is seeded before its first draw: the contacts, or else the rules.
  const bool reacts = Reacts(code);

  // Contacts: right and up always, left and down only when that neighbour cannot react itself
  // (otherwise its own step samples the pair). An empty neighbour is not tested apart: the few
  // codes not inert with it meet a contact that does nothing.
  if (reacts) {
    SeedSlot() = CellSeed(i);
    // The cell's code changes only in a contact: a is read again after each.
    int a = code;
    const auto meet = [&](int bx, int by) __attribute__((always_inline)) {
      ResolveContact(x, y, bx, by);
      a = cells[i];
    };
    if (x + 1 < w_) {
      const int n = cells[i + 1];
      if (!ContactInert(a, n)) meet(x + 1, y);
    }
    if (y + 1 < h_) {
      const int n = cells[i + w_];
      if (!ContactInert(a, n)) meet(x, y + 1);
    }
    if (x > 0) {
      const int n = cells[i - 1];
      if (!Reacts(n) && !ContactInert(a, n)) meet(x - 1, y);
    }
    if (y > 0) {
      const int n = cells[i - w_];
      if (!Reacts(n) && !ContactInert(a, n)) meet(x, y - 1);
    }
    code = cells[i];
    k = K(code);
    if (k == E::Empty || moved[i] == Tick) return;
    // A contact turned the cell into another kind: the general rules take it on.
    if (Known != E::Empty && k != Known) return StepTail<E::Empty>(tp, x, y, i, code, k, reacts);
  }
  StepTail<Known>(tp, x, y, i, code, k, reacts);
}

// The rest of a cell's step after its contacts.
template <Element Known>
[[gnu::always_inline]] inline void SandWorld::StepTail(const TablePointers& tp, int x, int y, int i, int code, E kind,
                                                    bool reacts) {
  auto Fl = [&tp](E k) { return tp.flags[static_cast<std::uint16_t>(k)]; };
  auto Conducts = [&tp](int c) { return tp.conductive[static_cast<std::uint16_t>(c)]; };
  const E k = Known == E::Empty ? kind : Known;

  if ((k == E::Explosive || k == E::Firework) && Near(x, y, E::Water, 1)) temperature[i] = 20;

  // Charge spreads to conductors that hold less, and heats what it can set off.
  if (Conducts(code) && life[i] != 0) {
    const int charge = --life[i];
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx;
        const int ny = y + dy;
        if (!Inside(nx, ny)) continue;
        const int n = Id(nx, ny);
        if (Conducts(cells[n]) && life[n] + 2 < charge && !LifetimeKind(cells[n])) {
          life[n] = static_cast<std::uint16_t>(charge - 1);
          temperature[n] = static_cast<std::int16_t>(std::min<int>(temperature[n], 992) + 8);
          Wake(nx, ny);
        }
        if (ChargeIgnitable(cells[n]) && temperature[n] < 320) temperature[n] = 320;
      }
    }
  }

  if ((k == E::Paper || k == E::Fabric || k == E::Rubber) && life[i] != 0 && Tick % 3 == 0) --life[i];

  if (Fl(k) & SandTables::FixedBit) return;
  if (!reacts) SeedSlot() = CellSeed(i);
  StepRules(tp, x, y, i, k);
}

}  // namespace Kestrum2D
