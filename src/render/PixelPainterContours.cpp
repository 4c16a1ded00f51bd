// Recording polygons as contours, the top-first and banded rasters of a contour list, and
// checkpoints of the painted state.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

#include "render/PixelPainter.h"
#include "render/Workers.h"

namespace Kestrum2D {

namespace {

// Resizes to at least needed and at least doubles when it grows, so appending one element at a
// time stays cheap on average. It never shrinks, and v.size() is room rather than content: the
// live entries are counted by contourCount and vertexCount. Growing can move the elements, so take
// references and pointers after the call.
template <class T>
void GrowTo(std::vector<T>& v, size_t needed) {
  if (v.size() < needed) v.resize(std::max(v.size() * 2, needed));
}

// The range is cut first because casting a float outside the range of int is undefined. The
// negated comparison also sends not-a-number to -1e9, as no ordered comparison with it is true.
int CeilRow(float v) {
  constexpr float limit = 1.0e9f;
  if (!(v > -limit)) v = -limit;
  if (v > limit) v = limit;
  return static_cast<int>(std::ceil(v));
}

}  // namespace

// Stores the polygon with a snapshot of the pen (Owner, ShadeStrength, Clip), so later pen changes
// do not reach it. start is an index rather than a pointer and stays valid when the vertex list
// moves. v must hold start + n points and must not view contourVertices, whose storage the growth
// below can move.
void PixelPainter::Record(std::span<const Vec2> v, int start, int n, RgbaF color, bool edge) {
  GrowTo(contours, static_cast<size_t>(contourCount) + 1);
  GrowTo(contourVertices, static_cast<size_t>(vertexCount) + static_cast<size_t>(n));
  Contour& c = contours[static_cast<size_t>(contourCount++)];
  c.start = vertexCount;
  c.count = n;
  c.color = color;
  c.owner = Owner;
  c.edge = edge;
  c.shadeStrength = ShadeStrength;
  c.clip = Clip;
  std::copy(v.begin() + start, v.begin() + start + n, contourVertices.begin() + vertexCount);
  vertexCount += n;
}

// Only the counts go back to zero. The vectors keep their size, and old entries are overwritten as
// new contours arrive.
void PixelPainter::BeginContours(bool deferRaster) {
  contourCount = 0;
  vertexCount = 0;
  recording = true;
  deferred = deferRaster;
}

// deferred stays as it is. After EndContours or StopRecording it is false, so closing the appended
// stretch with EndContours draws nothing.
void PixelPainter::AppendContours() { recording = true; }

void PixelPainter::EndContours() {
  // Cleared before the raster: RasterContours looks at destination.recording, and with this
  // painter as its own destination it would otherwise append to the list it is walking.
  recording = false;
  if (!deferred) return;
  // Dropped so that a second EndContours does not draw the list again.
  deferred = false;
  RasterContours(*this, DeferredShadeScale, true);
}

void PixelPainter::StopRecording() {
  recording = false;
  deferred = false;
}

// The vertices join one list, so each copied start moves up by this painter's vertex count: with
// 100 vertices here, a contour starting at 12 in r starts at 112. The counts change last because
// both copies use the old ones as offsets.
void PixelPainter::AppendRecorded(const PixelPainter& r) {
  if (r.contourCount == 0) return;
  GrowTo(contours, static_cast<size_t>(contourCount + r.contourCount));
  GrowTo(contourVertices, static_cast<size_t>(vertexCount + r.vertexCount));
  for (int i = 0; i < r.contourCount; ++i) {
    Contour& c = contours[static_cast<size_t>(contourCount + i)];
    c = r.contours[static_cast<size_t>(i)];
    c.start += vertexCount;
  }
  std::copy(r.contourVertices.begin(), r.contourVertices.begin() + r.vertexCount, contourVertices.begin() + vertexCount);
  contourCount += r.contourCount;
  vertexCount += r.vertexCount;
}

// The job points into this painter's lists, so it is valid only while they are neither grown nor
// overwritten. Fields not set here keep their defaults: all rows, no coverage, and box and shades
// left to the raster.
PixelPainter::RasterJob PixelPainter::JobFor(const Contour& c, float shadeScale, bool track) const {
  RasterJob job;
  job.points = contourVertices.data() + c.start;
  job.count = c.count;
  job.color = c.color;
  job.owner = c.owner;
  job.clip = c.clip ? &c.clip : nullptr;
  job.strength = c.shadeStrength * shadeScale;
  job.edge = c.edge;
  job.track = track;
  return job;
}

// A recording destination gets the contours in list order, which keeps their stacking, and its pen
// is left at the last contour's values. Otherwise they are drawn from the last to the first: the
// topmost polygon stamps a pixel first and those below skip it.
void PixelPainter::RasterContours(PixelPainter& destination, float shadeScale, bool trackAll) const {
  if (destination.recording) {
    // Recording into itself would read the list it grows.
    assert(&destination != this);
    for (int i = 0; i < contourCount; ++i) {
      const Contour& c = contours[static_cast<size_t>(i)];
      destination.Owner = c.owner;
      destination.Clip = c.clip;
      // The scale is folded into the recorded strength: 0.5 at a scale of 0.8 is recorded as 0.4,
      // and a later raster of destination multiplies its own scale on top.
      destination.ShadeStrength = c.shadeStrength * shadeScale;
      destination.Poly(contourVertices, c.start, c.count, c.color, c.edge);
    }
    return;
  }
  if (destination.recordOnly) return;
  // Has to precede both rasters: it sizes the coverage buffer they write and picks the stamp of
  // this pass.
  destination.BeginCoverage();
  if (Workers::Parallel() && contourCount >= ParallelMinContours && destination.Height >= 32) {
    destination.RasterBanded(*this, shadeScale, trackAll);
    return;
  }
  for (int i = contourCount - 1; i >= 0; --i) {
    const Contour& c = contours[static_cast<size_t>(i)];
    RasterJob job = JobFor(c, shadeScale, trackAll || c.owner > 0);
    job.coverage = destination.coverage.data();
    job.stamp = destination.coverageStamp;
    Box box = destination.Raster(job, destination.scratch);
    if (!box.Empty()) destination.WidenSlot(c.owner, box);
  }
}

void PixelPainter::ReplayContours(PixelPainter& destination) const {
  // The recording path overwrites destination's pen for each contour. The strength is therefore
  // saved here and put back, while clip and owner are reset rather than restored.
  const float strength = destination.ShadeStrength;
  RasterContours(destination, destination.ReplayShadeScale, destination.recording);
  destination.Clip = nullptr;
  destination.Owner = 0;
  destination.ShadeStrength = strength;
}

// Numbers the passes instead of wiping the buffer for each: going from stamp 7 to 8 frees the
// pixels still holding 7 at no cost. A new canvas size starts over with zeros, and the first stamp
// is then 1.
void PixelPainter::BeginCoverage() {
  const size_t n = static_cast<size_t>(Width) * static_cast<size_t>(Height);
  if (coverage.size() != n) {
    coverage.assign(n, 0);
    coverageStamp = 0;
  }
  // One below the int32 maximum the buffer is wiped and the numbering restarts at 1, so the
  // increment cannot overflow and old stamps cannot be taken for new ones.
  if (coverageStamp >= 2147483646) {
    std::fill(coverage.begin(), coverage.end(), 0);
    coverageStamp = 1;
  } else {
    ++coverageStamp;
  }
}

// Works in stages: measure the contours, shade their columns in parallel, draw horizontal bands in
// parallel, then merge on the calling thread. Each band walks the list top-first but draws only
// its own rows, so bands can write the same canvas and coverage buffers without locks. src may be
// this painter itself.
void PixelPainter::RasterBanded(const PixelPainter& src, float shadeScale, bool trackAll) {
  const int n = src.contourCount;
  const float s = static_cast<float>(CoordinateScale);
  if (contourRow0.size() < static_cast<size_t>(n)) {
    contourRow0.resize(static_cast<size_t>(2 * n));
    contourRow1.resize(static_cast<size_t>(2 * n));
    contourCol0.resize(static_cast<size_t>(2 * n));
    // One entry more than there are contours, because the number of shades of contour j is entry j
    // + 1 minus entry j.
    contourShadeAt.resize(static_cast<size_t>(2 * n + 1));
    contourBounds.resize(static_cast<size_t>(2 * n));
  }
  int rowMin = INT_MAX, rowMax = -1;
  int shades = 0;
  for (int j = 0; j < n; ++j) {
    const Contour& c = src.contours[static_cast<size_t>(j)];
    // The minimum starts at the far canvas edge and the maximum at 0, so a polygon off the canvas
    // gets no rows: wholly above, ay stays Height, y0 becomes Height and y1 is at most Height - 1.
    float ax = static_cast<float>(Width), ay = static_cast<float>(Height), bx = 0, by = 0;
    bool finite = true;
    for (int k = 0; k < c.count; ++k) {
      float y = src.contourVertices[static_cast<size_t>(c.start + k)].y * s;
      float x = src.contourVertices[static_cast<size_t>(c.start + k)].x * s;
      // Needs its own flag, because the min and max below silently pass over not-a-number.
      if (!std::isfinite(x) || !std::isfinite(y)) finite = false;
      ax = std::min(ax, x);
      ay = std::min(ay, y);
      bx = std::max(bx, x);
      by = std::max(by, y);
    }
    // A row counts when its centre lies in ay <= y + 0.5 < by. A polygon from 2 to 5 gives y0 =
    // ceil(1.5) = 2 and y1 = ceil(4.5) - 1 = 4.
    int y0 = std::max(0, CeilRow(ay - 0.5f));
    // Fewer than three points or a non-finite one gives -1, which is below y0 and takes the
    // contour out of every band.
    int y1 = c.count < 3 || !finite ? -1 : std::min(Height - 1, CeilRow(by - 0.5f) - 1);
    contourRow0[static_cast<size_t>(j)] = y0;
    contourRow1[static_cast<size_t>(j)] = y1;
    // Written for skipped contours too, so that their share comes out as zero.
    contourShadeAt[static_cast<size_t>(j)] = shades;
    if (y1 >= y0) {
      rowMin = std::min(rowMin, y0);
      rowMax = std::max(rowMax, y1);
      // Every band the contour crosses reads the same column shades: worked out once below.
      const auto [c0, c1] = ColumnsOf(ax, bx, Width);
      contourCol0[static_cast<size_t>(j)] = c0;
      contourBounds[static_cast<size_t>(j)] = {ax, ay, bx, by};
      shades += std::max(0, c1 - c0 + 1);
    }
  }
  contourShadeAt[static_cast<size_t>(n)] = shades;
  if (rowMax < rowMin) return;
  if (contourShades.size() < static_cast<size_t>(shades)) contourShades.resize(static_cast<size_t>(shades));
  const int parts = std::clamp(Workers::Count(), 1, n);
  Workers::For(parts, [&](int part) {
    // Contiguous shares that use up the list: 50 contours in 8 parts give 0..5, 6..11 and so on up
    // to 43..49. Each contour writes its own stretch of contourShades, so the parts do not
    // collide.
    for (int j = n * part / parts; j < n * (part + 1) / parts; ++j) {
      const int at = contourShadeAt[static_cast<size_t>(j)], count = contourShadeAt[static_cast<size_t>(j) + 1] - at;
      if (count <= 0) continue;
      const int c0 = contourCol0[static_cast<size_t>(j)];
      ShadeColumns(contourBounds[static_cast<size_t>(j)][0], contourBounds[static_cast<size_t>(j)][2], c0, c0 + count - 1,
                   contourShades.data() + at);
    }
  });
  const int k = std::clamp(3 * Workers::Count(), 1, 32);
  const int rows = rowMax - rowMin + 1;
  // Rounded up, and the band count then follows from it: 20 rows with k = 12 give 2 rows per band
  // and 10 bands. Keeping 12 would start the last two past rowMax.
  const int per = (rows + k - 1) / k;
  const int bands = (rows + per - 1) / per;
  if (bandScratch.size() < static_cast<size_t>(bands)) bandScratch.resize(static_cast<size_t>(bands));
  // The buffers are sized before the parallel run and only ever grow. Row spans are as long as the
  // canvas is high because they are indexed by canvas row, not by the row within the band.
  for (int b = 0; b < bands; ++b) {
    BandScratch& band = bandScratch[static_cast<size_t>(b)];
    if (band.boxes.size() < static_cast<size_t>(n)) band.boxes.resize(static_cast<size_t>(2 * n));
    if (band.raster.hits.size() < 64) band.raster.hits.resize(64);
    if (band.raster.edgeNext.size() < 64) band.raster.edgeNext.resize(64);
    if (band.raster.active.size() < 64) band.raster.active.resize(64);
    if (band.raster.columnShade.size() < static_cast<size_t>(Width)) band.raster.columnShade.resize(static_cast<size_t>(Width), ColumnShadeBase);
    if (band.raster.bucket.size() < static_cast<size_t>(Height) + 1) band.raster.bucket.resize(static_cast<size_t>(Height) + 1, -1);
    if (band.rowStart.size() < static_cast<size_t>(Height)) band.rowStart.resize(static_cast<size_t>(Height)), band.rowEnd.resize(static_cast<size_t>(Height));
  }
  Workers::For(bands, [&](int b) {
    BandScratch& band = bandScratch[static_cast<size_t>(b)];
    const int first = rowMin + b * per;
    const int last = std::min(rowMax, first + per - 1);
    // Bands next to each other would share the cache lines of the painter's row spans.
    std::fill(band.rowStart.begin() + first, band.rowStart.begin() + last + 1, Width);
    // Width and -1 form an empty span, so a row the band leaves undrawn widens nothing in the min
    // and max merge.
    std::fill(band.rowEnd.begin() + first, band.rowEnd.begin() + last + 1, -1);
    for (int j = n - 1; j >= 0; --j) {
      Box& box = band.boxes[static_cast<size_t>(j)];
      // Reset before the skip below: bandScratch outlives the call, and a box left by an earlier
      // raster would be merged into this contour's.
      box = Box{};
      if (contourRow1[static_cast<size_t>(j)] < first || contourRow0[static_cast<size_t>(j)] > last) continue;
      const Contour& c = src.contours[static_cast<size_t>(j)];
      RasterJob job = src.JobFor(c, shadeScale, trackAll || c.owner > 0);
      job.firstRow = first;
      job.lastRow = last;
      job.coverage = coverage.data();
      job.stamp = coverageStamp;
      // The box is the whole polygon's rather than the band's part, so the shading does not jump
      // where two bands meet.
      job.bounds = contourBounds[static_cast<size_t>(j)].data();
      job.columnShade = contourShades.data() + contourShadeAt[static_cast<size_t>(j)];
      job.rowStart = band.rowStart.data();
      job.rowEnd = band.rowEnd.data();
      box = Raster(job, band.raster);
    }
  });
  for (int b = 0; b < bands; ++b) {
    const BandScratch& band = bandScratch[static_cast<size_t>(b)];
    // The same rows the band drew. Its other entries can be leftovers of earlier rasters and must
    // not be merged.
    for (int r = rowMin + b * per, last = std::min(rowMax, r + per - 1); r <= last; ++r) {
      OwnedRowStart[static_cast<size_t>(r)] = std::min(OwnedRowStart[static_cast<size_t>(r)], band.rowStart[static_cast<size_t>(r)]);
      OwnedRowEnd[static_cast<size_t>(r)] = std::max(OwnedRowEnd[static_cast<size_t>(r)], band.rowEnd[static_cast<size_t>(r)]);
    }
  }
  // Slots are shared, so they are widened here after the bands have finished, once per drawn
  // contour and in the order of the sequential loop.
  for (int j = n - 1; j >= 0; --j) {
    Box all;
    for (int b = 0; b < bands; ++b) {
      const Box& box = bandScratch[static_cast<size_t>(b)].boxes[static_cast<size_t>(j)];
      if (box.Empty()) continue;
      all.x0 = std::min(all.x0, box.x0);
      all.x1 = std::max(all.x1, box.x1);
      all.y0 = std::min(all.y0, box.y0);
      all.y1 = std::max(all.y1, box.y1);
    }
    if (!all.Empty()) WidenSlot(src.contours[static_cast<size_t>(j)].owner, all);
  }
}

// Copies pixels and owners only inside the owner boxes. Elsewhere the saved buffers may hold
// leftovers of an earlier checkpoint, which are not read because copying back follows the saved
// boxes.
void PixelPainter::Checkpoint() {
  const size_t n = Pixels.size();
  if (saved.pixels.size() != n) {
    saved.pixels.assign(n, Engine::Rgba8{});
    saved.owners.assign(n, 0);
  }
  saved.rowStart = OwnedRowStart;
  saved.rowEnd = OwnedRowEnd;
  saved.ids = OwnerIds;
  saved.x0 = OwnerX0;
  saved.x1 = OwnerX1;
  saved.y0 = OwnerY0;
  saved.y1 = OwnerY1;
  saved.ownerCount = OwnerCount;
  ForEachBoxRun(OwnerX0.data(), OwnerX1.data(), OwnerY0.data(), OwnerY1.data(), OwnerCount, [this](size_t a, size_t b) {
    std::copy(Pixels.begin() + static_cast<ptrdiff_t>(a), Pixels.begin() + static_cast<ptrdiff_t>(b), saved.pixels.begin() + static_cast<ptrdiff_t>(a));
    std::copy(Owners.begin() + static_cast<ptrdiff_t>(a), Owners.begin() + static_cast<ptrdiff_t>(b), saved.owners.begin() + static_cast<ptrdiff_t>(a));
  });
  saved.contours = contourCount;
  saved.vertices = vertexCount;
  saved.shade = DeferredShadeScale;
  hasCheckpoint = true;
}

// Walks d.keptRuns, so runs built from another checkpoint would copy the wrong pixels. The run
// indices serve both painters, which therefore need the same canvas size.
void PixelPainter::CopyCheckpointInto(PixelPainter& d) const {
  if (d.OwnerIds.size() < saved.ids.size()) {
    d.OwnerIds.resize(saved.ids.size(), 0);
    d.OwnerX0.resize(saved.ids.size(), INT_MAX);
    d.OwnerY0.resize(saved.ids.size(), INT_MAX);
    d.OwnerX1.resize(saved.ids.size(), -1);
    d.OwnerY1.resize(saved.ids.size(), -1);
  }
  std::copy(saved.ids.begin(), saved.ids.begin() + saved.ownerCount, d.OwnerIds.begin());
  std::copy(saved.x0.begin(), saved.x0.begin() + saved.ownerCount, d.OwnerX0.begin());
  std::copy(saved.x1.begin(), saved.x1.begin() + saved.ownerCount, d.OwnerX1.begin());
  std::copy(saved.y0.begin(), saved.y0.begin() + saved.ownerCount, d.OwnerY0.begin());
  std::copy(saved.y1.begin(), saved.y1.begin() + saved.ownerCount, d.OwnerY1.begin());
  d.OwnerCount = saved.ownerCount;
  d.lastOwner = INT_MIN;
  d.lastSlot = -1;
  for (const auto& [a, b] : d.keptRuns) {
    std::copy(saved.pixels.begin() + static_cast<ptrdiff_t>(a), saved.pixels.begin() + static_cast<ptrdiff_t>(b), d.Pixels.begin() + static_cast<ptrdiff_t>(a));
    std::copy(saved.owners.begin() + static_cast<ptrdiff_t>(a), saved.owners.begin() + static_cast<ptrdiff_t>(b), d.Owners.begin() + static_cast<ptrdiff_t>(a));
  }
  d.OwnedRowStart = saved.rowStart;
  d.OwnedRowEnd = saved.rowEnd;
}

// keptRuns is rebuilt before the early returns, since the copy that follows relies on it even when
// nothing is cleared here.
void PixelPainter::ClearForCheckpoint(const Saved& from) {
  keptRuns.clear();
  ForEachBoxRun(from.x0.data(), from.x1.data(), from.y0.data(), from.y1.data(), from.ownerCount,
                [this](size_t a, size_t b) { keptRuns.emplace_back(a, b); });
  if (recordOnly) {
    Clear();
    return;
  }
  // The same boxes (geometry reused as it was): the copy writes everything they cover.
  const auto n = static_cast<ptrdiff_t>(OwnerCount);
  // Ids are not compared: the copy replaces them, and the boxes alone decide which pixels it
  // writes.
  if (OwnerCount == from.ownerCount && std::equal(OwnerX0.begin(), OwnerX0.begin() + n, from.x0.begin()) &&
      std::equal(OwnerX1.begin(), OwnerX1.begin() + n, from.x1.begin()) &&
      std::equal(OwnerY0.begin(), OwnerY0.begin() + n, from.y0.begin()) &&
      std::equal(OwnerY1.begin(), OwnerY1.begin() + n, from.y1.begin())) {
    OwnerCount = 0;
    lastOwner = INT_MIN;
    lastSlot = -1;
    return;
  }
  // Both run lists rise through the pixel indices; what the checkpoint's runs cover is written
  // whole by the copy that follows, so only the rest is cleared.
  clearRuns.clear();
  ForEachBoxRun(OwnerX0.data(), OwnerX1.data(), OwnerY0.data(), OwnerY1.data(), OwnerCount,
                [this](size_t a, size_t b) { clearRuns.emplace_back(a, b); });
  auto clear = [this](size_t a, size_t b) {
    std::memset(static_cast<void*>(Pixels.data() + a), 0, (b - a) * sizeof(Engine::Rgba8));
    std::memset(static_cast<void*>(Owners.data() + a), 0, (b - a) * sizeof(int32_t));
  };
  // Subtracts the kept runs from the cleared ones. With 10..20 to clear and 5..12 and 15..17 kept
  // (ends exclusive), 12..15 and 17..20 are wiped. k never steps back because both lists rise.
  size_t k = 0;
  for (auto [a, b] : clearRuns) {
    while (a < b) {
      while (k < keptRuns.size() && keptRuns[k].second <= a) ++k;
      if (k == keptRuns.size() || keptRuns[k].first >= b) {
        clear(a, b);
        break;
      }
      if (keptRuns[k].first > a) clear(a, keptRuns[k].first);
      a = keptRuns[k].second;
    }
  }
  // The slots and the row spans are the checkpoint's after the copy.
  OwnerCount = 0;
  lastOwner = INT_MIN;
  lastSlot = -1;
}

void PixelPainter::RestoreCheckpoint() {
  assert(hasCheckpoint);
  if (!hasCheckpoint) return;
  ClearForCheckpoint(saved);
  CopyCheckpointInto(*this);
  // Contours recorded after the checkpoint are dropped by lowering the counts.
  contourCount = saved.contours;
  vertexCount = saved.vertices;
}

// The shade scale must match exactly because it is already worked into the saved pixels. A contour
// count below the saved one means the list was restarted, so nothing can continue from the
// checkpoint.
bool PixelPainter::CanSeed(const PixelPainter& d) const {
  return &d != this && hasCheckpoint && !d.recordOnly && d.Width == Width && d.Height == Height &&
         d.CoordinateScale == CoordinateScale && saved.shade == d.ReplayShadeScale && !d.recording &&
         contourCount >= saved.contours;
}

// Call only when CanSeed(d) holds; nothing is checked here.
void PixelPainter::SeedFromCheckpoint(PixelPainter& d) const {
  const float strength = d.ShadeStrength;
  d.ClearForCheckpoint(saved);
  CopyCheckpointInto(d);
  // Drawn in list order without coverage, so later contours go over the checkpoint and over each
  // other. With 40 contours saved and 43 recorded, only 40, 41 and 42 are rasterised.
  for (int i = saved.contours; i < contourCount; ++i) {
    const Contour& c = contours[static_cast<size_t>(i)];
    Box box = d.Raster(JobFor(c, d.ReplayShadeScale, c.owner > 0), d.scratch);
    if (!box.Empty()) d.WidenSlot(c.owner, box);
  }
  d.Clip = nullptr;
  d.Owner = 0;
  d.ShadeStrength = strength;
}

}  // namespace Kestrum2D
