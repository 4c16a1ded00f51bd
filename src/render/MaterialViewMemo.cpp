/*
 * Maps target pixels to world cells and holds copies of the fluid images' rows. Layout::Make fills
 * the pixel tables first, because the cell runs and the kept row ranges are derived from them. On
 * the memo side, SizeFluid must come first: it picks each row's current copy out of two. Rows are
 * then replaced either by KeepFluidRow into the spare copy, made current by FlipFluid, or by
 * KeepFluid, which lists copies into the current one in the form CopyRows carries out.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/MaterialViewParts.h"

namespace Kestrum2D::WorldShading {

void CopyRows(const std::vector<RowCopy>& copies) {
  long long pixels = 0;
  for (const RowCopy& c : copies) pixels += static_cast<long long>(c.count);
  ForRows(static_cast<int>(copies.size()), pixels, [&](int i) {
    const RowCopy& c = copies[static_cast<size_t>(i)];
    // The count is in pixels, hence the sizeof; source and target must not overlap.
    std::memcpy(static_cast<void*>(c.to), c.from, sizeof(Rgba8) * c.count);
  });
}

void Layout::Make(const View& v, int width, int height, const Window& w) {
  tw = width;
  th = height;
  W = v.W;
  H = v.H;
  fluidH = FluidHeight(v);
  halfH = HalfHeight(v);
  win = w;
  sky = v.sky;
  garden = v.garden;
  theme = v.theme;
  room = v.room;
  // Place needs the sizes and window set above; the two calls after it read its tables and cell
  // bounds.
  Place(v);
  MakeCellRuns();
  MakeKept();
}

void Layout::Place(const View& v) {
  // Positions are in half cells, so a shift right by one gives the cell.
  const int iw = 2 * v.W, ih = 2 * v.H;
  colIx.resize(static_cast<size_t>(tw));
  rowIy.resize(static_cast<size_t>(th));
  rowV.resize(static_cast<size_t>(th));
  skyRows.resize(static_cast<size_t>(th));
  for (int x = 0; x < tw; ++x) {
    float u = win.u0 + (static_cast<float>(x) + 0.5f) / static_cast<float>(tw) * (win.u1 - win.u0);
    // Sampled at the pixel's middle: with 4 pixels over the window 0 to 1 and W = 4, pixel 0 has u
    // = 0.125 and lands in half cell 1, cell 0. The clamp keeps a window reaching past the world
    // on its edge cells.
    colIx[static_cast<size_t>(x)] = std::clamp(static_cast<int>(std::floor(u * static_cast<float>(iw))), 0, iw - 1);
  }
  for (int y = 0; y < th; ++y) {
    float fv = win.v0 + (static_cast<float>(y) + 0.5f) / static_cast<float>(th) * (win.v1 - win.v0);
    int iy = std::clamp(static_cast<int>(std::floor(fv * static_cast<float>(ih))), 0, ih - 1);
    rowIy[static_cast<size_t>(y)] = iy;
    // The backdrop is shaded per cell: take the height of the cell's middle.
    float cellV = (static_cast<float>(iy >> 1) + 0.5f) / static_cast<float>(v.H);
    rowV[static_cast<size_t>(y)] = cellV;
    skyRows[static_cast<size_t>(y)] = SkyGradient(v, cellV);
  }
  // Searching the whole table, not just its ends, also holds for a window with u0 above u1. At
  // least one column and one row are required, as the results are dereferenced.
  const auto [lowIx, highIx] = std::minmax_element(colIx.begin(), colIx.end());
  lowCell = *lowIx >> 1;
  highCell = *highIx >> 1;
  const auto [lowIy, highIy] = std::minmax_element(rowIy.begin(), rowIy.end());
  lowRow = *lowIy >> 1;
  highRow = *highIy >> 1;
}

void Layout::MakeCellRuns() {
  cellRuns.clear();
  for (int x = 0; x < tw; ++x) {
    const int cx = colIx[static_cast<size_t>(x)] >> 1;
    // x1 is one past the run's last pixel: half cells 2, 3, 4, 5, 5 give the runs {1, 0, 2} and
    // {2, 2, 5}.
    if (cellRuns.empty() || cellRuns.back().cx != cx) cellRuns.push_back({cx, x, x + 1});
    else cellRuns.back().x1 = x + 1;
  }
  const int runCount = static_cast<int>(cellRuns.size());
  // True only if run i is cell lowCell + i. The count alone is not enough: a mirrored window can
  // give cells 2, 1, 0, which match in number but not in order.
  runsByCell = runCount == highCell - lowCell + 1;
  for (int i = 0; i < runCount && runsByCell; ++i) runsByCell = cellRuns[static_cast<size_t>(i)].cx == lowCell + i;
}

void Layout::MakeKept() {
  std::vector<uint8_t> drawnRow(static_cast<size_t>(H), 0);
  for (int iy : rowIy) drawnRow[static_cast<size_t>(iy >> 1)] = 1;
  // Rows first(cy) .. last(cy) of n are read by cell row cy, both growing with cy.
  auto share = [&](std::vector<std::pair<int, int>>& kept, int n, auto first, auto last) {
    // The range {0, -1} is empty and stays for cell rows that no pixel row shows.
    kept.assign(static_cast<size_t>(H), {0, -1});
    if (n <= 0) return;
    for (int cy = lowRow, next = 0; cy <= highRow; ++cy) {
      if (!drawnRow[static_cast<size_t>(cy)]) continue;
      // Starting at next gives each image row to the first drawn cell row that reads it, so ranges
      // never overlap. With 10 fluid rows and cell rows 3 and 4 drawn, row 3 gets 2..4 and row 4
      // only 5..5. A range can come out empty, with a above b.
      const int a = std::max(next, std::clamp(first(cy), 0, n - 1)), b = std::clamp(last(cy), 0, n - 1);
      kept[static_cast<size_t>(cy)] = {a, b};
      next = std::max(next, b + 1);
    }
  };
  share(keptData, H, [](int cy) { return cy; }, [](int cy) { return cy + 1; });
  share(keptFull, fluidH, [](int cy) { return cy - 1; }, [](int cy) { return cy + 1; });
  const int hh = halfH;
  share(keptHalf, hh, [hh](int cy) { return std::min(hh - 1, cy / 2) - 1; }, [hh](int cy) { return std::min(hh - 1, cy / 2) + 1; });
}

void ViewMemo::SizeFluid(const View& v) {
  const bool split = v.fluid && v.fluidHalf != v.fluid;
  const int fw = v.fluid ? v.fluid->width : 0, fh = v.fluid ? v.fluid->height : 0;
  const int hw = split ? v.fluidHalf->width : 0, hh = split ? v.fluidHalf->height : 0;
  auto size = [](std::array<std::vector<Rgba8>, 2>& copies, std::vector<uint8_t>& at, std::vector<uint8_t>& flip,
                 std::vector<Rgba8*>& rows, int w, int h, bool fresh) {
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    // The pixel count misses a change of shape, such as 4 x 6 to 6 x 4, so the caller compares
    // width and height too.
    if (fresh || copies[0].size() != n) {
      for (auto& c : copies) c.assign(n, Rgba8{});
      at.assign(static_cast<size_t>(h), 0);
    }
    // Flips not yet applied are dropped here.
    flip.assign(static_cast<size_t>(h), 0);
    rows.resize(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
      rows[static_cast<size_t>(y)] = copies[at[static_cast<size_t>(y)]].data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    }
  };
  size(fluid, fullAt, fullFlip, fullRows, fw, fh, fluidW != fw || fluidH != fh);
  size(fluidHalf, halfAt, halfFlip, halfRows, hw, hh, halfW != hw || halfH != hh);
  fluidW = fw;
  fluidH = fh;
  halfW = hw;
  halfH = hh;
}

void ViewMemo::KeepFluidRow(bool halfLevel, const Engine::Image& img, int y, int x0, int x1) {
  auto& copies = halfLevel ? fluidHalf : fluid;
  const size_t row = static_cast<size_t>(y);
  const size_t o = row * static_cast<size_t>(img.width) + static_cast<size_t>(x0);
  // Writes the copy that the row pointers do not show, so the old row can still be compared.
  // Columns outside x0..x1 keep what that copy held.
  std::memcpy(static_cast<void*>(copies[1 - (halfLevel ? halfAt : fullAt)[row]].data() + o), img.pixels.data() + o,
              sizeof(Rgba8) * static_cast<size_t>(x1 - x0 + 1));
  (halfLevel ? halfFlip : fullFlip)[row] = 1;
}

void ViewMemo::FlipFluid() {
  // A second call without SizeFluid between would undo the first. The row pointers follow only at
  // the next SizeFluid.
  for (size_t y = 0; y < fullAt.size(); ++y) fullAt[y] ^= fullFlip[y];
  for (size_t y = 0; y < halfAt.size(); ++y) halfAt[y] ^= halfFlip[y];
}

void ViewMemo::KeepFluid(const View& v, int lowCell, int highCell, int lowRow, int highRow, bool whole,
                         const std::vector<uint8_t>& fullMoved, const std::vector<uint8_t>& halfMoved,
                         std::vector<RowCopy>& copies) {
  auto keep = [whole, &copies](const std::vector<Rgba8*>& rows, const Engine::Image* img, int x0, int x1, int y0,
                               int y1, const std::vector<uint8_t>& moved) {
    if (!img) return;
    x0 = std::max(0, x0);
    x1 = std::min(img->width - 1, x1);
    for (int y = std::max(0, y0); y <= std::min(img->height - 1, y1) && x0 <= x1; ++y) {
      // 2 is RowChanged's mark for a differing row; rows marked 0, never compared, are skipped as
      // well. With whole set, moved is not read.
      if (!whole && moved[static_cast<size_t>(y)] != 2) continue;
      const size_t o = static_cast<size_t>(y) * img->width + static_cast<size_t>(x0);
      // These are bare pointers: the image and the memo's copies must stay in place until the
      // copying is done.
      copies.push_back({rows[static_cast<size_t>(y)] + x0, img->pixels.data() + o,
                        static_cast<size_t>(x1 - x0 + 1)});
    }
  };
  keep(fullRows, v.fluid, lowCell - 1, highCell + 1, lowRow - 1, highRow + 1, fullMoved);
  if (!v.fluid || v.fluidHalf == v.fluid) return;
  const int hw = v.fluidHalf->width, hh = v.fluidHalf->height;
  // The texel is clamped before the margin is added, as in FluidOr, so the rows and columns kept
  // match those read there.
  keep(halfRows, v.fluidHalf, std::min(hw - 1, lowCell / 2) - 1, std::min(hw - 1, highCell / 2) + 1,
       std::min(hh - 1, lowRow / 2) - 1, std::min(hh - 1, highRow / 2) + 1, halfMoved);
}

}  // namespace Kestrum2D::WorldShading
