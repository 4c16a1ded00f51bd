#pragma once
// The parts of the "MaterialView" kernel: the view of one run, a cell's shared terms, the fluid
// around a cell row, where the target's pixels fall in the picture and the memo of the last run.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/graphics/Texture2D.h"
#include "render/SkyThemes.h"
#include "render/WorldShadersShared.h"

namespace Kestrum2D::WorldShading {

// Everything one MaterialView run needs, read once from the material.
struct View {
  const Rgba8* data = nullptr;
  int W = 0, H = 0;
  const Engine::Image* fluid = nullptr;
  const Engine::Image* fluidHalf = nullptr;
  MaterialLooks::Table looks;
  float clock = 0;
  bool heat = false, garden = false, sky = true;
  int theme = 0, room = 0;
  SkyTheme backdrop;
  Rgb skyBottom, skyMiddle, skyTop;
  float halfScale = 1;  // the half-size fluid level's size over the world's
  // Whether cells read the fluid around them once for their four pixels (else each pixel reads
  // it): the half-size level is half the size.
  bool cellFluid = false;
  const float* signedOf = SignedTable();
  const float* lifeShare = LifeShareTable();
};

View ReadView(const Engine::ShaderContext& ctx);

// The heat view's map: cold blues, mild greens, warm yellows, hot reds, white heat.
Rgb HeatColor(float t);
// The gradient of the backdrop at height v (0 bottom, 1 top).
Rgb SkyGradient(const View& w, float v);
// Smooth backdrop features at a cell position (shared by the cell's pixels).
Rgb SkySmooth(const View& w, Rgb c, float cellX, float cellY, float u, float v);
// Per-pixel backdrop details: graph paper, stars, drifting embers.
Rgb SkyDetail(const View& w, Rgb c, int ix, int iy, float v);

// What the pixels of one cell share.
struct Cell {
  int cx = -1, cy = -1;
  int code = 0;
  const MaterialLook* look = nullptr;
  float t = 0;
  int life = 0;
  uint32_t hash = 0;
  bool openAbove = false;  // nothing above: surfaces shine
  bool fluidNear = false;   // some fluid in the 3 x 3 cells around
  bool fluidSharp = false;  // fire around, or water beside an empty cell: the sharp fluid layer
  bool fluidHaze = false;   // smoke or steam around: the soft layers
  float motion = 0;        // per-cell animation value of the style
  Rgb sky;                 // backdrop at the cell (without per-pixel details)
  // Hot matter's glow or cold matter's frost, mixed in at tintK when tinted.
  bool tinted = false;
  Rgb tint;
  float tintK = 0;
  // With the view's cellFluid, the soft fluid reads of the cell's four pixels (see CellSoft):
  // fire | water << 16 when fluidSharp (but for flames), smoke | steam << 16 when fluidHaze.
  uint32_t sharpSums[4] = {}, hazeSums[4] = {};
  float part = 0;  // the style's own term of the cell (see CellPart)
  Rgb base;        // the look's colour
  // A flame's colour in picture row flameRow, which all its pixels in the row share.
  mutable int flameRow = -1;
  mutable Rgb flame;
  // The one colour of a cell whose pixels all look alike, once worked out.
  mutable bool held = false;
  mutable Rgba8 heldPixel;
  // How the kernel draws the cell, worked out once for its picture rows: whether it is open sky
  // in the row's one colour, each of its picture rows is one colour (UniformAcross, with the
  // shortcut) and both are (UniformDown).
  bool plainSky = false, uniform = false, uniformDown = false;
};

// The fluid texels around each cell of a cell row: the texels of cell rows cy - 1 .. cy + 1 of
// the fluid picture ORed over the cell's column and its two neighbours (all four channels), and
// the same over the matching texels of the half-size level (smoke and steam only). With the
// fluid pictures of the last run, moved holds the same ORs of what changed since.
struct FluidRows {
  int first = 0;  // the cell of entry 0
  std::vector<uint32_t> full, half, moved, movedHalf;
  std::vector<uint32_t> columns, changed;  // column ORs, one texel of margin each side
};

// The fluid pictures a run drew from, and which of their rows changed since, found out once a
// run over the columns the run reads.
struct FluidMemo {
  // The start of each row's copy.
  const Rgba8* const* full = nullptr;
  const Rgba8* const* half = nullptr;
  // Per row: 0 not compared yet, 1 as it was, 2 changed.
  uint8_t* fullMoved = nullptr;
  uint8_t* halfMoved = nullptr;
  int x0 = 0, x1 = -1, hx0 = 0, hx1 = -1;

  static bool RowChanged(const Engine::Image& img, const Rgba8* const* copy, uint8_t* state, int y, int x0, int x1);

  // Whether any fluid texel that cell row cy reads changed.
  bool AroundChanged(const View& w, int cy) const;
};

// A texel's channels as r | g << 8 | b << 16 | a << 24, so that ORs of texels OR each channel.
inline uint32_t Bits(Rgba8 p) {
  if constexpr (std::endian::native == std::endian::little) {
    static_assert(sizeof(Rgba8) == 4);
    uint32_t v;
    std::memcpy(&v, &p, 4);
    return v;
  } else {
    return static_cast<uint32_t>(p.r) | static_cast<uint32_t>(p.g) << 8 | static_cast<uint32_t>(p.b) << 16 |
           static_cast<uint32_t>(p.a) << 24;
  }
}

constexpr uint32_t HazeBits = 0xFFFF0000u;

// 1 for the bits of an empty cell's data texel (code 0), else 0.
inline uint32_t EmptyBit(uint32_t bits) {
  return static_cast<uint32_t>((bits & 0xFFu) == 0) & static_cast<uint32_t>(((bits >> 8) & 0xFFu) != 150u);
}

// ORs the fluid texels around each cell of row cy over cells firstCell .. lastCell (entry 0 for
// firstCell): of the fluid picture into f.full and of its half-size level (haze only) into
// f.half; with memo, also of what changed in them since the last run into f.moved and
// f.movedHalf.
void FluidOr(const View& w, int cy, int firstCell, int lastCell, const FluidMemo* memo, FluidRows& f);

// The flicker of a flame pixel: a cell's hash (0..63) and the picture row alone.
inline float Flicker(float clock, uint32_t hash, int iy) {
  return 0.5f + 0.5f * std::sin(clock * 17.0f + static_cast<float>(hash) + static_cast<float>(iy) * 0.9f);
}

// The flicker values of one picture row, worked out on first use.
struct FlickerRow {
  uint32_t run = 0;
  int iy = -1;
  uint64_t have = 0;
  std::array<float, 64> value{};

  float At(float clock, uint32_t hash) {
    if (!((have >> hash) & 1u)) {
      value[hash] = Flicker(clock, hash, iy);
      have |= uint64_t{1} << hash;
    }
    return value[hash];
  }
};

// The sine terms of the water and lava motion that follow a cell's row, column or diagonal
// alone, worked out once a run for the cells it draws.
inline float WaterRowWave(float fy, float clock) { return std::sin(fy * 0.3f + clock); }
inline float LavaColumnWave(float fx, float clock) { return std::sin(fx * 0.55f + clock * 1.3f); }
inline float LavaRowWave(float fy, float clock) { return std::sin(fy * 0.7f - clock * 0.9f); }
inline float LavaDiagonalWave(float fxy, float clock) { return std::sin(fxy * 0.31f + clock * 0.6f); }
// The pulse of a glowing cell follows its hash (0..127) alone.
inline float GlowPulse(uint32_t hash, float clock) { return 0.5f + 0.5f * std::sin(clock * 23.0f + static_cast<float>(hash)); }

// Each thread works a term out on its first use in a run (most views hold no water or lava).
class Waves {
 public:
  // Starts run `run` for cells lowCell..highCell of rows lowRow..highRow.
  void Begin(uint32_t run, float clock, int lowCell, int highCell, int lowRow, int highRow) {
    if (at == run) return;
    at = run;
    time = clock;
    x0 = lowCell;
    y0 = lowRow;
    const size_t cells = static_cast<size_t>(highCell - lowCell + 1), rows = static_cast<size_t>(highRow - lowRow + 1);
    waterRow.Begin(rows);
    lavaRow.Begin(rows);
    lavaColumn.Begin(cells);
    lavaDiagonal.Begin(cells + rows - 1);
    glow.Begin(128);
  }
  float WaterRow(int cy) { return waterRow.Get(cy - y0, [&](int k) { return WaterRowWave(static_cast<float>(y0 + k), time); }); }
  float Lava(int cx, int cy) {
    return lavaColumn.Get(cx - x0, [&](int k) { return LavaColumnWave(static_cast<float>(x0 + k), time); }) +
           lavaRow.Get(cy - y0, [&](int k) { return LavaRowWave(static_cast<float>(y0 + k), time); }) +
           lavaDiagonal.Get(cx + cy - x0 - y0, [&](int k) { return LavaDiagonalWave(static_cast<float>(x0 + y0 + k), time); });
  }
  float Glow(uint32_t hash) { return glow.Get(static_cast<int>(hash), [&](int k) { return GlowPulse(static_cast<uint32_t>(k), time); }); }

 private:
  // Values of one term, each marked with the run it was worked out in.
  struct Terms {
    std::vector<float> value;
    std::vector<uint32_t> made;
    uint32_t run = 0;
    void Begin(size_t n) {
      ++run;
      if (run == 0 || made.size() < n) {
        made.assign(std::max(n, made.size()), 0);
        value.resize(made.size());
        run = 1;
      }
    }
    template <class F>
    float Get(int k, F&& make) {
      const size_t i = static_cast<size_t>(k);
      if (made[i] != run) {
        value[i] = make(k);
        made[i] = run;
      }
      return value[i];
    }
  };
  uint32_t at = 0;
  float time = 0;
  int x0 = 0, y0 = 0;  // cell column of entry 0 of the column terms, row of the row terms
  Terms waterRow, lavaColumn, lavaRow, lavaDiagonal, glow;  // diagonal entry 0: x0 + y0
};

// A row of pixels to copy.
struct RowCopy {
  Rgba8* to;
  const Rgba8* from;
  size_t count;
};

// Copies the rows on the pool when there are many.
// Copies the rows on the pool when there are many.
void CopyRows(const std::vector<RowCopy>& copies);

// Which of a row's n cells keep their pixels: still cells whose data (unless Same says the row
// is as it was), whether the cell above is empty (WithUp) and the fluid around them (WithMoved)
// did not change. Returns whether all do.
struct KeptRow {
  int n;
  const uint8_t* still;
  const Rgba8* now;
  const Rgba8* was;
  size_t up;
  const uint32_t* moved;
  const uint32_t* movedHalf;
  uint8_t* kept;

  template <bool Same, bool WithUp, bool WithMoved>
  [[gnu::noinline]] bool Keep() const {
    // Locals, so that the byte stores into kept are not taken to change what the others point at.
    const uint8_t* __restrict s = still;
    const Rgba8* __restrict a = now;
    const Rgba8* __restrict b = was;
    const uint32_t* __restrict m = moved;
    const uint32_t* __restrict h = movedHalf;
    uint8_t* __restrict out = kept;
    const int count = n;
    const size_t above = up;
    uint8_t all = 1;
    for (int k = 0; k < count; ++k) {
      uint8_t ok = s[k] != 0;
      if constexpr (!Same) ok &= Bits(a[k]) == Bits(b[k]);
      if constexpr (!Same && WithUp) ok &= EmptyBit(Bits(a[k + above])) == EmptyBit(Bits(b[k + above]));
      if constexpr (WithMoved) ok &= (m[k] | h[k]) == 0;
      out[k] = ok;
      all &= ok;
    }
    return all != 0;
  }
};

// Target columns in runs on one cell.
struct CellRun {
  int cx, x0, x1;
};

// Where a target's columns and rows fall in the picture, and the backdrop's colour a row, for one
// window of one world.
struct Layout {
  int tw = -1, th = -1, W = 0, H = 0, fluidH = 0, halfH = 0;
  Window win;
  bool sky = false, garden = false;
  int theme = 0, room = 0;
  std::vector<int> colIx, rowIy;
  std::vector<float> rowV;
  std::vector<Rgb> skyRows;
  std::vector<CellRun> cellRuns;
  bool runsByCell = false;  // run i is cell lowCell + i
  int lowCell = 0, highCell = 0, lowRow = 0, highRow = 0;
  // Per cell row: the rows of cell data, of the fluid picture and of its half-size level that it
  // keeps for the next run (first, last), each row that the rows drawn read kept by one of them.
  std::vector<std::pair<int, int>> keptData, keptFull, keptHalf;

  bool Fits(const View& v, int width, int height, const Window& w) const {
    return tw == width && th == height && W == v.W && H == v.H && fluidH == FluidHeight(v) && halfH == HalfHeight(v) && win.u0 == w.u0 && win.v0 == w.v0 && win.u1 == w.u1 &&
           win.v1 == w.v1 && sky == v.sky && garden == v.garden && theme == v.theme && room == v.room;
  }

  static int FluidHeight(const View& v) { return v.fluid ? v.fluid->height : 0; }
  static int HalfHeight(const View& v) { return v.fluid && v.fluidHalf != v.fluid ? v.fluidHalf->height : 0; }

  void Make(const View& v, int width, int height, const Window& w);

 private:
  // Where the target's columns and rows fall in the picture, the backdrop's colour a row and the
  // cells and rows they reach.
  void Place(const View& v);
  // The target columns on each cell.
  void MakeCellRuns();
  // The rows each cell row keeps for the next run.
  void MakeKept();
};

// What a target that one owner draws into run after run held after the last run, so that still
// cells whose data did not change keep their pixels.
struct ViewMemo {
  const Engine::Texture2D* target = nullptr;
  const void* targetPixels = nullptr;
  const Engine::Texture2D* palette = nullptr;
  int tw = 0, th = 0, W = 0, H = 0;
  Window win;
  bool heat = false, garden = false, sky = false;
  int theme = 0, room = 0;
  bool valid = false;
  std::vector<Rgba8> data;              // the cells the target was drawn from
  std::vector<Rgba8> nextData;          // filled by the bands of a run with the shortcut
  // The fluid pictures as of the last run, each row in the one of two copies that its entry of
  // fullAt or halfAt names. With the shortcut, a run reads those and its bands write the rows
  // that changed into the other copies, marking them in fullFlip and halfFlip.
  std::array<std::vector<Rgba8>, 2> fluid, fluidHalf;
  std::vector<uint8_t> fullAt, halfAt, fullFlip, halfFlip;
  std::vector<Rgba8*> fullRows, halfRows;  // the rows' starts for the run
  int fluidW = 0, fluidH = 0, halfW = 0, halfH = 0;
  std::vector<uint8_t> still, nextStill;  // cells drawn still, by the last run and this one
  Layout layout;                          // of the last run

  bool Matches(const View& v, const Engine::Texture2D& dst, const Engine::Texture2D* pal, const Window& w) const {
    return valid && target == &dst && targetPixels == dst.Pixels().data() && tw == dst.Width() && th == dst.Height() &&
           W == v.W && H == v.H && palette == pal && win.u0 == w.u0 && win.v0 == w.v0 && win.u1 == w.u1 &&
           win.v1 == w.v1 && heat == v.heat && garden == v.garden && sky == v.sky && theme == v.theme && room == v.room &&
           data.size() == static_cast<size_t>(W) * static_cast<size_t>(H) && FluidMatches(v);
  }

  bool FluidMatches(const View& v) const {
    // The heat view draws no fluid.
    if (v.heat) return true;
    const int fw = v.fluid ? v.fluid->width : 0, fh = v.fluid ? v.fluid->height : 0;
    const bool split = v.fluid && v.fluidHalf != v.fluid;
    const int hw = split ? v.fluidHalf->width : 0, hh = split ? v.fluidHalf->height : 0;
    return fluidW == fw && fluidH == fh && halfW == hw && halfH == hh &&
           fluid[0].size() == static_cast<size_t>(fw) * static_cast<size_t>(fh) &&
           fluidHalf[0].size() == static_cast<size_t>(hw) * static_cast<size_t>(hh);
  }

  // Sizes the fluid copies for the run's fluid pictures (a new size starts them over) and
  // points the rows' starts at them.
  void SizeFluid(const View& v);

  // Writes row y of img, columns x0..x1, into the copy the run does not read.
  void KeepFluidRow(bool halfLevel, const Engine::Image& img, int y, int x0, int x1);

  // After a run with the shortcut: the rows written are the ones to read.
  void FlipFluid();

  // Keeps the part of the fluid pictures that cells lowCell..highCell of rows lowRow..highRow read:
  // all of it, or only the rows found changed. The rows to copy are added to copies.
  void KeepFluid(const View& v, int lowCell, int highCell, int lowRow, int highRow, bool whole,
                 const std::vector<uint8_t>& fullMoved, const std::vector<uint8_t>& halfMoved,
                 std::vector<RowCopy>& copies);
};

struct MemoRegistry {
  std::mutex lock;
  int next = 0;
  std::unordered_map<int, std::unique_ptr<ViewMemo>> memos;
};

MemoRegistry& Memos();
ViewMemo* FindMemo(const Engine::Material& m);

// What every row of one MaterialView run reads: the view, where the target's pixels fall, the
// memo of the last run and what follows from them.
struct ViewRun {
  ViewRun(const View& view, Layout& at, ViewMemo* last, bool pairs) : w(view), layout(at), memo(last), rowPairs(pairs) {}

  const View& w;
  Layout& layout;
  ViewMemo* memo = nullptr;
  bool rowPairs = false;  // the row shortcut: a cell row's picture rows share their cells
  uint32_t run = 0;
  // Open sky in one colour a row, graph paper over the backdrop, a backdrop alike at every clock.
  bool plainBackdrop = false, skyGrid = false, stillBackdrop = false;
  // The memo matches the run: still cells whose data did not change keep their pixels.
  bool reuse = false;
  const uint8_t* wasStill = nullptr;
  const Rgba8* wasData = nullptr;
  // A run with the same window reads the memo only inside these cells (and the row above).
  size_t spanCells = 0;
  // Fluid that did not change around a still cell leaves its pixels as they were.
  bool fluidReuse = false;
  std::vector<uint8_t> fullMoved, halfMoved;
  FluidMemo fluidMemo;
  uint8_t* nowStill = nullptr;  // where the cells drawn mark whether they are still
  int firstCell = 0, cellCount = 0, runCount = 0;
  // With the shortcut, each band keeps the cell data of its rows for the next run, and the fluid
  // texels its rows read that changed: the columns fluidX0 .. fluidX1 and halfX0 .. halfX1.
  const std::vector<std::pair<int, int>>* keptData = nullptr;
  bool bandsKeepFluid = false;
  int fluidX0 = 0, fluidX1 = -1, halfX0 = 0, halfX1 = -1;
  bool useWaves = false;  // the wave terms pay off
};

// What a pool thread keeps from one row to the next: the cells of the cell row it did last,
// marked with the run's number, the fluid around them, which of them keep their pixels and
// which cell runs it draws.
struct RowState {
  std::vector<Cell> cache;
  std::vector<uint32_t> cacheRun;
  FluidRows fluidRows;
  uint32_t fluidRun = 0;
  int fluidCy = -1;
  bool fluidReady = false;  // fluidRows is made for the row
  // Which cells of the row keep their pixels (indexed from lowCell), and whether all do.
  std::vector<uint8_t> keep;
  bool keepAll = false;
  // The cell runs drawn in the row: the first drawnCount entries.
  std::vector<int> drawn;
  int drawnCount = 0;
  FlickerRow flicker;
  Waves waves;
};

// Draws target row y into out: the cell runs of s's list, cells made again where they are not
// this run's.
void DrawRow(const ViewRun& vr, RowState& s, Waves* waves, Rgba8* out, int y);

}  // namespace Kestrum2D::WorldShading
