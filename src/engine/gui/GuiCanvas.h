#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/FrameHold.h"
#include "engine/core/Image.h"
#include "engine/core/Rect.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/Matrix2D.h"

namespace Engine {

struct Glyph;

// Corner radii in GUI points, clockwise from the top left.
struct CornerRadii {
  float topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
  static constexpr CornerRadii All(float r) { return {r, r, r, r}; }
  constexpr bool IsZero() const { return topLeft <= 0 && topRight <= 0 && bottomRight <= 0 && bottomLeft <= 0; }
};

// Border widths in GUI points; all zero means a filled shape.
struct EdgeWidths {
  float left = 0, top = 0, right = 0, bottom = 0;
  static constexpr EdgeWidths All(float w) { return {w, w, w, w}; }
  constexpr bool IsZero() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
};

// Software rasteriser of the GUI: anti-aliased rounded rects with per-corner radii and per-edge
// borders, textured or plain, and glyph coverage, into an RGBA8 image. Coordinates given to it
// are absolute GUI points; the transform maps them to pixels with y down (row 0 at the top),
// which are then written to the image's rows from the top (the image itself is y up).
class GuiCanvas {
 public:
  explicit GuiCanvas(Image* target = nullptr);
  ~GuiCanvas();
  GuiCanvas(const GuiCanvas&) = delete;
  GuiCanvas& operator=(const GuiCanvas&) = delete;

  void SetTarget(Image* target) { target_ = target; }
  Image* Target() const { return target_; }
  void SetTransform(const Matrix2D& guiToPixels);
  const Matrix2D& Transform() const { return transform_; }
  // Clip in absolute GUI points; drawing outside it is dropped (pixel centres decide).
  void SetClip(const Rect& clip);
  void ClearClip() { hasClip_ = false; }

  // Radii are clamped to half the rect's short side. With borders, the outline between the rect
  // and the rect inset by each edge's width is drawn. The texture (null: plain white) is sampled
  // with its own filter over uv, v = 0 at the rect's bottom; the colour (straight alpha) tints it.
  // Without alpha blending the colour is written opaque (edges still anti-aliased).
  void DrawRect(const Rect& r, const Texture2D* texture, const Rect& uv, Color tint, bool alphaBlend,
                const EdgeWidths& borders, const CornerRadii& radii);

  // A glyph whose bitmap top left lands at the given pixel (y down) when the transform has no
  // rotation. Used for crisp text.
  void DrawGlyphAt(const Glyph& glyph, int pixelX, int pixelY, Color color);
  // A glyph mapped through the transform: its bitmap covers the GUI rect `where`.
  void DrawGlyphTransformed(const Glyph& glyph, const Rect& where, Color color);

  // The pixel box (y down) that drawing can touch: the target, cut by the clip when the
  // transform keeps axes; x0 <= x < x1, y0 <= y < y1.
  struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
  };
  PixelBox ClipBox() const;

  // Draws every pixel of a rect on its own, without the row runs and caches; results are the
  // same byte for byte. For checking the fast paths.
  void SetReferencePath(bool on) { referencePath_ = on; }
  bool TransformedBounds(const Rect& r, const PixelBox& clip, PixelBox& out) const;

  // While recording, draws are kept in order and drawn by Flush in bands of rows: each band
  // draws, in order, every kept draw that reaches it, so every pixel gets the same blends as
  // when drawn at once. A drawn texture is watched until then (a change to it flushes first);
  // glyph bitmaps are copied. Off (the default) draws at once; turning it off flushes.
  void SetRecording(bool on);
  bool Recording() const { return recorder_ != nullptr; }
  void Flush();
  size_t RecordedDraws() const;
  void SetBandRows(int rows) { bandRows_ = rows < 1 ? 1 : rows; }
  int BandRows() const { return bandRows_; }
  // Runs body(i) once for each i in 0..n-1, in any order and on any threads, and returns when
  // all have run. Process-wide; none (the default) runs the bands in turn. Flush calls it only
  // on the thread that recorded.
  using BandRunner = std::function<void(int n, const std::function<void(int)>& body)>;
  static void SetBandRunner(BandRunner runner);
  // A flush copies in the last flush's pixels of each tile (a band's rows by a run of columns)
  // whose draws and pixels underneath are the same as then, instead of drawing it. Tiles the
  // last flush copied, and tiles it drew.
  int ReusedTiles() const;
  int DrawnTiles() const;
  int DrawnInPartTiles() const;  // of the drawn, those drawn only in the rows that changed
  int HeldTiles() const;  // of the reused, those left in place (below)
  // The hold of the frame this canvas draws into (App::Held()): tiles drawn over the clear colour
  // stay in the frame from flush to flush. None (the default) holds nothing.
  void SetFrameHold(FrameHold* hold);

 private:
  class Recorder;
  static BandRunner& Runner();

  void DrawRectNow(const Rect& r, const Texture2D* texture, const Rect& uv, Color tint, bool alphaBlend,
                   const EdgeWidths& borders, const CornerRadii& radii);
  void DrawGlyphNow(const uint8_t* coverage, int width, int height, int pixelX, int pixelY, Color color);
  void DrawGlyphTransformedNow(const uint8_t* coverage, int width, int height, const Rect& where, Color color);
  bool InsideClip(float px, float py) const;
  Rgba8& PixelAt(int x, int yDown) {
    return target_->pixels[static_cast<size_t>(target_->height - 1 - yDown) * target_->width + x];
  }

  Image* target_ = nullptr;
  Matrix2D transform_;
  Matrix2D inverse_;
  bool axisAligned_ = true;
  bool hasClip_ = false;
  bool referencePath_ = false;
  Rect clip_;
  // Rows (y down) and columns a band replay may touch; everything else draws everywhere.
  int bandY0_ = 0, bandY1_ = 1 << 30;
  int bandX0_ = 0, bandX1_ = 1 << 30;
  int bandRows_ = 32;
  FrameHold* frameHold_ = nullptr;
  std::unique_ptr<Recorder> recorder_;
};

}  // namespace Engine
