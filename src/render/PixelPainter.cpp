/*
 * Fills shaded polygons into a pixel buffer and notes in a parallel buffer which owner drew each
 * pixel. Poly records the shape, rasterises it, or both, then widens the bounding box in its
 * owner's slot. Those boxes drive the rest: Clear wipes only what they cover, and Apply copies
 * only the current boxes and those of the previous upload. Raster does not touch the slots, so its
 * caller must merge the returned box or the pixels will outlive Clear. A frame runs as Clear,
 * drawing, then Apply.
 */
#include "render/PixelPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>


namespace Kestrum2D {

namespace {

constexpr int SlotCapacity = 32;

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// ceil for raster coordinates, kept inside int range.
int CeilToInt(float v) {
  // Stays well inside int range, leaving room for the small offsets callers add.
  constexpr float limit = 1.0e9f;
  if (v < -limit) v = -limit;
  if (v > limit) v = limit;
  return static_cast<int>(std::ceil(v));
}


// Only grows, and fill reaches just the new elements; old contents stay as they were.
void EnsureSize(std::vector<float>& v, size_t n, float fill = 0) {
  if (v.size() < n) v.resize(n, fill);
}

// (j / 19) * 0.055 for the dither phases j.
const std::array<float, 19>& DitherShades() {
  static const std::array<float, 19> shades = [] {
    std::array<float, 19> d{};
    for (int j = 0; j < 19; ++j) d[static_cast<size_t>(j)] = (static_cast<float>(j) / 19.0f) * 0.055f;
    return d;
  }();
  return shades;
}
void EnsureSize(std::vector<int>& v, size_t n, int fill) {
  if (v.size() < n) v.resize(n, fill);
}

}  // namespace

// Takes the size in canvas units and stores Width and Height in buffer pixels, so 320 wide at
// scale 2 gives 640. The scale is held to 1 through 3.
PixelPainter::PixelPainter(int w, int h, int coordinateScale) {
  CoordinateScale = coordinateScale < 2 ? 1 : (coordinateScale > 3 ? 3 : coordinateScale);
  Width = std::max(0, w) * CoordinateScale;
  Height = std::max(0, h) * CoordinateScale;
  const size_t n = static_cast<size_t>(Width) * static_cast<size_t>(Height);
  Pixels.assign(n, Engine::Rgba8{});
  Owners.assign(n, 0);
  // A start of Width and an end of -1 mark an empty row, so the first min and max take the drawn
  // span as it is.
  OwnedRowStart.assign(static_cast<size_t>(Height), Width);
  OwnedRowEnd.assign(static_cast<size_t>(Height), -1);
  OwnerIds.assign(SlotCapacity, 0);
  OwnerX0.assign(SlotCapacity, INT_MAX);
  OwnerY0.assign(SlotCapacity, INT_MAX);
  OwnerX1.assign(SlotCapacity, -1);
  OwnerY1.assign(SlotCapacity, -1);
  scratch.hits.resize(64);
  scratch.edgeNext.resize(64);
  scratch.active.resize(64);
  scratch.columnShade.resize(static_cast<size_t>(Width), PixelPainter::ColumnShadeBase);
  // Raster expects every bucket to be -1 on entry and leaves them so.
  scratch.bucket.assign(static_cast<size_t>(Height) + 1, -1);
  Texture = std::make_shared<Engine::Texture2D>(std::max(1, Width), std::max(1, Height), Engine::TextureFormat::RGBA32, false);
  Texture->SetFilter(Engine::FilterMode::Point);
  Clear();
}

// Allocates no pixels, row spans or texture, which is why Raster, Clear and Apply test recordOnly
// before touching them.
PixelPainter::PixelPainter(int w, int h, RecordOnlyTag) : recordOnly(true) {
  Width = std::max(0, w);
  Height = std::max(0, h);
  OwnerIds.assign(SlotCapacity, 0);
  OwnerX0.assign(SlotCapacity, INT_MAX);
  OwnerY0.assign(SlotCapacity, INT_MAX);
  OwnerX1.assign(SlotCapacity, -1);
  OwnerY1.assign(SlotCapacity, -1);
}

void PixelPainter::Poly(std::span<const Vec2> v, int start, int n, RgbaF color, bool edge) {
  if (start < 0 || n < 0 || static_cast<size_t>(start) + static_cast<size_t>(n) > v.size()) return;
  // Recording comes before the n < 3 test, so shapes too small to fill are still passed to Record.
  // In deferred mode nothing is drawn now.
  if (recording) {
    Record(v, start, n, color, edge);
    if (deferred) return;
  }
  if (n < 3 || recordOnly) return;
  RasterJob job;
  job.points = v.data() + start;
  job.count = n;
  job.color = color;
  job.owner = Owner;
  job.clip = Clip ? &Clip : nullptr;
  job.strength = ShadeStrength;
  job.edge = edge;
  job.track = Owner > 0 || recording;
  Box box = Raster(job, scratch);
  // Owner 0 gets a slot as well; without one, Clear would leave its pixels behind.
  if (!box.Empty()) WidenSlot(Owner, box);
}

void PixelPainter::Poly(std::span<const Vec2> v, RgbaF color, bool edge) {
  Poly(v, 0, static_cast<int>(v.size()), color, edge);
}

void PixelPainter::Line(Vec2 a, Vec2 b, float width, RgbaF c) {
  float nx = -(b.y - a.y), ny = b.x - a.x;
  float len = std::sqrt(nx * nx + ny * ny);
  // A zero-length segment gives a zero normal and a degenerate quad that draws nothing.
  float k = len > 1e-5f && std::isfinite(len) ? width * 0.5f / len : 0.0f;
  // Half the width to each side: from (0, 0) to (10, 0) with width 2, d is (0, 1) and the quad
  // spans y from -1 to 1. The ends are cut flat at a and b.
  Vec2 d{nx * k, ny * k};
  const Vec2 quad[4] = {{a.x + d.x, a.y + d.y}, {b.x + d.x, b.y + d.y}, {b.x - d.x, b.y - d.y}, {a.x - d.x, a.y - d.y}};
  Poly(quad, c, false);
}

void PixelPainter::Clear() {
  if (recordOnly) {
    OwnerCount = 0;
    lastOwner = INT_MIN;
    lastSlot = -1;
    return;
  }
  // Must run before OwnerCount is reset, since the slots tell which pixels to wipe.
  ForEachBoxRun(OwnerX0.data(), OwnerX1.data(), OwnerY0.data(), OwnerY1.data(), OwnerCount, [this](size_t a, size_t b) {
    std::memset(static_cast<void*>(Pixels.data() + a), 0, (b - a) * sizeof(Engine::Rgba8));
    std::memset(static_cast<void*>(Owners.data() + a), 0, (b - a) * sizeof(int32_t));
  });
  OwnerCount = 0;
  // The cached slot would otherwise point at an entry that no longer counts.
  lastOwner = INT_MIN;
  lastSlot = -1;
  std::fill(OwnedRowStart.begin(), OwnedRowStart.end(), Width);
  std::fill(OwnedRowEnd.begin(), OwnedRowEnd.end(), -1);
}

void PixelPainter::Apply() {
  if (recordOnly || !Texture || Width <= 0 || Height <= 0) return;
  Engine::Texture2D& t = *Texture;
  const size_t n = static_cast<size_t>(OwnerCount);
  // Partial copying relies on the texture still holding the last upload. A different texture, a
  // changed update count or another size breaks that, so everything is sent.
  if (uploadedTexture != &t || uploadedCount != t.UpdateCount() || t.Width() != Width || t.Height() != Height) {
    t.SetPixels(Pixels);
  } else {
    // Pixels outside every owner box are transparent here and, since the last upload, there.
    const size_t m = uploadX0.size();
    // The earlier boxes are included so that places a shape has left are overwritten with
    // transparency. If an owner moves from columns 10-20 to 30-40, both ranges are copied.
    unionX0.assign(OwnerX0.begin(), OwnerX0.begin() + static_cast<ptrdiff_t>(n));
    unionX1.assign(OwnerX1.begin(), OwnerX1.begin() + static_cast<ptrdiff_t>(n));
    unionY0.assign(OwnerY0.begin(), OwnerY0.begin() + static_cast<ptrdiff_t>(n));
    unionY1.assign(OwnerY1.begin(), OwnerY1.begin() + static_cast<ptrdiff_t>(n));
    unionX0.insert(unionX0.end(), uploadX0.begin(), uploadX0.end());
    unionX1.insert(unionX1.end(), uploadX1.begin(), uploadX1.end());
    unionY0.insert(unionY0.end(), uploadY0.begin(), uploadY0.end());
    unionY1.insert(unionY1.end(), uploadY1.begin(), uploadY1.end());
    Engine::Rgba8* out = t.Pixels().data();
    ForEachBoxRun(unionX0.data(), unionX1.data(), unionY0.data(), unionY1.data(), static_cast<int>(n + m), [&](size_t a, size_t b) {
      std::memcpy(static_cast<void*>(out + a), Pixels.data() + a, (b - a) * sizeof(Engine::Rgba8));
    });
  }
  uploadX0.assign(OwnerX0.begin(), OwnerX0.begin() + static_cast<ptrdiff_t>(n));
  uploadX1.assign(OwnerX1.begin(), OwnerX1.begin() + static_cast<ptrdiff_t>(n));
  uploadY0.assign(OwnerY0.begin(), OwnerY0.begin() + static_cast<ptrdiff_t>(n));
  uploadY1.assign(OwnerY1.begin(), OwnerY1.begin() + static_cast<ptrdiff_t>(n));
  uploadedBoxes.clear();
  for (size_t s = 0; s < n; ++s) {
    const Box b{std::max(0, OwnerX0[s]), std::max(0, OwnerY0[s]), std::min(Width - 1, OwnerX1[s]), std::min(Height - 1, OwnerY1[s])};
    if (!b.Empty()) uploadedBoxes.push_back(b);
  }
  t.Apply(false);
  uploadedTexture = &t;
  // Read after the upload, so that only updates made by others show up as a difference next time.
  uploadedCount = t.UpdateCount();
}

PixelPainter::Box PixelPainter::Bounds(std::span<const Box> boxes) {
  Box all;
  for (const Box& b : boxes) {
    // An empty box can still hold coordinates that would stretch the result.
    if (b.Empty()) continue;
    all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
  }
  return all;
}

// Remembers the last owner found, since successive shapes often share one; otherwise it searches
// the slots in use. Returns -1 for an owner without a slot.
int PixelPainter::SlotOf(int owner) {
  if (owner == lastOwner) return lastSlot;
  for (int s = 0; s < OwnerCount; ++s) {
    if (OwnerIds[s] == owner) {
      lastOwner = owner;
      lastSlot = s;
      return s;
    }
  }
  return -1;
}

int PixelPainter::SlotFor(int owner) {
  int s = SlotOf(owner);
  if (s >= 0) return s;
  if (OwnerCount == static_cast<int>(OwnerIds.size())) GrowSlots();
  s = OwnerCount++;
  OwnerIds[s] = owner;
  // Clear only resets the count, so a reused slot still holds its old box and has to be emptied
  // here.
  OwnerX0[s] = INT_MAX;
  OwnerY0[s] = INT_MAX;
  OwnerX1[s] = -1;
  OwnerY1[s] = -1;
  lastOwner = owner;
  lastSlot = s;
  return s;
}

// Doubles the arrays and keeps their contents. Slots are indices, so lastSlot stays valid.
void PixelPainter::GrowSlots() {
  size_t n = std::max<size_t>(SlotCapacity, OwnerIds.size() * 2);
  OwnerIds.resize(n, 0);
  OwnerX0.resize(n, INT_MAX);
  OwnerY0.resize(n, INT_MAX);
  OwnerX1.resize(n, -1);
  OwnerY1.resize(n, -1);
}

void PixelPainter::WidenSlot(int owner, const Box& box) {
  int s = SlotFor(owner);
  OwnerX0[s] = std::min(OwnerX0[s], box.x0);
  OwnerY0[s] = std::min(OwnerY0[s], box.y0);
  OwnerX1[s] = std::max(OwnerX1[s], box.x1);
  OwnerY1[s] = std::max(OwnerY1[s], box.y1);
}

Engine::Image PixelPainter::ToImage() const {
  Engine::Image image;
  image.width = Width;
  image.height = Height;
  image.pixels = Pixels;
  return image;
}

// Even-odd test: counts the edges crossed to the right of the point. For a square from (0, 0) to
// (4, 4), (1, 2) crosses one edge and is inside, while (5, 2) crosses none. The strict comparisons
// count a shared vertex once and drop horizontal edges before the division.
bool PixelPainter::Inside(std::span<const Vec2> v, float x, float y) {
  bool inside = false;
  const size_t n = v.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    if ((y < v[j].y) != (y < v[i].y) && x < v[i].x + (y - v[i].y) * (v[j].x - v[i].x) / (v[j].y - v[i].y)) {
      inside = !inside;
    }
  }
  return inside;
}

std::pair<int, int> PixelPainter::ColumnsOf(float minX, float maxX, int width) {
  return {std::max(0, CeilToInt(minX - 0.5f)), std::min(width - 1, CeilToInt(maxX - 0.5f) - 1)};
}

// Half a sine wave across the shape: the base at its sides and 0.21 more in the middle. It is
// measured from the unclipped minX, so a shape partly off the canvas keeps its shading. The
// minimum span of 1 prevents division by zero.
void PixelPainter::ShadeColumns(float minX, float maxX, int c0, int c1, float* out) {
  const float spanX = std::max(maxX - minX, 1.0f);
  for (int c = c0; c <= c1; ++c)
    out[c - c0] = ColumnShadeBase + 0.21f * std::sin((static_cast<float>(c) - minX) / spanX * 3.1415927f);
}

// Scanline fill with an active edge list. Returns the inclusive box of the spans it filled, which
// stays empty if there were none. The scratch buffers are modified throughout, so calls running at
// the same time need separate ones.
PixelPainter::Box PixelPainter::Raster(const RasterJob& job, RasterScratch& sc) {
  Box drawn;
  const int n = job.count;
  const Vec2* v = job.points;
  if (n < 3 || !v || recordOnly || Width <= 0 || Height <= 0) return drawn;
  const float s = static_cast<float>(CoordinateScale);

  float minX = static_cast<float>(Width), minY = static_cast<float>(Height), maxX = 0, maxY = 0;
  // Given bounds must already be in buffer pixels. They also bypass the finite check below, so the
  // caller has to have made it.
  if (job.bounds) {
    minX = job.bounds[0], minY = job.bounds[1], maxX = job.bounds[2], maxY = job.bounds[3];
  } else {
    for (int i = 0; i < n; ++i) {
      float x = v[i].x * s, y = v[i].y * s;
      // Points that are not numbers have no place on the canvas.
      if (!std::isfinite(x) || !std::isfinite(y)) return drawn;
      minX = std::min(minX, x);
      minY = std::min(minY, y);
      maxX = std::max(maxX, x);
      maxY = std::max(maxY, y);
    }
  }
  // The job may limit the rows, but shading still uses the full minY and maxY, so parts filled
  // separately match.
  const int firstRow = std::max({0, CeilToInt(minY - 0.5f), job.firstRow});
  const int lastRow = std::min({Height - 1, CeilToInt(maxY - 0.5f) - 1, job.lastRow});
  if (lastRow < firstRow) return drawn;

  // Horizontal profile over the polygon's columns (the other columns keep what they had).
  EnsureSize(sc.columnShade, static_cast<size_t>(Width), ColumnShadeBase);
  const auto [c0, c1] = ColumnsOf(minX, maxX, Width);
  if (c0 <= c1) {
    float* shade = sc.columnShade.data() + c0;
    if (job.columnShade) std::copy(job.columnShade, job.columnShade + (c1 - c0 + 1), shade);
    else ShadeColumns(minX, maxX, c0, c1, shade);
  }

  // Edge table: edge i runs from point i-1 to point i, bucketed by the row before its lowest end.
  EnsureSize(sc.hits, static_cast<size_t>(n));
  EnsureSize(sc.edgeNext, static_cast<size_t>(n), -1);
  EnsureSize(sc.active, static_cast<size_t>(n), -1);
  EnsureSize(sc.bucket, static_cast<size_t>(Height) + 1, -1);
  const int rows = lastRow - firstRow + 1;
  for (int i = 0; i < n; ++i) {
    const Vec2& p = v[i == 0 ? n - 1 : i - 1];
    const Vec2& q = v[i];
    // A horizontal edge never crosses a row centre, and its zero height would be a divisor later.
    if (p.y == q.y) continue;
    int row = CeilToInt(std::min(p.y, q.y) * s - 0.5f) - 1;
    // Edges that start below the first row go into bucket 0 so they are active from the outset.
    int b = std::max(0, row - firstRow);
    if (b >= rows) continue;
    // Pushes the edge onto the front of the bucket's linked list.
    sc.edgeNext[static_cast<size_t>(i)] = sc.bucket[static_cast<size_t>(b)];
    sc.bucket[static_cast<size_t>(b)] = i;
  }

  const float spanY = std::max(maxY - minY, 1.0f);
  const uint8_t alpha = Channel(job.color.a);
  const bool flat = job.strength == 1.0f;
  const float t = Clamp01(job.strength);
  // The job's fields in locals: the pixel writes below could otherwise alias them.
  const float red = job.color.r, green = job.color.g, blue = job.color.b;
  const int owner = job.owner;
  int32_t* const coverage = job.coverage;
  const int32_t stamp = job.stamp;
  const ClipFn* const clip = job.clip;
  const float* const columnShade = sc.columnShade.data();
  int32_t* const rowStart = job.rowStart ? job.rowStart : OwnedRowStart.data();
  int32_t* const rowEnd = job.rowEnd ? job.rowEnd : OwnedRowEnd.data();
  const std::array<float, 19>& dither = DitherShades();
  int activeCount = 0;
  for (int r = firstRow; r <= lastRow; ++r) {
    int& head = sc.bucket[static_cast<size_t>(r - firstRow)];
    for (int e = head; e >= 0; e = sc.edgeNext[static_cast<size_t>(e)]) sc.active[static_cast<size_t>(activeCount++)] = e;
    // Emptying each bucket as it is read restores the -1 state for the next call.
    head = -1;

    // The row centre is taken back to the points' own units; the crossings are scaled up again
    // when stored.
    const float ys = (static_cast<float>(r) + 0.5f) / s;
    int hitCount = 0;
    for (int k = 0; k < activeCount;) {
      int i = sc.active[static_cast<size_t>(k)];
      const Vec2& p = v[i == 0 ? n - 1 : i - 1];
      const Vec2& q = v[i];
      // A point exactly on the row centre counts as not above, so a vertex shared by two edges is
      // not counted twice on the way through.
      bool pAbove = p.y > ys, qAbove = q.y > ys;
      if (pAbove != qAbove) {
        sc.hits[static_cast<size_t>(hitCount++)] = (q.x + (ys - q.y) * (p.x - q.x) / (p.y - q.y)) * s;
        ++k;
      } else if (pAbove) {
        ++k;
      } else {
        // Both ends are behind, so the edge is finished. The last active edge takes its place, and
        // k stays put so that one is tested too.
        sc.active[static_cast<size_t>(k)] = sc.active[static_cast<size_t>(--activeCount)];
      }
    }
    if (hitCount < 2) continue;
    // Insertion sort, as a row usually has few crossings. The spans below need them in ascending
    // order.
    for (int a = 1; a < hitCount; ++a) {
      float x = sc.hits[static_cast<size_t>(a)];
      int b = a - 1;
      while (b >= 0 && sc.hits[static_cast<size_t>(b)] > x) {
        sc.hits[static_cast<size_t>(b) + 1] = sc.hits[static_cast<size_t>(b)];
        --b;
      }
      sc.hits[static_cast<size_t>(b + 1)] = x;
    }

    const float vf = (static_cast<float>(r) - minY) / spanY;
    const float rowShade = 0.2f * vf;
    float edgeFactor = 1.0f;
    if (job.edge) {
      // With rows spanning 0 to 100, row 97 is brightened by 7 percent and row 3 darkened by 18.
      if (vf > 0.95f) edgeFactor = 1.07f;
      else if (vf < 0.055f) edgeFactor = 0.82f;
    }
    const size_t rowBase = static_cast<size_t>(r) * Width;
    // Crossings pair up as entry and exit, so overlapping parts of one outline leave holes.
    for (int h = 0; h + 1 < hitCount; h += 2) {
      const int x0 = std::max(0, CeilToInt(sc.hits[static_cast<size_t>(h)] - 0.5f));
      const int x1 = std::min(Width - 1, CeilToInt(sc.hits[static_cast<size_t>(h) + 1] - 0.5f) - 1);
      if (x1 < x0) continue;
      if (job.track) {
        rowStart[r] = std::min(rowStart[r], x0);
        rowEnd[r] = std::max(rowEnd[r], x1);
      }
      // The box covers whole spans, including pixels that the clip or coverage tests then skip.
      drawn.x0 = std::min(drawn.x0, x0);
      drawn.x1 = std::max(drawn.x1, x1);
      drawn.y0 = std::min(drawn.y0, r);
      drawn.y1 = std::max(drawn.y1, r);
      // The dither phase follows the column, whether or not the pixel is drawn.
      int j = (17 * r + 31 * x0) % 19;
      Engine::Rgba8* pixels = Pixels.data() + rowBase;
      int32_t* owners = Owners.data() + rowBase;
      int32_t* covered = coverage ? coverage + rowBase : nullptr;
      // One column adds 31, which is 12 modulo 19. From 10 the phase becomes 22 - 19 = 3, the same
      // as subtracting 7, so no division is needed per pixel.
      for (int c = x0; c <= x1; ++c, j = j >= 7 ? j - 7 : j + 12) {
        // The first shape to reach a pixel under this stamp keeps it. A new stamp value makes all
        // pixels free again without clearing the buffer.
        if (covered && covered[c] == stamp) continue;
        // The clip function works in canvas units, so all buffer pixels of one unit get the same
        // answer.
        if (clip && !(*clip)(c / CoordinateScale, r / CoordinateScale)) continue;
        float k = columnShade[c] + rowShade + dither[static_cast<size_t>(j)];
        k *= edgeFactor;
        // Strength scales the distance from 1: a factor of 1.2 at strength 0.5 becomes 1.1, and
        // strength 0 leaves the plain colour.
        if (!flat) k = t * (k - 1.0f) + 1.0f;
        pixels[c] = Engine::Rgba8{Channel(red * k), Channel(green * k), Channel(blue * k), alpha};
        // Written for owner 0 too, so an unowned shape drawn on top takes the pixel from the body
        // below.
        owners[c] = owner;
        if (covered) covered[c] = stamp;
      }
    }
  }
  return drawn;
}

}  // namespace Kestrum2D
