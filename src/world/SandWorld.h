#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "world/Blast.h"
#include "world/CircuitWorld.h"
#include "world/ContactResult.h"
#include "world/Element.h"
#include "world/FireworkWorld.h"
#include "world/MaterialCodes.h"
#include "world/SandContactTables.h"
#include "world/SandTables.h"
#include "world/Snapshot.h"
#include "world/WaveLane.h"

namespace Kestrum2D {

// The catalogue tables the grid's inner loops read, looked up once.
struct SandWorldTablePointers {
  const Element* kind = nullptr;
  const std::uint8_t* flags = nullptr;
  const bool* mayReact = nullptr;
  const bool* conductive = nullptr;
};

// The material grid of one world: W x H cells in flat arrays indexed x + y * W, row 0 at the
// bottom. Every cell holds a material code, a temperature, a corrosion count and a life value.
//
// The class is split by concern over several sources: SandWorld.cpp (cells, generator, discovery
// log), SandWorldChunks.cpp (chunk sleeping and change tracking), SandWorldStep.cpp (the tick and
// cell motion), SandWorldHeat.cpp (heat exchange and burning), SandWorldSave.cpp (records and the
// hash), SandWorldContacts.cpp (contact reactions) and SandWorldLayers.cpp (blasts, debris,
// circuits and fireworks).
//
// The grid size is one process-wide setting (W, H) read when a world is built; a world keeps the
// size it was built with, so a later Configure never makes an existing world index out of range.
class SandWorld {
 public:
  // Process-wide size for worlds built from now on.
  static inline std::int32_t W = 320;
  static inline std::int32_t H = 300;
  static std::int32_t N() { return W * H; }
  // Sets W and H; width 160..2048 and height 120..2048, else std::out_of_range("World size").
  static void Configure(int width, int height);

  // Diagnostics of the sleeping logic. With DisableSleep no chunk falls asleep and every chunk
  // joins every heat pass; with VerifySleep sleeping cells are stepped anyway and any change is
  // recorded as a violation.
  static inline bool VerifySleep = false;
  static inline bool DisableSleep = false;
  // The shadows the compare of outside writes needs are taken with the settle's inertness checks,
  // for every awake chunk that may have a sleeping chunk around; tests turn it off to take them
  // after the settle, only where a chunk around sleeps.
  static inline bool ShadowsWithSettle = true;
  static inline std::int32_t SleepViolations = 0;
  static inline std::vector<std::string> SleepViolationLog;
  // With FullHeatScan every heat pass looks at every chunk, also those it found quiet before.
  static inline bool FullHeatScan = false;
  // With PlainHeatPass the heat pass and its scan take every cell of a chunk-wide run one by one
  // instead of first ruling out, for the whole run at once, the cells that cannot change.
  static inline bool PlainHeatPass = false;
  static constexpr std::size_t SleepViolationLogLimit = 40;
  // With ShortSteps off, liquids and powders that only fall or rest (also those among their own
  // code, which the pass otherwise passes over), and smoke and steam that cannot rise or drift,
  // go through their full rules as well, and water looks at each neighbour for fire (the results
  // are the same, only slower).
  static inline bool ShortSteps = true;

  static constexpr int ChunkShift = 4;
  static constexpr int ChunkSize = 16;
  static constexpr int StableMin = -500;
  static constexpr int StableSpan = 3001;
  static constexpr int WoodFlameBudget = 30;
  static constexpr int GalliumSample = 63;
  static constexpr int AluminiumSample = 45;

  SandWorld();
  SandWorld(const SandWorld&) = default;
  SandWorld& operator=(const SandWorld&) = default;

  // This world's own size (the W and H it was built with).
  std::int32_t Width() const { return w_; }
  std::int32_t Height() const { return h_; }
  std::int32_t CellCount() const { return n_; }

  // --- Layers: circuits, fireworks, blasts and debris -------------------------------------------
  static constexpr std::size_t MaxBlasts = 128;
  static constexpr std::size_t MaxVisualBlasts = 64;
  static constexpr std::size_t MaxDebris = 256;
  CircuitWorld Circuits;
  FireworkWorld Fireworks;
  std::vector<Kestrum2D::Blast> Blasts;        // waiting for the life world, which empties the list
  std::vector<Kestrum2D::Blast> VisualBlasts;  // being drawn; dropped when 20 ticks old
  std::vector<BlastDebris> Debris;             // shared with the life world's break debris

  // --- Cells -----------------------------------------------------------------------------------
  // Any writer may change these arrays directly; the grid finds such writes on its next tick.
  bool hasBodyGeometry = false;
  std::vector<std::int32_t> bodyOwners;
  std::vector<std::uint8_t> bodyMask;
  std::vector<std::uint16_t> cells;
  std::vector<std::uint8_t> corrosion;
  std::vector<std::int16_t> temperature;
  std::vector<std::uint16_t> life;
  std::vector<std::int32_t> moved;
  std::vector<std::int32_t> visited;
  std::vector<std::int32_t> queue;
  std::int32_t visit = 0;

  // --- Counters, reaction mark, generator --------------------------------------------------------
  std::int32_t Tick = 0;
  std::int32_t Cooled = 0;
  std::int32_t Burned = 0;
  std::int32_t Explosions = 0;
  std::int32_t Grown = 0;
  std::int32_t Corroded = 0;
  std::int32_t ReactionTick = -100;
  std::int32_t ReactionType = 0;
  std::int32_t ReactionX = 0;
  std::int32_t ReactionY = 0;
  std::uint32_t seed = 73283;

  // Newly discovered pairs, (result << 32) | key, drained by the discovery poll.
  std::vector<std::int64_t> Discovered;

  bool Inside(int x, int y) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(w_) && static_cast<unsigned>(y) < static_cast<unsigned>(h_);
  }
  int Id(int x, int y) const { return x + y * w_; }
  // Stone outside the grid, so edges behave as walls.
  std::uint16_t Get(int x, int y) const { return Inside(x, y) ? cells[Id(x, y)] : Code(Element::Stone); }
  // Empty outside the grid.
  std::uint16_t CellAt(int x, int y) const { return Inside(x, y) ? cells[Id(x, y)] : 0; }
  // New code with its default temperature, corrosion 0 and life = age (or the default life when
  // age <= 0); wakes the chunks around the cell. Outside cells are ignored.
  void Set(int x, int y, int e, int age = 0);
  void Set(int x, int y, Element e, int age = 0) { Set(x, y, Code(e), age); }
  void Rect(int x, int y, int w, int h, int e);
  void Rect(int x, int y, int w, int h, Element e) { Rect(x, y, w, h, Code(e)); }
  // Fills a disc, only into empty cells; Empty erases the whole disc.
  void Paint(int cx, int cy, int r, int e);
  void Paint(int cx, int cy, int r, Element e) { Paint(cx, cy, r, Code(e)); }
  int Count(int e) const;
  int Count(Element e) const { return Count(Code(e)); }
  void Clear();

  static std::int16_t DefaultTemperature(int code);
  static std::uint16_t DefaultLife(int code);

  // --- Classes (one table read each, the code cast to 16 bits) ---------------------------------
  static Element Kind(int code) { return T().kind[static_cast<std::uint16_t>(code)]; }
  static std::uint8_t Flags(int code) { return T().flags[static_cast<std::uint16_t>(code)]; }
  static bool Fixed(int code) { return (Flags(code) & SandTables::FixedBit) != 0; }
  static bool Powder(int code) { return (Flags(code) & SandTables::PowderBit) != 0; }
  static bool Liquid(int code) { return (Flags(code) & SandTables::LiquidBit) != 0; }
  static bool AddedGas(int code) { return (Flags(code) & SandTables::AddedGasBit) != 0; }
  static bool Fixed(Element e) { return Fixed(Code(e)); }
  static bool Powder(Element e) { return Powder(Code(e)); }
  static bool Liquid(Element e) { return Liquid(Code(e)); }
  static bool AddedGas(Element e) { return AddedGas(Code(e)); }
  static bool NeverInertKind(Element e) { return (Flags(Code(e)) & SandTables::NeverInertBit) != 0; }
  static bool FixedRule(int code);
  static bool PowderRule(int code);
  static bool LiquidRule(int code);
  static bool AddedLiquidRule(int code);
  static bool AddedGasRule(int code);
  static bool ConductiveRule(int code);
  // Contact tables: whether a code conducts charge, may react at all, and whether a pair of codes
  // can never change anything on contact.
  static bool Conductive(int code) { return T().conductive[static_cast<std::uint16_t>(code)]; }
  // Whether charge may be written into a cell of this code: a conductor whose life is not a
  // lifetime. Gases, flames, sparks and embers count their life down to nothing; charging them
  // would keep them alive for ever.
  static bool TakesCharge(int code) { return Conductive(code) && !LifetimeKind(code); }
  static bool LifetimeKind(int code) {
    const Element k = Kind(code);
    return AddedGas(code) || k == Element::Steam || k == Element::Smoke || k == Element::Spark ||
           k == Element::Ember || k == Element::Fire || k == Element::Gas;
  }
  static bool MayReact(int code) { return T().mayReact[static_cast<std::uint16_t>(code)]; }
  static bool ContactInert(int a, int b) {
    const auto ua = static_cast<unsigned>(static_cast<std::uint16_t>(a));
    const auto ub = static_cast<unsigned>(static_cast<std::uint16_t>(b));
    if (ua >= static_cast<unsigned>(StableCodes) || ub >= static_cast<unsigned>(StableCodes)) return false;
    // Filled on first use, also from the threads of a cell pass: the same byte either way.
    std::atomic_ref<std::uint8_t> known(inertPairs_[ua * StableCodes + ub]);
    std::uint8_t v = known.load(std::memory_order_relaxed);
    if (v == 0) {
      v = SandContactTables::Inert(a, b) ? 1 : 2;
      known.store(v, std::memory_order_relaxed);
    }
    return v == 1;
  }

  // --- Generator, reaction mark, bodies, discoveries -------------------------------------------
  // xorshift32 (13, 17, 5): the one source of randomness of the grid.
  std::uint32_t Random() {
    std::uint32_t& slot = SeedSlot();
    std::uint32_t s = slot;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    slot = s;
    return s;
  }
  // The generator's state: seed, or a thread's own one while the cell pass runs on the pool.
  std::uint32_t& SeedSlot() { return lane_ != nullptr ? lane_->seed : seed; }
  // One more on a counter (Cooled, Burned, Grown, Corroded or Explosions), stopping at its maximum.
  void Tally(WaveLane::Counter counter);
  // The counters Tally keeps, in the order of WaveLane::Counter.
  static constexpr std::int32_t SandWorld::*TalliedCounters[WaveLane::Counters] = {
      &SandWorld::Cooled, &SandWorld::Burned, &SandWorld::Grown, &SandWorld::Corroded, &SandWorld::Explosions};
  void MarkReaction(int type, int x, int y);
  bool TouchesBody(int x, int y, int owner) const;
  void Discover(int a, int b, int result, bool authored);
  bool PairDiscovered(int a, int b) const;
  void ResetScratch(int cx, int cy, int radius);

  // --- Chunk sleeping and change tracking ------------------------------------------------------
  void EnsureChunks();
  void Wake(int x, int y) {
    // Most cells lie inside one chunk together with their 3 x 3 block.
    const unsigned dx = static_cast<unsigned>(x & (ChunkSize - 1)) - 1u;
    const unsigned dy = static_cast<unsigned>(y & (ChunkSize - 1)) - 1u;
    if (dx < ChunkSize - 2u && dy < ChunkSize - 2u && !awake_.empty() && Inside(x, y)) {
      WakeChunk((x >> ChunkShift) + (y >> ChunkShift) * chunkW_);
      return;
    }
    WakeSlow(x, y);
  }
  void WakeRegion(int x0, int y0, int x1, int y1);
  void Touch(int i);
  void WakeAll();
  void ThermalTouch(int x, int y) {
    std::uint8_t* const therm = thermActive_.data();
    const int row = (y >> ChunkShift) * chunkW_;
    therm[row + (x >> ChunkShift)] = 1;
    if (x > 0) therm[row + ((x - 1) >> ChunkShift)] = 1;
  }
  void MarkAround(int c);
  std::int32_t ConsumeChanges();
  const std::vector<std::int32_t>& ChangeStamps() const { return changeStamp_; }
  std::int32_t AllChangedEpoch() const { return allChangedEpoch_; }
  std::int32_t ChangeEpoch() const { return changeEpoch_; }
  int ChunkColumns() const { return chunkW_; }
  int ChunkRows() const { return chunkH_; }
  int ChunkCount() const { return static_cast<int>(awake_.size()); }
  int SleepingChunks() const;
  int ThermalActiveChunks() const;
  bool ChunkAwake(int cx, int cy) const;
  bool ChunkThermalActive(int cx, int cy) const;
  bool CellInert(int x, int y, int i) const;
  bool ChunkInert(int c);
  static bool SameRun(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b,
                      std::size_t o, std::size_t len);

  // Large worlds split the sleeping-chunk compare, the settle and the heat scan into bands of chunk
  // rows. The runner calls body(i) once for each i in 0..n-1, in any order and on any threads, and
  // returns when all have run; each band writes only its own chunks' data, so the results never
  // depend on the runner. None set (the default) runs the bands in turn, as does work below
  // ParallelMinCells cells (in a world that large, below a LargeWorldShare-th of that).
  using BandRunner = std::function<void(int n, const std::function<void(int)>& body)>;
  static void SetBandRunner(BandRunner runner) { bandRunner_ = std::move(runner); }
  static inline std::int64_t ParallelMinCells = 1 << 18;
  // The cell pass of such a world runs its rows on the runner too, when the kinds in the grid
  // allow it (CellWave.cpp), with the serial pass's results. WavePasses counts those ticks.
  static inline std::int64_t WavePasses = 0;
  // Wall time of every cell pass so far, in milliseconds (for the benchmarks).
  static inline double CellPassMs = 0;
  // The same for the heat passes, and how many ran.
  static inline double HeatPassMs = 0;
  static inline std::int64_t HeatPasses = 0;
  // A pass on the pool slower than WaveStallMs (its threads lost their cores to other programs)
  // sends the next WaveRestTicks ticks to the one-thread pass; the results are the same either way.
  static inline double WaveStallMs = 12.0;
  static inline std::int32_t WaveRestTicks = 240;
  // Worlds from this many cells on outgrow the caches: their sleeping rows are checked chunk by
  // chunk, uniform chunks against their value, which spares reading those chunks' shadows.
  static inline std::int64_t ChunkByChunkMinCells = 1 << 20;

  // --- The tick and cell motion -----------------------------------------------------------------
  void Step();
  void StepCell(int x, int y);
  bool Move(int i, int x, int y);
  bool MoveCell(int x, int y, int nx, int ny);
  bool CanEnter(Element a, int ca, int x, int y, bool down) const;
  // Whether a cell of code ca may move into one of code cb (false: never; true: it does, or may
  // on a draw).
  static bool MayEnter(Element a, int ca, int cb, bool down);
  bool Sinks(int a, int b);
  bool Near(int x, int y, int target, int radius) const;
  bool Near(int x, int y, Element target, int radius) const { return Near(x, y, Code(target), radius); }
  std::uint32_t CellSeed(int i) const;
  std::uint32_t CellSeedBase() const { return cellSeedBase_; }
  void SetCellSeedBase(std::uint32_t base) { cellSeedBase_ = base; }

  // --- Heat and burning ----------------------------------------------------------------------
  void ThermalStep();
  void PrecomputeThermal();
  bool QuietRun(const std::uint16_t* code, const std::int16_t* heat, int x0, bool top) const;
  bool Calm(const std::int16_t* heat, int x0, int x1, bool top) const;
  void ThermalCell(int x, int y);
  void ThermalRun(int x0, int x1, int y);
  void ThermalRunSparse(int x0, int y, int count);
  void Exchange(int a, int b, int bx, int by);
  static bool StableAt(int code, int t) {
    const auto j = static_cast<unsigned>(t - StableMin);
    if (static_cast<unsigned>(code) < static_cast<unsigned>(StableCodes) && stableRows_[code] != nullptr)
      return j < static_cast<unsigned>(StableSpan) && stableRows_[code][j] != 0;
    return StableAtSlow(code, t);
  }
  bool ThermalRule(int x, int y, int i, Element e, int code, int t, bool apply);
  void Burn(int x, int y, int i, Element e);
  static bool Breathable(Element e);
  static bool Charred(Element e, int life);

  // --- Records and the hash --------------------------------------------------------------------
  Snapshot Save(int scene, bool power, int progress) const;
  static bool SupportedVersion(int version);
  // Validates the record against this world and loads it; on any error raises InvalidDataError
  // and leaves the world exactly as it was.
  void Restore(const Snapshot* s);
  void Restore(const Snapshot& s) { Restore(&s); }
  std::int64_t Hash() const;

  // --- Contact reactions (SandWorldContacts.cpp, SandWorldAuthored.cpp) ---------------------------
  // One contact between two non-empty cells: the authored rules, the featured element samples,
  // then the generic effect of the pair's catalogue result. Returns the ContactResult.
  int ResolveContact(int ax, int ay, int bx, int by);
  int ResolveContactCore(int ax, int ay, int bx, int by, int a, int b);
  // The authored added-material reactions: true when a rule handled the pair.
  bool TryAddedContact(int ax, int ay, int bx, int by, ContactResult& result);
  bool Saturated(int x, int y) const;
  // Acid at cell index acid eats the cell target at (x, y), on even ticks only.
  void Corrode(int acid, int target, int x, int y);
  // Set at a cell index.
  void Change(int index, int code, int age);
  // ia when wanted is a, ib when it is b, else -1.
  static int Either(int wanted, int a, int b, int ia, int ib);
  // A charge kind with non-zero life.
  bool ChargeSource(int i) const;
  void IgniteThermiteGel(int i);

  // --- Blasts, debris, circuits and fireworks (SandWorldLayers.cpp) ------------------------------
  // An explosion at cell (x, y): records the blast, throws debris and changes every cell of the
  // disc by how much of the blast reaches it along its ray from the centre.
  void Explode(int x, int y, int radius, bool powerful);
  void Blast(int x, int y, int radius, bool powerful);
  static float BlastCellTransmission(int kind, int distanceSquared, bool powerful);
  float BlastRayTransmission(int cx, int cy, int x, int y, int xmin, int ymin, int width, bool powerful) const;
  static bool BlastHardBarrier(int code);
  void StepDebris();
  bool DebrisRouteClear(float x, float y, float nx, float ny) const;
  void LaunchFirework(int x, int y);
  // Explosion scratch: the kinds of the blast's box before it, and the share reaching each cell.
  std::vector<std::uint16_t> blastOriginal;
  std::vector<float> blastTransmission;
  // Blast work one tick may do. Past it, an explosion waits in PendingBlasts (one at most per
  // cell) and changes nothing yet; the next ticks set the waiting ones off first, in order, so a
  // chain reaction spreads over ticks instead of freezing one. Counted in box cells, plus eight
  // per ray walked.
  static constexpr std::int64_t BlastWorkPerTick = 300000;
  bool BlastChainHeld() const { return blastWork_ >= BlastWorkPerTick; }
  std::vector<PendingBlast> PendingBlasts;
  static constexpr int MaxPendingRadius = 100;  // largest waiting blast a saved world may hold

 private:
  friend class SandWorldProbe;
  friend class HeatScanProbe;
  friend class HeatSpanProbe;
  friend class WakePairProbe;

  using TablePointers = SandWorldTablePointers;
  static inline TablePointers tables_{};
  static const TablePointers& T() {
    if (tables_.kind == nullptr) LoadTables();
    return tables_;
  }
  static void LoadTables();
  // Inside member functions: every world loads the tables when it is built.
  static const TablePointers& Loaded() { return tables_; }

  static constexpr int StableCodes = MaterialCodes::Count;
  // Rows of the thermal stability table by code, built on the first question about a code.
  static inline const std::uint8_t* stableRows_[StableCodes] = {};
  static bool StableAtSlow(int code, int t);
  // The contact tables' inert answers, kept next to the grid: 0 not asked yet, 1 inert, 2 not.
  static inline std::uint8_t inertPairs_[StableCodes * StableCodes] = {};
  // For a moving code a and a neighbour code b: RestQuiet when their contact and a's own rules on
  // b can change nothing (never for an empty b), RestBlocksFall when a never moves down into b.
  // Filled a whole row of a at a time, on the first question about a.
  static constexpr std::uint8_t RestQuiet = 1, RestBlocksFall = 2;
  static inline std::uint8_t restPairs_[StableCodes * StableCodes] = {};
  static inline std::atomic<bool> restRowFilled_[StableCodes] = {};
  // The row of a, or null when a is no material code.
  static const std::uint8_t* RestRow(int a) {
    const auto ua = static_cast<unsigned>(static_cast<std::uint16_t>(a));
    if (ua >= static_cast<unsigned>(StableCodes)) return nullptr;
    if (!restRowFilled_[ua].load(std::memory_order_acquire)) FillRestRow(static_cast<int>(ua));
    return restPairs_ + ua * StableCodes;
  }
  static void FillRestRow(int a);

  // Tick order hooks of the layers.
  void AgeVisualBlasts();
  void ExplodeNow(int x, int y, int radius, bool powerful);
  // Raises "Invalid save" for debris, charge points or waiting blasts no world could hold.
  void CheckInFlight(const Snapshot& s) const;
  void RunPendingBlasts();
  void StepCircuits();
  void StepFireworks();
  // Clear: every layer back to empty. ResetScratch: blasts, debris and firework particles.
  // Restore: blasts and debris.
  void ClearLayers();
  void ClearLayerParticles();
  void ClearBlasts();
  // A weighted sum of the layer list sizes, for the sleep diagnostics.
  std::int64_t LayerActivity() const;

  void DetectExternalWrites();
  void TakeShadowRow(int cx0, int cx1, int y);
  // Band passes: body(cy, cx0, cx1) over chunk columns cx0 .. cx1 - 1 of chunk row cy, for every
  // chunk row. When work (in compared cells) is large they run on the band runner, in MaxBands
  // bands of chunk rows, or with fewer rows than that each row in ChunkParts parts (rows differ
  // widely in cost); else each row whole, in turn. A world of ParallelMinCells cells or more takes
  // the runner from a LargeWorldShare-th of that work on.
  void RunChunkParts(std::int64_t work, const std::function<void(int, int, int)>& body) const;
  bool OnRunner(std::int64_t work) const;  // whether a band pass of that work takes the runner
  static constexpr int MaxBands = 32, ChunkParts = 4;
  static constexpr std::int64_t LargeWorldShare = 8;
  void CompareChunkRow(int cy, int cx0, int cx1);
  void CompareRow(int cx0, int cx1, int y, std::uint16_t* mask);
  void ScanThermalChunkRow(int cy, int cx0, int cx1, bool useKeys);
  bool HeatKeyStill(int cx, int cy) const;
  bool HeatStill(int cx, int cy, bool holds, bool rightHolds) const;
  static constexpr int MaxChunkColumns = 2048 >> ChunkShift;  // the widest world's
  bool HeatKeyHolds(std::uint32_t key, int x0, int x1, int y0, int y1) const;
  bool TemperaturesHold(int x0, int x1, int y0, int y1, std::int16_t t, bool cellsOnly) const;
  std::uint32_t HeatKeyOf(int cx, int cy) const;
  static void WarmStableRows();
  // Per code, the temperatures lo .. lo + count - 1 at which a cell of it stays as it is in the
  // heat pass, taken with its row of the stability table when the row is one run, else (and before
  // the row is built) count 0: the pass then asks StableAt. stableSpans_: where StableAt holds.
  // quietSpans_: where the pass leaves the cell alone (a flame only at the temperature it is
  // pinned to).
  struct HeatSpan {
    std::int16_t lo;
    std::uint16_t count;
  };
  static inline HeatSpan stableSpans_[StableCodes] = {};
  static inline HeatSpan quietSpans_[StableCodes] = {};
  static void TakeHeatSpans(int code, const std::uint8_t* row);
  static bool InSpan(const HeatSpan* spans, int code, int t) {
    if (static_cast<unsigned>(code) >= static_cast<unsigned>(StableCodes)) return false;
    const HeatSpan s = spans[code];
    return static_cast<unsigned>(t - s.lo) < s.count;
  }
  bool RunWantsHeat(const std::uint16_t* code, const std::int16_t* heat, bool top, bool edge,
                    const bool* conducts) const;
  static void WarmContactPairs();
  // The settle's band work in compared cells: a cell's inertness check (its neighbours, the contact
  // tables) and its copy into the shadows cost about as much as comparing this many cells.
  static constexpr std::int64_t InertCheckCost = 8, ShadowCost = 4;
  void SettleChunks();
  void SettleChunkRow(int cy, int cx0, int cx1);
  void TakeShadowChunkRow(int cy, int cx0, int cx1);
  void CheckArrays() const;
  void VerifySleepingCell(int x, int y);
  void VerifyQuietThermalCell(int x, int y);
  std::int64_t CounterSum() const;
  void RecordViolation(const char* what, int x, int y, int code);
  void CellPass();
  // One row of the cell pass, the j-th chunk of row y's sweep, and that chunk's cells whether it
  // is awake or not (on the pool, one chunk at a time).
  void PassRow(int y);
  void PassChunk(int y, int j);
  void PassCells(int y, int j);

  // --- The cell pass on the worker pool (CellWave.cpp) -------------------------------------------
  friend class CellWave;
  friend class CellWaveProbe;
  // The thread's lane while it steps rows of a pass on the pool, else null.
  static inline thread_local WaveLane* lane_ = nullptr;
  // Whether this tick's cell pass may try the pool: a large world with enough awake, a band runner.
  bool WaveFits();
  // The pass on the pool when the grid holds only kinds whose steps reach no further than the
  // wave allows; false (and nothing stepped) otherwise.
  bool WavePass();
  std::int32_t waveRest_ = 0;  // ticks left on the one-thread pass after a stalled pass on the pool
  static bool ThermalRuleOn(SandWorld* w, int x, int y, int i, Element e, int code, int t, bool apply);
  static std::string KindName(Element kind);
  void WakeChunkRange(int cx0, int cy0, int cx1, int cy1);
  void WakeSlow(int x, int y);
  // Wake(ax, ay) and Wake(bx, by) together, for any two cells.
  void WakePair(int ax, int ay, int bx, int by);
  // The same for a move of the rules: both cells inside, at most 8 columns apart along a row or
  // one column and one row apart. Their two 3 x 3 blocks then reach at most 2 x 2 chunks.
  void WakeMove(int ax, int ay, int bx, int by) {
    const int x0 = std::max(0, (std::min(ax, bx) - 1) >> ChunkShift);
    const int x1 = std::min(chunkW_ - 1, (std::max(ax, bx) + 1) >> ChunkShift);
    const int y0 = std::max(0, (std::min(ay, by) - 1) >> ChunkShift);
    const int y1 = std::min(chunkH_ - 1, (std::max(ay, by) + 1) >> ChunkShift);
    if (((x1 - x0) | (y1 - y0)) == 0 && !awake_.empty()) [[likely]] {
      WakeChunk(x0 + y0 * chunkW_);
      return;
    }
    WakeMoveBlock(ax, ay, bx, by, x0, x1, y0, y1);
  }
  // The chunks x0 .. x1 by y0 .. y1 of a move that reaches more than one.
  void WakeMoveBlock(int ax, int ay, int bx, int by, int x0, int x1, int y0, int y1);
  // The chunk-mark arrays and the change epoch, read once: a byte store may alias anything, and
  // would force reloads.
  struct ChunkMarks {
    std::uint8_t* awake;
    std::uint8_t* touched;
    std::uint8_t* therm;
    std::int32_t* stamp;
    std::int32_t epoch;
    // Plain stores, off the pool.
    [[gnu::always_inline]] void MarkPlain(int c) const {
      awake[c] = 1;
      touched[c] = 1;
      therm[c] = 1;
      stamp[c] = epoch;
    }
    // The marks of a woken chunk. In the cell pass on the pool several threads may wake one
    // chunk together: they all store the same values, each only a mark not set yet, so that the
    // cache lines of a chunk row stay shared between them.
    [[gnu::always_inline]] void Mark(int c) const {
      if (lane_ == nullptr) [[likely]] {
        MarkPlain(c);
        return;
      }
      const auto mark = [](auto& slot, auto value) {
        std::atomic_ref<std::remove_reference_t<decltype(slot)>> ref(slot);
        if (ref.load(std::memory_order_relaxed) != value) ref.store(value, std::memory_order_relaxed);
      };
      mark(awake[c], std::uint8_t{1});
      mark(touched[c], std::uint8_t{1});
      mark(therm[c], std::uint8_t{1});
      mark(stamp[c], epoch);
    }
  };
  ChunkMarks Marks() { return {awake_.data(), touched_.data(), thermActive_.data(), changeStamp_.data(), changeEpoch_}; }
  void WakeChunk(int c) { Marks().Mark(c); }
  // RuleMove: the target is a move of the rules (see WakeMove).
  template <bool RuleMove = true>
  bool MoveFrom(const TablePointers& tp, int i, int iy, int x, int y, Element a);
  template <bool RuleMove = true>
  void SwapCells(int i, int iy, int t, int x, int y);
  void SwapArrays(int i, int t);
  void Fall(int i, int x, int y);
  template <Element Known>
  void StepKind(int x, int y, int i, int code);
  template <Element Known>
  bool ShortStep(int x, int y, int i, int code, unsigned slot, int shortMode);
  template <Element Known>
  bool ShortRiseStep(int x, int i, unsigned slot, int shortMode);
  // Whether short steps may serve on row y: they are on and the row is off the grid's top and
  // bottom edges.
  bool ShortRow(int y) const { return ShortSteps && static_cast<unsigned>(y - 1) < static_cast<unsigned>(h_ - 2); }
  // The cell pass's dispatch: per material code (all 65536) the slot of its kind's step, whether
  // it conducts and whether it may react, and with amongOwn, for the plain kinds,
  // SlotRestsAmongOwn when a cell of that code whose six cells below, beside and above
  // (AmongOwn) hold the same code rests in ShortStep, or SlotRestsUncharged when it does so only
  // without a charge (life 0).
  enum CellSlot : std::uint8_t {
    SlotNone, SlotAny, SlotStone, SlotWood, SlotSand, SlotWetSand, SlotWater, SlotSaltWater, SlotOil, SlotAcid,
    SlotSoil, SlotFire, SlotLava, SlotSmoke, SlotSteam, SlotGas,
    SlotMask = 15, SlotRestsAmongOwn = 16, SlotRestsUncharged = 32, SlotRests = 48, SlotConductive = 64,
    SlotMayReact = 128
  };
  // Where short steps serve: nowhere, on this row off its first and last cells, or on this row
  // for cells known to lie off them.
  enum ShortMode : int { ShortNone, ShortRowOnly, ShortInside };
  static const std::uint8_t* CellSlots(bool amongOwn);
  void StepSlot(int x, int y, int i, int code, unsigned slot, int shortMode);
  // Whether the two cells beside c, the one above it and the three below it (row width wd) all
  // hold code. c lies off the grid's edges.
  [[gnu::always_inline]] static bool AmongOwn(const std::uint16_t* c, int wd, int code) {
    return c[-1] == code && c[1] == code && c[wd] == code && c[-wd] == code && c[-wd - 1] == code &&
           c[-wd + 1] == code;
  }
  template <Element Known>
  void StepPlain(int x, int y, int i, int code, unsigned slot, int shortMode);
  template <Element Known>
  void StepRise(int x, int y, int i, int code, unsigned slot, int shortMode);
  template <Element Known>
  void StepTail(const TablePointers& tp, int x, int y, int i, int code, Element kind, bool reacts);
  void StepRules(const TablePointers& tp, int x, int y, int i, Element k);
  void Liquids(const TablePointers& tp, int x, int y, int i, Element e, int f);

  std::int32_t w_ = 0;
  std::int32_t h_ = 0;
  std::int32_t n_ = 0;

  std::int32_t chunkW_ = 0;
  std::int32_t chunkH_ = 0;
  std::vector<std::uint8_t> awake_;
  std::vector<std::uint8_t> touched_;
  std::vector<std::uint8_t> thermActive_;
  std::vector<std::uint8_t> compare_;
  std::vector<std::uint8_t> copyShadow_;
  std::vector<std::int16_t> blocker_;
  std::vector<std::int32_t> changeStamp_;
  std::vector<std::uint16_t> shadowCells_;
  std::vector<std::uint16_t> shadowLife_;
  // Per cell row and chunk column (y * chunkW + cx): code | life << 16 when that row of the
  // chunk's shadow holds one value throughout, else NotUniform. The compare then checks such rows
  // against a row of that value (patterns_, a few kept) that stays in the cache, instead of
  // reading the shadow.
  static constexpr std::uint32_t NotUniform = 0xFFFFFFFFu;
  std::vector<std::uint32_t> shadowRun_;
  // Per chunk, the neighbours its changed cells wake: bit (dx + 1) + 3 (dy + 1); filled by the
  // compare bands, emptied when the wakes are done. Per chunk row, a mark the settle leaves at 0:
  // some chunk of it is awake.
  std::vector<std::uint16_t> wakeMask_;
  std::vector<std::uint8_t> rowMark_;
  std::vector<std::uint8_t> sleepNear_;  // a chunk in the row of three around it sleeps
  // Per chunk, what the last heat scan found in it while it slept: HeatUnknown, HeatMixed (quiet,
  // temperatures differ), HeatEmpty (no cells), HeatUniform | t (quiet, every temperature t) or
  // HeatCellsUniform | t (quiet, every non-empty cell's temperature t).
  // Dropped when the chunk wakes or the heat pass touches it; the next scan then skips a chunk
  // whose key and neighbours' keys still hold. heatNext_ and heatScan_ are the scan's scratch.
  static constexpr std::uint32_t HeatUnknown = 0, HeatMixed = 1, HeatEmpty = 2, HeatUniform = 0x10000,
                                 HeatCellsUniform = 0x30000;
  std::vector<std::uint32_t> heatKey_;
  std::vector<std::uint32_t> heatNext_;
  std::vector<std::uint8_t> heatScan_;
  bool heatKeysFresh_ = false;  // the compare has just run: cells of sleeping chunks are as recorded
  static inline BandRunner bandRunner_;
  std::int32_t changeEpoch_ = 1;
  std::int32_t allChangedEpoch_ = 1;

  std::vector<std::uint8_t> discoveredPair_;
  std::uint32_t cellSeedBase_ = 0;
  std::vector<std::uint8_t> debrisAlive_;
  std::int64_t blastWork_ = 0;
  std::vector<std::uint8_t> blastWaiting_;  // per cell: a pending blast is centred there
};

}  // namespace Kestrum2D
