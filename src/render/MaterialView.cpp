#include <algorithm>
#include <atomic>
#include <cstring>

#include "render/MaterialViewParts.h"
#include "render/WorldShaders.h"

namespace Kestrum2D::WorldShading {

namespace {

// Bands a pool thread takes of the world picture.
constexpr int ViewBandsPerThread = 12;

void SetBackdrop(ViewRun& vr) {
  const View& w = vr.w;
  // Open sky with no smooth features is one colour a row (graph-paper lines aside).
  const bool plainSky = !w.heat && (!w.sky || (w.backdrop.features & (SkyAurora | SkyRays | SkySun | SkyMoon | SkyClouds)) == 0);
  const bool skyDetails = w.sky && (w.backdrop.features & (SkyStars | SkyEmbers)) != 0;
  vr.skyGrid = w.sky && (w.backdrop.features & SkyGrid) != 0;
  vr.plainBackdrop = plainSky && !skyDetails;
  // A backdrop without moving features looks the same at every clock.
  vr.stillBackdrop = (w.backdrop.features & (SkyStars | SkyEmbers)) == 0 &&
                     (!w.sky || (w.backdrop.features & (SkyAurora | SkyRays | SkyClouds)) == 0);
}

// What the run reads of the memo, and where it marks which cells are still.
void SetReuse(ViewRun& vr, size_t cellsTotal) {
  const View& w = vr.w;
  ViewMemo* memo = vr.memo;
  const int lowCell = vr.layout.lowCell, highCell = vr.layout.highCell, lowRow = vr.layout.lowRow, highRow = vr.layout.highRow;
  vr.wasStill = vr.reuse ? memo->still.data() : nullptr;
  vr.wasData = vr.reuse ? memo->data.data() : nullptr;
  vr.spanCells = static_cast<size_t>(highCell - lowCell + 1);
  vr.fluidReuse = vr.reuse && w.fluid && !w.heat;
  if (memo && !w.heat) memo->SizeFluid(w);
  if (vr.fluidReuse) {
    FluidMemo& fluidMemo = vr.fluidMemo;
    vr.fullMoved.assign(static_cast<size_t>(w.fluid->height), 0);
    vr.halfMoved.assign(static_cast<size_t>(memo->halfH), 0);
    fluidMemo.full = memo->fullRows.data();
    fluidMemo.half = memo->halfRows.data();
    fluidMemo.fullMoved = vr.fullMoved.data();
    fluidMemo.halfMoved = vr.halfMoved.data();
    fluidMemo.x0 = std::max(0, lowCell - 1);
    fluidMemo.x1 = std::min(w.W - 1, highCell + 1);
    if (w.fluidHalf != w.fluid) {
      const int hw = w.fluidHalf->width;
      fluidMemo.hx0 = std::max(0, std::min(hw - 1, lowCell / 2) - 1);
      fluidMemo.hx1 = std::min(hw - 1, std::min(hw - 1, highCell / 2) + 1);
    }
  }
  if (memo && vr.rowPairs) {
    // A cell row lies in one band, which reads its marks before it writes them: kept cells stay
    // still and the others write what they are now, in place.
    if (!vr.reuse) memo->still.assign(cellsTotal, 0);
    vr.nowStill = memo->still.data();
  } else if (memo) {
    // Kept cells stay still; the others write what they are now.
    if (vr.reuse) {
      memo->nextStill.resize(cellsTotal);
      for (int cy = lowRow; cy <= highRow; ++cy) {
        const size_t o = static_cast<size_t>(cy) * w.W + static_cast<size_t>(lowCell);
        std::memcpy(memo->nextStill.data() + o, memo->still.data() + o, vr.spanCells);
      }
    } else {
      memo->nextStill.assign(cellsTotal, 0);
    }
    vr.nowStill = memo->nextStill.data();
  }
}

// The cells, what the bands keep for the next run and whether the wave terms pay off.
void SetBands(ViewRun& vr, size_t cellsTotal, int tw, int th) {
  const View& w = vr.w;
  const Layout& layout = vr.layout;
  const int lowCell = layout.lowCell, highCell = layout.highCell, lowRow = layout.lowRow, highRow = layout.highRow;
  vr.firstCell = layout.colIx.front() >> 1;
  vr.cellCount = (layout.colIx.back() >> 1) - vr.firstCell + 1;
  vr.runCount = static_cast<int>(layout.cellRuns.size());
  vr.keptData = vr.memo && vr.rowPairs ? &layout.keptData : nullptr;
  if (vr.keptData) vr.memo->nextData.resize(cellsTotal);
  vr.bandsKeepFluid = vr.keptData && w.fluid && !w.heat;
  vr.fluidX0 = std::max(0, lowCell - 1);
  vr.fluidX1 = std::min(w.W - 1, highCell + 1);
  if (vr.bandsKeepFluid && w.fluidHalf != w.fluid) {
    const int hw = w.fluidHalf->width;
    vr.halfX0 = std::max(0, std::min(hw - 1, lowCell / 2) - 1);
    vr.halfX1 = std::min(hw - 1, std::min(hw - 1, highCell / 2) + 1);
  }
  // The wave terms pay off when the run draws many pixels a cell column and row.
  vr.useWaves =
      WorldShaders::RowShortcut && static_cast<long long>(tw) * th >= 16LL * (highCell - lowCell + highRow - lowRow + 2);
}

// Keeps the cell data that cell row cy reads for the next run, and the fluid rows it reads that
// changed (all of them on a first run).
void KeepRowForNextRun(ViewRun& vr, int cy) {
  const View& w = vr.w;
  ViewMemo* memo = vr.memo;
  if (vr.keptData) {
    const auto [first, last] = (*vr.keptData)[static_cast<size_t>(cy)];
    for (int r = first; r <= last; ++r) {
      const size_t o = static_cast<size_t>(r) * w.W + static_cast<size_t>(vr.layout.lowCell);
      std::memcpy(static_cast<void*>(memo->nextData.data() + o), w.data + o, sizeof(Rgba8) * vr.spanCells);
    }
  }
  if (!vr.bandsKeepFluid) return;
  auto changed = [&](std::vector<uint8_t>& moved, int r) {
    return !vr.fluidReuse || std::atomic_ref<uint8_t>(moved[static_cast<size_t>(r)]).load(std::memory_order_relaxed) == 2;
  };
  const auto [first, last] = vr.layout.keptFull[static_cast<size_t>(cy)];
  for (int r = first; r <= last; ++r) {
    if (changed(vr.fullMoved, r)) memo->KeepFluidRow(false, *w.fluid, r, vr.fluidX0, vr.fluidX1);
  }
  const auto [firstHalf, lastHalf] = vr.layout.keptHalf[static_cast<size_t>(cy)];
  for (int r = firstHalf; r <= lastHalf; ++r) {
    if (changed(vr.halfMoved, r)) memo->KeepFluidRow(true, *w.fluidHalf, r, vr.halfX0, vr.halfX1);
  }
}

// Marks in s.keep which cells of row cy keep their pixels: a still cell does while its data,
// whether the cell above is empty, and the absence of any fluid around stay as they were.
// Returns whether all do.
bool KeptCells(const ViewRun& vr, RowState& s, int cy, bool fluidMoved) {
  const View& w = vr.w;
  const int lowCell = vr.layout.lowCell, highCell = vr.layout.highCell;
  const size_t row = static_cast<size_t>(cy) * w.W;
  const bool top = cy + 1 >= w.H;
  const int n = highCell - lowCell + 1;
  s.keep.resize(static_cast<size_t>(n));
  const Rgba8* now = w.data + row + static_cast<size_t>(lowCell);
  const Rgba8* was = vr.wasData + row + static_cast<size_t>(lowCell);
  const uint8_t* still = vr.wasStill + row + static_cast<size_t>(lowCell);
  const uint32_t* moved = fluidMoved ? s.fluidRows.moved.data() : nullptr;
  const uint32_t* movedHalf = fluidMoved ? s.fluidRows.movedHalf.data() : nullptr;
  const size_t up = top ? 0 : static_cast<size_t>(w.W);
  uint8_t* kept = s.keep.data();
  const size_t bytes = sizeof(Rgba8) * static_cast<size_t>(n);
  // The usual row: its cells and the row above are as they were.
  const bool same = std::memcmp(now, was, bytes) == 0 && (top || std::memcmp(now + up, was + up, bytes) == 0);
  const KeptRow cells{n, still, now, was, up, moved, movedHalf, kept};
  return same ? (moved ? cells.Keep<true, false, true>() : cells.Keep<true, false, false>())
         : top ? (moved ? cells.Keep<false, false, true>() : cells.Keep<false, false, false>())
               : (moved ? cells.Keep<false, true, true>() : cells.Keep<false, true, false>());
}

// Lists the cell runs of the row that do not keep their pixels.
void ListDrawn(const ViewRun& vr, RowState& s) {
  const int runCount = vr.runCount;
  if (s.drawn.size() < static_cast<size_t>(runCount)) s.drawn.resize(static_cast<size_t>(runCount));
  int count = 0;
  int* __restrict list = s.drawn.data();
  if (!vr.reuse) {
    for (int i = 0; i < runCount; ++i) list[i] = i;
    count = runCount;
  } else if (vr.layout.runsByCell) {
    // Run i is cell lowCell + i.
    const uint8_t* __restrict kept = s.keep.data();
    int i = 0;
    // Eight kept cells at a time are passed over at once.
    for (; i + 8 <= runCount; i += 8) {
      uint64_t eight;
      std::memcpy(&eight, kept + i, sizeof eight);
      if (eight == 0x0101010101010101ull) continue;
      for (int j = i; j < i + 8; ++j) {
        list[count] = j;
        count += kept[j] == 0;
      }
    }
    for (; i < runCount; ++i) {
      list[count] = i;
      count += kept[i] == 0;
    }
  } else {
    const std::vector<CellRun>& cellRuns = vr.layout.cellRuns;
    const int lowCell = vr.layout.lowCell;
    for (int i = 0; i < runCount; ++i) {
      list[count] = i;
      count += s.keep[static_cast<size_t>(cellRuns[static_cast<size_t>(i)].cx - lowCell)] == 0;
    }
  }
  s.drawnCount = count;
}

// The first of a thread's rows on cell row cy in this run: the fluid around the row, what the
// next run keeps of it, and the cells drawn.
void StartCellRow(ViewRun& vr, RowState& s, int cy) {
  const View& w = vr.w;
  // Without a change in the fluid around the row, nothing moved and the fluid around its
  // cells is worked out only for cells drawn.
  const bool fluidMoved = vr.fluidReuse && vr.fluidMemo.AroundChanged(w, cy);
  s.fluidReady = w.fluid && (!vr.fluidReuse || fluidMoved);
  if (s.fluidReady) FluidOr(w, cy, vr.layout.lowCell, vr.layout.highCell, fluidMoved ? &vr.fluidMemo : nullptr, s.fluidRows);
  s.fluidRun = vr.run;
  s.fluidCy = cy;
  s.keepAll = false;
  KeepRowForNextRun(vr, cy);
  if (vr.reuse) s.keepAll = KeptCells(vr, s, cy, fluidMoved);
  ListDrawn(vr, s);
}

// The memo after the run: the cells drawn and the row above them, the fluid they read, and
// what the target was drawn for.
void KeepRun(const ViewRun& vr, const Engine::Texture2D& dst, const Engine::Texture2D* palette, const Window& win,
             size_t cellsTotal) {
  const View& w = vr.w;
  ViewMemo* memo = vr.memo;
  const int lowCell = vr.layout.lowCell, highCell = vr.layout.highCell, lowRow = vr.layout.lowRow, highRow = vr.layout.highRow;
  std::vector<RowCopy> copies;
  if (vr.keptData) {
    std::swap(memo->data, memo->nextData);
  } else {
    memo->data.resize(cellsTotal);
    for (int cy = lowRow; cy <= std::min(w.H - 1, highRow + 1); ++cy) {
      const size_t o = static_cast<size_t>(cy) * w.W + static_cast<size_t>(lowCell);
      copies.push_back({memo->data.data() + o, w.data + o, vr.spanCells});
    }
  }
  if (!vr.rowPairs) std::swap(memo->still, memo->nextStill);
  if (vr.bandsKeepFluid) {
    memo->FlipFluid();
  } else if (!w.heat) {
    memo->KeepFluid(w, lowCell, highCell, lowRow, highRow, !vr.fluidReuse, vr.fullMoved, vr.halfMoved, copies);
  }
  CopyRows(copies);
  memo->target = &dst;
  memo->targetPixels = dst.Pixels().data();
  memo->palette = palette;
  memo->tw = dst.Width();
  memo->th = dst.Height();
  memo->W = w.W;
  memo->H = w.H;
  memo->win = win;
  memo->heat = w.heat;
  memo->garden = w.garden;
  memo->sky = w.sky;
  memo->theme = w.theme;
  memo->room = w.room;
  memo->valid = true;
}

}  // namespace

void MaterialViewKernel(const Engine::ShaderContext& ctx) {
  Engine::Texture2D& dst = ctx.target;
  const int tw = dst.Width(), th = dst.Height();
  if (!ctx.mainTexture || ctx.mainTexture->Width() <= 0 || ctx.mainTexture->Height() <= 0 || tw <= 0 || th <= 0) {
    dst.Fill(Rgba8{10, 19, 40, 255});
    if (ViewMemo* memo = FindMemo(ctx.material)) memo->valid = false;
    return;
  }
  View view = ReadView(ctx);
  // Cells read the fluid for their four pixels at once where the reads come out exact.
  view.cellFluid = WorldShaders::RowShortcut && view.fluid && view.fluidHalf != view.fluid && view.halfScale == 0.5f &&
                   !view.heat && view.W < (1 << 20) && view.H < (1 << 20);
  const View& w = view;
  const Window win = WindowOf(ctx.material);
  const Engine::Texture2D* palette = ctx.material.GetTexture("_Palette");
  ViewMemo* memo = FindMemo(ctx.material);
  const bool rowPairs = WorldShaders::RowShortcut;
  // With the shortcut, a target drawn run after run keeps the layout of its window.
  Layout fresh;
  Layout& layout = memo && rowPairs ? memo->layout : fresh;
  if (!rowPairs || !layout.Fits(w, tw, th, win)) layout.Make(w, tw, th, win);
  ViewRun vr{w, layout, memo, rowPairs};
  SetBackdrop(vr);
  const size_t cellsTotal = static_cast<size_t>(w.W) * static_cast<size_t>(w.H);
  vr.reuse = memo && memo->Matches(w, dst, palette, win);
  SetReuse(vr, cellsTotal);
  // The two picture rows of a cell row share their cells: each thread keeps the cells of the
  // row it did last, marked with this run's number.
  static uint32_t runs = 0;
  vr.run = ++runs;
  SetBands(vr, cellsTotal, tw, th);
  const std::vector<int>& rowIy = layout.rowIy;
  // The picture rows of a cell row share its cells and fluid reads: with the shortcut, they stay
  // in one band, and the bands are finer, since rows differ much in cost.
  const int bandCount = Workers::Count() * (rowPairs ? ViewBandsPerThread : 4);
  auto startsBand = [&](int y) { return !rowPairs || rowIy[static_cast<size_t>(y)] >> 1 != rowIy[static_cast<size_t>(y - 1)] >> 1; };
  ForRowBands(th, static_cast<long long>(tw) * th, bandCount, startsBand, [&](int y) {
    thread_local RowState s;
    if (s.cache.size() < static_cast<size_t>(vr.cellCount)) {
      s.cache.resize(static_cast<size_t>(vr.cellCount));
      s.cacheRun.assign(static_cast<size_t>(vr.cellCount), 0);
    }
    Waves* waves = nullptr;
    if (vr.useWaves) {
      s.waves.Begin(vr.run, w.clock, layout.lowCell, layout.highCell, layout.lowRow, layout.highRow);
      waves = &s.waves;
    }
    Rgba8* out = dst.Row(y);
    const int cy = rowIy[static_cast<size_t>(y)] >> 1;
    if (s.fluidRun != vr.run || s.fluidCy != cy) StartCellRow(vr, s, cy);
    if (s.keepAll) return;
    DrawRow(vr, s, waves, out, y);
  });
  if (memo) KeepRun(vr, dst, palette, win, cellsTotal);
}

}  // namespace Kestrum2D::WorldShading
