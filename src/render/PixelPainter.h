#pragma once
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Image.h"
#include "engine/core/Vec2.h"
#include "engine/graphics/Texture2D.h"
#include "world/RgbaF.h"

namespace Kestrum2D {

// CPU polygon filler. Keeps an RGBA canvas, the owner id of the polygon that last wrote each
// pixel, per-owner boxes and per-row painted spans. Pixel (x, y) is element y * Width + x, row 0
// at the bottom. Vertices are given in base units and scaled by CoordinateScale.
class PixelPainter {
 public:
  // Points are in base units.
  using Vec2 = Engine::Vec2;
  // Per-pixel mask in base units: false leaves the pixel alone.
  using ClipFn = std::function<bool(int x, int y)>;

  // A recorded polygon.
  struct Contour {
    int start = 0;
    int count = 0;
    RgbaF color;
    int owner = 0;
    bool edge = false;
    float shadeStrength = 1;
    ClipFn clip;
  };

  // Working buffers of one raster call; a band of a parallel raster owns its own.
  struct RasterScratch {
    std::vector<float> hits;
    // ColumnShadeBase + 0.21 * the horizontal profile, by column.
    std::vector<float> columnShade;
    std::vector<int> edgeNext;
    std::vector<int> active;
    std::vector<int> bucket;
  };

  // The shade of a column before its horizontal profile.
  static constexpr float ColumnShadeBase = 0.64f;

  // Inclusive pixel box; empty when x1 < x0.
  struct Box {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    bool Empty() const { return x1 < x0 || y1 < y0; }
  };

  // One polygon for the raster. Rows outside firstRow..lastRow are not drawn (the shading still
  // follows the whole polygon's box). With coverage set, pixels already holding the stamp are
  // skipped and drawn pixels take it.
  struct RasterJob {
    const Vec2* points = nullptr;
    int count = 0;
    RgbaF color;
    int owner = 0;
    const ClipFn* clip = nullptr;
    float strength = 1;
    bool edge = false;
    bool track = false;
    int firstRow = 0;
    int lastRow = INT_MAX;
    int32_t* coverage = nullptr;
    int32_t stamp = 0;
    // Worked out before, else by the raster: the polygon's box on the canvas (min x, min y, max
    // x, max y; all points finite) and its column shades (ColumnsOf).
    const float* bounds = nullptr;
    const float* columnShade = nullptr;
    // Where the drawn rows' spans widen (by row); the painter's own when null.
    int32_t* rowStart = nullptr;
    int32_t* rowEnd = nullptr;
  };

  // The columns c0..c1 (empty when c1 < c0) of a polygon spanning minX..maxX on the canvas, and
  // their shades into out[0 .. c1 - c0].
  static std::pair<int, int> ColumnsOf(float minX, float maxX, int width);
  static void ShadeColumns(float minX, float maxX, int c0, int c1, float* out);

  PixelPainter(int w, int h, int coordinateScale = 1);
  // A painter that can only record deferred contours: no pixels, owners, spans or texture.
  struct RecordOnlyTag {};
  PixelPainter(int w, int h, RecordOnlyTag);

  int Width = 0;
  int Height = 0;
  int CoordinateScale = 1;
  std::vector<Engine::Rgba8> Pixels;
  std::vector<int32_t> Owners;
  std::vector<int32_t> OwnedRowStart;
  std::vector<int32_t> OwnedRowEnd;

  int OwnerCount = 0;
  std::vector<int32_t> OwnerIds, OwnerX0, OwnerX1, OwnerY0, OwnerY1;

  // Pen.
  int Owner = 0;
  float ShadeStrength = 1;
  ClipFn Clip;

  // GPU copy of Pixels (point sampled, clamped, no mipmaps), refreshed by Apply.
  std::shared_ptr<Engine::Texture2D> Texture;

  float DeferredShadeScale = 1;
  float ReplayShadeScale = 1;

  // Fills the closed polygon v[start] .. v[start + n - 1] with the pen; edge darkens the bottom
  // row and brightens the top row.
  void Poly(std::span<const Vec2> v, int start, int n, RgbaF color, bool edge);
  void Poly(std::span<const Vec2> v, RgbaF color, bool edge);
  // A segment of the given width as a quad, without edge shading.
  void Line(Vec2 a, Vec2 b, float width, RgbaF c);

  // Wipes every owner box and resets the slots and row spans.
  void Clear();

  // Copies Pixels into Texture and uploads it. Only the owner boxes of this and the last upload
  // are copied: everything outside them is transparent on both sides.
  void Apply();
  // The boxes outside which the last Apply left Texture transparent (the owner boxes then, cut
  // to the canvas; none when it left nothing).
  const std::vector<Box>& UploadedBoxes() const { return uploadedBoxes; }
  // The box around all of boxes (empty when they are).
  static Box Bounds(std::span<const Box> boxes);

  int SlotOf(int owner);
  int SlotFor(int owner);

  // The canvas as an image (same layout: row 0 at the bottom).
  Engine::Image ToImage() const;

  // value in 0..1 as a byte, rounded half to even like nearbyint in the default rounding mode
  // (not a number gives 0).
  static uint8_t Channel(float value) {
    const float v = (value > 0 ? (value < 1 ? value : 1.0f) : 0.0f) * 255.0f;
    // Adding 2^23 leaves no bits below the unit: the sum is rounded to an integer.
    return static_cast<uint8_t>((v + 8388608.0f) - 8388608.0f);
  }
  // Even-odd point-in-polygon test.
  static bool Inside(std::span<const Vec2> v, float x, float y);

  // Draws one polygon into this painter's pixels with the given scratch and returns the box of
  // its spans (empty when none). Registers no slot. Used by Poly and by banded rasters.
  Box Raster(const RasterJob& job, RasterScratch& scratch);

  // Widens the box of the owner's slot.
  void WidenSlot(int owner, const Box& box);

  // --- Recorded contours ---------------------------------------------------------------------
  // The banded raster runs from this many contours up.
  static constexpr int ParallelMinContours = 48;

  // Empties the contour list and records from now on; deferred contours are drawn at EndContours.
  void BeginContours(bool deferRaster);
  // Records again without emptying the list.
  void AppendContours();
  // Stops recording; deferred contours are rasterised top-first.
  void EndContours();
  // Stops recording without drawing.
  void StopRecording();
  // Appends r's contours after this painter's own.
  void AppendRecorded(const PixelPainter& r);
  // Draws the contours into destination: recorded there when it records, else top-first with
  // coverage stamps (in row bands on the pool when the list is long).
  void RasterContours(PixelPainter& destination, float shadeScale, bool trackAll) const;
  void ReplayContours(PixelPainter& destination) const;
  void BeginCoverage();

  // Keeps the painted state; RestoreCheckpoint brings it back.
  void Checkpoint();
  bool HasCheckpoint() const { return hasCheckpoint; }
  void RestoreCheckpoint();
  // Whether d can start from this painter's checkpoint instead of a full replay.
  bool CanSeed(const PixelPainter& d) const;
  // d = the checkpoint, then the contours recorded after it.
  void SeedFromCheckpoint(PixelPainter& d) const;

  bool Recording() const { return recording; }
  bool Deferred() const { return deferred; }
  bool RecordOnly() const { return recordOnly; }
  int ContourCount() const { return contourCount; }
  int VertexCount() const { return vertexCount; }
  const Contour& ContourAt(int i) const { return contours[static_cast<size_t>(i)]; }
  std::span<const Vec2> ContourPoints(int i) const {
    const Contour& c = ContourAt(i);
    return {contourVertices.data() + c.start, static_cast<size_t>(c.count)};
  }
  int CoverageStamp() const { return coverageStamp; }
  // Sets the stamp the next BeginCoverage advances from.
  void SetCoverageStamp(int32_t stamp) { coverageStamp = stamp; }
  const std::vector<int32_t>& Coverage() const { return coverage; }

 private:
  void GrowSlots();
  // Calls run(first, end) once for each run of pixel indices covered by the union of the first
  // count boxes (boxes cut to the canvas); overlapping boxes are visited once.
  template <class F>
  void ForEachBoxRun(const int32_t* x0, const int32_t* x1, const int32_t* y0, const int32_t* y1, int count, F&& run) const;
  void Record(std::span<const Vec2> v, int start, int n, RgbaF color, bool edge);
  void RasterBanded(const PixelPainter& src, float shadeScale, bool trackAll);
  RasterJob JobFor(const Contour& c, float shadeScale, bool track) const;
  // Brings back the checkpoint's slots, pixels, owners and spans into d (after
  // d.ClearForCheckpoint(saved)).
  void CopyCheckpointInto(PixelPainter& d) const;

  mutable std::vector<int> boxOrder;
  bool recordOnly = false;
  std::vector<Contour> contours = std::vector<Contour>(256);
  int contourCount = 0;
  std::vector<Vec2> contourVertices = std::vector<Vec2>(4096);
  int vertexCount = 0;
  bool recording = false;
  bool deferred = false;

  std::vector<int32_t> coverage;
  int32_t coverageStamp = 0;

  struct Saved {
    std::vector<Engine::Rgba8> pixels;
    std::vector<int32_t> owners, rowStart, rowEnd;
    std::vector<int32_t> ids, x0, x1, y0, y1;
    int ownerCount = 0;
    int contours = 0;
    int vertices = 0;
    float shade = 0;
  };
  Saved saved;
  bool hasCheckpoint = false;
  // Clear() ahead of CopyCheckpointInto from `from`: leaves the pixels the copy writes, which
  // are the runs of keptRuns.
  void ClearForCheckpoint(const Saved& from);
  std::vector<std::pair<size_t, size_t>> clearRuns, keptRuns;

  struct BandScratch {
    RasterScratch raster;
    std::vector<Box> boxes;
    // The band's rows' spans, merged into the painter's after the bands ran.
    std::vector<int32_t> rowStart, rowEnd;
  };
  std::vector<BandScratch> bandScratch;
  std::vector<int> contourRow0, contourRow1;
  // Per contour of a banded raster: its first shaded column and where its shades start.
  std::vector<int> contourCol0, contourShadeAt;
  std::vector<std::array<float, 4>> contourBounds;
  std::vector<float> contourShades;

  // The owner boxes of the last upload, and what the texture looked like after it.
  std::vector<int32_t> uploadX0, uploadX1, uploadY0, uploadY1, unionX0, unionX1, unionY0, unionY1;
  const Engine::Texture2D* uploadedTexture = nullptr;
  int uploadedCount = -1;
  std::vector<Box> uploadedBoxes;

  RasterScratch scratch;
  int lastOwner = INT_MIN;
  int lastSlot = -1;
};

template <class F>
inline void PixelPainter::ForEachBoxRun(const int32_t* x0, const int32_t* x1, const int32_t* y0, const int32_t* y1, int count,
                                 F&& run) const {
  boxOrder.clear();
  int top = -1, bottom = INT_MAX;
  for (int b = 0; b < count; ++b) {
    if (x1[b] < x0[b] || y1[b] < y0[b] || x1[b] < 0 || y1[b] < 0 || x0[b] >= Width || y0[b] >= Height) continue;
    boxOrder.push_back(b);
    bottom = std::min(bottom, std::max(0, y0[b]));
    top = std::max(top, std::min(Height - 1, y1[b]));
  }
  std::sort(boxOrder.begin(), boxOrder.end(), [x0](int a, int b) { return x0[a] < x0[b]; });
  for (int y = bottom; y <= top; ++y) {
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(Width);
    int start = -1, end = -2;
    for (int b : boxOrder) {
      if (y < y0[b] || y > y1[b]) continue;
      const int a = std::max(0, x0[b]), z = std::min(Width - 1, x1[b]);
      if (a > end + 1) {
        if (start >= 0) run(row + static_cast<size_t>(start), row + static_cast<size_t>(end) + 1);
        start = a;
        end = z;
      } else {
        end = std::max(end, z);
      }
    }
    if (start >= 0) run(row + static_cast<size_t>(start), row + static_cast<size_t>(end) + 1);
  }
}

}  // namespace Kestrum2D
