/*
 * Draws the retained UI's rectangles, labels and triangle meshes into the canvas of the draw
 * context. Sizes are kept in canvas units and multiplied by the context's scale when pixels are
 * needed. Labels build a TextLayout for measuring and for drawing alike, with the same rounded
 * pixel size. Meshes refill their vertices when marked dirty and are then rasterised triangle by
 * triangle, straight into the target image.
 */
#include "engine/ui/UiGraphics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/gui/GuiCanvas.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

namespace Engine {

void UiImage::Draw(UiDrawContext& ctx) {
  const Color c = color * tint;
  if (c.a <= 0) return;
  ctx.canvas.DrawRect(Owner().WorldRect(), nullptr, {0, 0, 1, 1}, c, true, {}, {});
}

Font* UiText::BuiltinFont(bool bold) {
  // The statics own the fonts for the rest of the run, so the raw pointers handed out stay valid.
  // Without the bold face the regular one is used; the result is null when that is missing too.
  static std::shared_ptr<Font> regular = Font::Load("Fonts/Inter-Regular");
  static std::shared_ptr<Font> heavy = Font::Load("Fonts/Inter-Bold");
  return bold && heavy ? heavy.get() : regular.get();
}

// Rounds to whole pixels, at least 1, so tiny scales still give a usable font size.
int UiText::PixelSize(float scale) const { return std::max(1, static_cast<int>(std::lround(fontSize * scale))); }

float UiText::PreferredHeight(float width, float scale) const {
  Font* font = BuiltinFont(bold);
  if (!font || scale <= 0) return 0;
  // Lines break at the pixel width and the height is converted back: width 200 at scale 2 wraps at
  // 400 pixels, and three lines of 40 pixels give 60 units.
  TextLayout layout(font, PixelSize(scale), text, wrap, width * scale);
  return layout.Height() / scale;
}

float UiText::PreferredWidth(float scale) const {
  Font* font = BuiltinFont(bold);
  if (!font || scale <= 0) return 0;
  // Wrapping is off, so this is the widest line between newlines.
  TextLayout layout(font, PixelSize(scale), text, false, 0);
  return layout.Width() / scale;
}

void UiText::Draw(UiDrawContext& ctx) {
  Font* font = BuiltinFont(bold);
  if (!font || text.empty() || color.a <= 0) return;
  const Rect r = Owner().WorldRect();
  const float s = ctx.scale;
  const int px = PixelSize(s);
  TextLayout layout(font, px, text, wrap, r.width * s);
  // Takes the alignment values as rows of three: 5 gives column 2 and row 1, right and middle.
  const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  float top = r.y * s;
  // Negative when the text is taller than the rect, so it then overflows equally above and below.
  if (row == 1) top += (r.height * s - layout.Height()) * 0.5f;
  else if (row == 2) top += r.height * s - layout.Height();
  const auto& cps = layout.CodePoints();
  // Draws the whole text once, moved by shift; the outline and the text itself use the same code
  // and so line up.
  auto pass = [&](Vec2 shift, Color ink) {
    for (size_t i = 0; i < layout.Lines().size(); ++i) {
      const auto& line = layout.Lines()[i];
      float left = r.x * s + shift.x;
      if (column == 1) left += (r.width * s - line.width) * 0.5f;
      else if (column == 2) left += r.width * s - line.width;
      const float baseline = top + shift.y + layout.Ascender() + layout.LineHeight() * static_cast<float>(i);
      const float start = layout.PenX(line.begin);
      for (size_t k = line.begin; k < line.end; ++k) {
        const float pen = left + layout.PenX(k) - start;
        // The reference is used up before the next GetGlyph call, which may empty the cache.
        const Glyph& g = font->GetGlyph(cps[k], px);
        if (g.width == 0 || g.height == 0) continue;
        // Pen and baseline are rounded before the glyph's offsets are applied, so bitmaps land on
        // whole pixels. The top is subtracted because y grows downwards here.
        ctx.canvas.DrawGlyphAt(g, static_cast<int>(std::lround(pen)) + g.left,
                               static_cast<int>(std::lround(baseline)) - g.top, ink);
      }
    }
  };
  if (outlineColor.a > 0) {
    // At least one pixel, or a small scale would hide the outline under the text.
    const float d = std::max(1.0f, std::round(outlineDistance * s));
    for (Vec2 shift : {Vec2(d, d), Vec2(-d, d), Vec2(d, -d), Vec2(-d, -d)}) pass(shift, outlineColor);
  }
  pass({}, color);
}

void UiMesh::Clear() {
  vertices.clear();
  indices.clear();
}

void UiMesh::AddQuad(Vec2 topLeft, Vec2 topRight, Vec2 bottomRight, Vec2 bottomLeft, Rgba8 color) {
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back({topLeft, color});
  vertices.push_back({topRight, color});
  vertices.push_back({bottomRight, color});
  vertices.push_back({bottomLeft, color});
  // Both triangles share the diagonal from top left to bottom right. With four vertices already
  // present, the indices are 4, 5, 6, 4, 6, 7.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

void UiMesh::AddQuad(const Rect& r, Rgba8 color) {
  AddQuad({r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}, color);
}

void UiMesh::Rebuild() {
  if (!dirty_) return;
  // Cleared before populate runs, so a SetDirty from inside it survives and causes another rebuild
  // next time.
  dirty_ = false;
  // A mesh without populate keeps the vertices it was given by hand.
  if (!populate) return;
  Clear();
  populate(*this);
}

namespace {

// Twice the signed area of the triangle a, b, p; the sign tells which side of the edge p lies on.
// (0,0), (4,0), (0,3) gives 12.
float Edge(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Fills one triangle (pixels, y down) with colours interpolated across it, blended over the
// target with straight alpha. Pixel centres decide coverage.
// A pixel centre on an edge belongs to one side only, so triangles sharing an edge never
// cover its pixels twice.
bool OwnsEdge(Vec2 from, Vec2 to) {
  // A neighbour wound the same way runs along the shared edge in the opposite direction, which
  // negates d, so exactly one of the two owns it.
  const Vec2 d = to - from;
  return d.y > 0 || (d.y == 0 && d.x < 0);
}

void FillTriangle(Image& target, const GuiCanvas::PixelBox& clip, Vec2 a, Vec2 b, Vec2 c, Rgba8 ca, Rgba8 cb, Rgba8 cc) {
  // Reversed triangles get two corners swapped, colours included, so both windings fill and the
  // tests below can expect positive weights inside.
  if (Edge(a, b, c) < 0) {
    std::swap(b, c);
    std::swap(cb, cc);
  }
  const float area = Edge(a, b, c);
  // Corners in one line cover nothing, and would divide by zero below.
  if (area == 0) return;
  const bool ownA = OwnsEdge(b, c), ownB = OwnsEdge(c, a), ownC = OwnsEdge(a, b);
  // The bounding box cut to the clip box, with the upper ends exclusive: corners from 1.2 to 4.6
  // visit pixels 1 to 4.
  const int x0 = std::max(clip.x0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
  const int x1 = std::min(clip.x1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
  const int y0 = std::max(clip.y0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
  const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // The weights of a, b and c at this pixel centre. They sum to 1, and each is 1 at its own
      // corner and 0 on the opposite edge.
      const float w0 = Edge(b, c, p) / area, w1 = Edge(c, a, p) / area, w2 = Edge(a, b, p) / area;
      if (w0 < 0 || w1 < 0 || w2 < 0 || (w0 == 0 && !ownA) || (w1 == 0 && !ownB) || (w2 == 0 && !ownC)) continue;
      auto mix = [&](uint8_t u, uint8_t v, uint8_t w) { return w0 * u + w1 * v + w2 * w; };
      const float alpha = mix(ca.a, cb.a, cc.a) / 255.0f;
      if (alpha <= 0) continue;
      // Image rows are stored bottom first while y counts from the top: with height 100, y = 0 is
      // row 99.
      Rgba8& d = target.pixels[static_cast<size_t>(target.height - 1 - y) * target.width + x];
      auto blend = [&](float src, uint8_t dst) {
        return static_cast<uint8_t>(std::clamp(std::lround(src * alpha + dst * (1 - alpha)), 0L, 255L));
      };
      d.r = blend(mix(ca.r, cb.r, cc.r), d.r);
      d.g = blend(mix(ca.g, cb.g, cc.g), d.g);
      d.b = blend(mix(ca.b, cb.b, cc.b), d.b);
      // Alpha accumulates: half-opaque ink over an opaque pixel stays 255.
      d.a = static_cast<uint8_t>(std::clamp(std::lround(255 * (alpha + d.a / 255.0f * (1 - alpha))), 0L, 255L));
    }
  }
}

}  // namespace

void UiMesh::Draw(UiDrawContext& ctx) {
  // Must come before the index check, since populate may be what fills the mesh.
  Rebuild();
  Image* target = ctx.canvas.Target();
  if (!target || indices.size() < 3) return;
  const Rect r = Owner().WorldRect();
  const GuiCanvas::PixelBox clip = ctx.canvas.ClipBox();
  auto toPixels = [&](Vec2 local) { return Vec2((r.x + local.x) * ctx.scale, (r.y + local.y) * ctx.scale); };
  // One or two leftover indices at the end are ignored.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
    // A triangle that names a vertex outside the list is skipped and the rest still draw.
    if (ia >= vertices.size() || ib >= vertices.size() || ic >= vertices.size()) continue;
    FillTriangle(*target, clip, toPixels(vertices[ia].position), toPixels(vertices[ib].position),
                 toPixels(vertices[ic].position), vertices[ia].color, vertices[ib].color, vertices[ic].color);
  }
}

}  // namespace Engine
