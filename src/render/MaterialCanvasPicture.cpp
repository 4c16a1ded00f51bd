// The canvas's picture: the shading of a sync, the glow lit and blurred from the cells, and the
// pictures and views drawn from them.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Shader.h"
#include "render/ComposedRows.h"
#include "render/MaterialCanvas.h"
#include "render/StretchRows.h"
#include "render/WorldShaders.h"
#include "render/Workers.h"

namespace Kestrum2D {

namespace {
using Engine::Rgba8;
}  // namespace

// Brings the textures up to date, then decides whether the picture is out of date. It computes no
// picture pixels itself: it hands the look to the material, raises the redraw count and marks the
// image stale, and RenderView or ImageTexture does the work later.
void MaterialCanvas::Draw(const Source& world, bool paused, float frameTime) {
  if (!data || !material || !image) return;
  if (!paused) clock += frameTime;
  const bool changed = Sync(world);
  // The look is packed into one number so that a single comparison finds a change: flags in bits 0
  // to 3, Room in bits 4 to 11, SkyTheme in bits 12 to 19. Sky and Glow with Room 2 and SkyTheme 1
  // give 4 + 8 + 32 + 4096 = 4140. It is never negative, so the initial drawnState of -1 matches
  // no look.
  const int state = (Heat ? 1 : 0) | (Garden ? 2 : 0) | (Sky ? 4 : 0) | (Glow ? 8 : 0) | ((Room & 0xFF) * 16) |
                    ((SkyTheme & 0xFF) * 4096);
  // drawnClock starts as NaN, which equals nothing and fails the comparisons below too, so the
  // first call cannot pass as unchanged.
  bool clockSame = clock == drawnClock;
  if (MobileShadeThrottle && !clockSame) {
    const float advance = clock - drawnClock;
    // drawnClock stays put while frames are held back, so short advances add up. With frames of
    // 0.01 s, advances of 0.01, 0.02 and 0.03 are held and 0.04 redraws.
    if (advance > 0 && advance < 1.0f / static_cast<float>(ShadeHz)) clockSame = true;
  }
  const bool targetsAlive = image && image->IsCreated() && (!raw || raw->IsCreated());
  if (!changed && clockSame && drawnValid && state == drawnState && targetsAlive) return;

  // Must be read before drawnState is overwritten below, as the glow needs it further down.
  const bool stateChanged = state != drawnState;
  drawnValid = true;
  drawnClock = clock;
  drawnState = state;
  // The count also serves as the picture's version: RenderView compares it with viewRedraw to tell
  // whether its kept view is still current.
  ++stats.redraws;
  material->SetFloat("_Clock", clock);
  material->SetFloat("_HeatView", Heat ? 1.0f : 0.0f);
  material->SetFloat("_Garden", Garden ? 1.0f : 0.0f);
  material->SetFloat("_Sky", Sky ? 1.0f : 0.0f);
  material->SetFloat("_SkyTheme", static_cast<float>(SkyTheme));
  material->SetFloat("_Room", static_cast<float>(Room));
  if (!image->IsCreated()) {
    ForgetPixels(image.get());
    image->Create();
  }
  imageStale = true;

  if (!Glow || Heat || !EnsureGlow()) {
    drewGlow = false;
    return;
  }
  // The glow follows the cells, not the clock: it is lit again only when they or the look
  // changed, and the light only in the rows whose cells changed.
  if (changed || stateChanged || !drewGlow) {
    // Light rows are coarser than cell rows, so the changed cell rows are scaled down and one more
    // row is taken above. With H = 200 and gh = 50, cell rows 40 to 47 give light rows 10 to 12.
    const int gh = glowLight->RequestedHeight();
    int first = 0, last = gh - 1;
    if (glowLightValid && !stateChanged && lightHi >= lightLo) {
      first = lightLo * gh / H;
      last = std::min(gh - 1, lightHi * gh / H + 1);
    } else if (glowLightValid && !stateChanged) {
      // The light is valid and no cell row changed, so the range is left empty and both the light
      // and its blur are kept.
      last = -1;
    }
    // Those rows are lit again when a picture reads them.
    lightFrom.resize(static_cast<size_t>(gh), 0);
    lightTo.resize(static_cast<size_t>(gh), 0);
    // An empty span (from equal to to) marks the row as unlit, which makes LightColumns light it
    // when it is next asked for.
    for (int y = first; y <= last; ++y) lightFrom[static_cast<size_t>(y)] = lightTo[static_cast<size_t>(y)] = 0;
    // The blur follows the light alone.
    if (last >= first) blurFrom = blurTo = 0;
    glowLightValid = true;
    // Low above high is the empty range, tested above as lightHi >= lightLo.
    lightLo = H;
    lightHi = -1;
    if (!GlowWhenRead) LightColumns(0, glowA->RequestedWidth());
  }
  glowMaterial->SetTexture("_Glow", glowA.get());
  glowMaterial->SetFloat("_Strength", 0.85f);
  glowMaterial->SetFloat("_Dark", DarkSky(SkyTheme) ? 1.0f : 0.0f);
  drewGlow = true;
}

// The shader is looked up once. If that yields no material, later calls also turn Glow off and
// return false. Otherwise the targets are checked at each call and made again when their size no
// longer fits.
bool MaterialCanvas::EnsureGlow() {
  if (!glowChecked) {
    glowChecked = true;
    glowShader = Engine::Shader::Find("WorldGlow");
    if (glowShader && glowShader->IsSupported()) {
      glowMaterial = std::make_shared<Engine::Material>(glowShader);
      glowMaterial->SetTexture("_Palette", palette.get());
    }
  }
  if (!glowMaterial) {
    Glow = false;
    return false;
  }
  if (!raw || raw->RequestedWidth() != image->RequestedWidth() || raw->RequestedHeight() != image->RequestedHeight()) {
    // The reuse id is found by the target's address, so it has to be reset while raw still points
    // to the old target.
    ForgetPixels(raw.get());
    ReleaseObject(raw);
    raw = std::make_shared<Engine::RenderTarget>(image->RequestedWidth(), image->RequestedHeight(), Engine::FilterMode::Point);
    raw->Create();
  }
  // The glow has a quarter of the grid's resolution, but at least 8 texels each way: a grid 20
  // cells wide gets 8 columns, not 5.
  const int gw = std::max(8, W / 4), gh = std::max(8, H / 4);
  if (!glowA || glowA->RequestedWidth() != gw || glowA->RequestedHeight() != gh) {
    ReleaseObject(glowA);
    ReleaseObject(glowLight);
    glowA = std::make_shared<Engine::RenderTarget>(gw, gh, Engine::FilterMode::Bilinear);
    glowLight = std::make_shared<Engine::RenderTarget>(gw, gh, Engine::FilterMode::Bilinear);
    glowA->Create();
    glowLight->Create();
    // New targets hold no light, so Draw must mark every row as unlit, whatever cells changed.
    glowLightValid = false;
  }
  return true;
}

// Works in two stages: the rows lacking light in the wanted columns are lit from the data texture
// into glowLight, then the blur is drawn from there into glowA. Columns outside the glow are cut
// off, and nothing is done when the wanted ones are already blurred.
void MaterialCanvas::LightColumns(int from, int to) {
  const int gw = glowA->RequestedWidth(), gh = glowA->RequestedHeight();
  // Targets that were lost hold nothing.
  if (!glowLight->IsCreated() || lightFrom.size() != static_cast<size_t>(gh)) {
    lightFrom.assign(static_cast<size_t>(gh), 0);
    lightTo.assign(static_cast<size_t>(gh), 0);
  }
  if (!glowA->IsCreated()) blurFrom = blurTo = 0;
  from = std::clamp(from, 0, gw);
  to = std::clamp(to, 0, gw);
  if (to <= from || (blurFrom <= from && to <= blurTo)) return;
  // One span of blurred columns: the new one joins what is there.
  if (blurTo > blurFrom) {
    // Only one span is remembered, so any gap is filled as well: with [10, 20) blurred, asking for
    // [40, 50) blurs [10, 50).
    from = std::min(from, blurFrom);
    to = std::max(to, blurTo);
  }
  // Each blur across reaches four columns either side.
  auto columns = [&](int reach) {
    return Engine::Vector4{static_cast<float>(std::max(0, from - reach)), static_cast<float>(std::min(gw, to + reach)), 0, 0};
  };
  // The blur goes across twice with a reach of four, so the light must be ready eight columns
  // beyond each side. Blurred columns [10, 50) need light in [2, 58), if the glow is that wide.
  const Engine::Vector4 lit = columns(8);
  const int litFrom = static_cast<int>(lit.x), litTo = static_cast<int>(lit.y);
  // The light rows short of those columns, in runs of rows lit over the same columns.
  for (int y = 0; y < gh;) {
    const size_t row = static_cast<size_t>(y);
    if (lightFrom[row] <= litFrom && litTo <= lightTo[row]) {
      ++y;
      continue;
    }
    // A row also remembers a single span. If the old one overlaps or touches the wanted one, both
    // are merged: [0, 20) and [12, 40) become [0, 40). If they lie apart, the old span is given up
    // for the wanted one, since a merged span would claim columns that were never lit.
    const bool join = lightTo[row] > lightFrom[row] && lightFrom[row] <= litTo && litFrom <= lightTo[row];
    const int a = join ? std::min(litFrom, lightFrom[row]) : litFrom, b = join ? std::max(litTo, lightTo[row]) : litTo;
    int end = y + 1;
    while (end < gh) {
      const size_t next = static_cast<size_t>(end);
      const bool nextJoin = lightTo[next] > lightFrom[next] && lightFrom[next] <= litTo && litFrom <= lightTo[next];
      const int na = nextJoin ? std::min(litFrom, lightFrom[next]) : litFrom;
      const int nb = nextJoin ? std::max(litTo, lightTo[next]) : litTo;
      // The run ends at a row that would need other columns or that already has its light, so one
      // draw serves all rows of the run.
      if (na != a || nb != b || (lightFrom[next] <= litFrom && litTo <= lightTo[next])) break;
      ++end;
    }
    // The last row is passed inclusively, whereas the end of the columns is exclusive.
    glowMaterial->SetVector("_Rows", Engine::Vector4{static_cast<float>(y), static_cast<float>(end - 1), 0, 0});
    glowMaterial->SetVector("_Columns", Engine::Vector4{static_cast<float>(a), static_cast<float>(b), 0, 0});
    Engine::Graphics::Blit(data.get(), *glowLight, *glowMaterial, 0);
    for (int k = y; k < end; ++k) {
      lightFrom[static_cast<size_t>(k)] = a;
      lightTo[static_cast<size_t>(k)] = b;
    }
    y = end;
  }
  // Across and up twice, in one pass.
  glowMaterial->SetVector("_Columns", columns(0));
  Engine::Graphics::Blit(glowLight.get(), *glowA, *glowMaterial, 4);
  blurFrom = from;
  blurTo = to;
}

// Lights the full width first, since the caller may read any column. If the last redraw had no
// glow, the target is returned as it stands, or null if there is none.
const Engine::Texture2D* MaterialCanvas::GlowTexture() {
  if (drewGlow && glowA && glowMaterial) LightColumns(0, glowA->RequestedWidth());
  return glowA.get();
}

// Matches by address, so it answers only for targets the canvas holds at this moment.
int* MaterialCanvas::ReuseSlot(const Engine::RenderTarget& target) {
  if (&target == image.get()) return &imageReuse;
  if (&target == raw.get()) return &rawReuse;
  if (&target == viewImage.get()) return &viewImageReuse;
  if (&target == viewRaw.get()) return &viewRawReuse;
  return nullptr;
}

// Call this before the pointer to a target is replaced, or its id is no longer found. An id of 0
// was never opened and needs no reset.
void MaterialCanvas::ForgetPixels(const Engine::RenderTarget* target) {
  if (!target) return;
  if (int* id = ReuseSlot(*target); id && *id) WorldShaders::ResetReuse(*id);
}

// The reuse id tells the kernel which earlier pixels it may keep. It is opened at the first draw
// into a target and travels as a material value, where 0 means no reuse.
void MaterialCanvas::DrawPicture(Engine::RenderTarget& target) {
  int* id = ReuseSlot(target);
  if (id && *id == 0) *id = WorldShaders::OpenReuse();
  // A target made again lost what it held.
  if (id && !target.IsCreated()) WorldShaders::ResetReuse(*id);
  material->SetFloat("_Reuse", id ? static_cast<float>(*id) : 0.0f);
  Engine::Graphics::Blit(data.get(), target, *material, 0);
  // Cleared again so that a later draw with this material does not apply this target's id to
  // another one.
  material->SetFloat("_Reuse", 0);
}

// Without glow the picture goes straight into the target. With glow it is drawn into an
// intermediate target of the same size, then composed with the blurred light into the final one.
// Both steps must get the same window, or light and picture would not line up.
void MaterialCanvas::RenderWindow(Engine::RenderTarget& target, float u0, float v0, float u1, float v1) {
  const Engine::Vector4 window{u0, v0, u1, v1};
  material->SetVector("_Window", window);
  if (!drewGlow || !glowMaterial) {
    DrawPicture(target);
    return;
  }
  const int w = target.RequestedWidth(), h = target.RequestedHeight();
  Engine::RenderTarget* lit = raw.get();
  // The whole picture uses raw; views get their own intermediate target, so changing view sizes
  // leave raw alone.
  if (&target != image.get()) {
    if (!viewRaw || viewRaw->RequestedWidth() != w || viewRaw->RequestedHeight() != h) {
      ForgetPixels(viewRaw.get());
      ReleaseObject(viewRaw);
      viewRaw = std::make_shared<Engine::RenderTarget>(w, h, Engine::FilterMode::Point);
    }
    lit = viewRaw.get();
  }
  // The glow columns the light's bilinear taps read across the window, lit before the picture so
  // that composing finds the picture still in cache.
  const float gw = static_cast<float>(glowA->RequestedWidth());
  // A bilinear tap reads two neighbouring columns, and one more is lit on each side. With 50 glow
  // columns and u from 0.4 to 0.6, the taps read columns 19 to 30 and [18, 32) is lit.
  // LightColumns cuts off what lies past the edges.
  LightColumns(static_cast<int>(std::floor(u0 * gw - 0.5f)) - 1, static_cast<int>(std::floor(u1 * gw - 0.5f)) + 3);
  DrawPicture(*lit);
  glowMaterial->SetVector("_Window", window);
  // The composed pixels are not the kernel's own. Were the id kept, a later draw without glow
  // could keep lit pixels as if they were plain ones.
  ForgetPixels(&target);
  Engine::Graphics::Blit(lit, target, *glowMaterial, 3);
}

// Computes the picture only if a redraw has made it stale. Without an image, a shared 1 x 1 target
// is returned so that the reference stays valid.
const Engine::RenderTarget& MaterialCanvas::ImageTexture() {
  static const Engine::RenderTarget none(1, 1);
  if (!image) return none;
  if (imageStale && drawnValid && material && material->GetShader()) {
    RenderWindow(*image, 0, 0, 1, 1);
    image->Apply(false);
    imageStale = false;
  }
  return *image;
}

Engine::PixelRect MaterialCanvas::ViewPixels(const Engine::Image& frame, int x, int y, int w, int h, float cellX0,
                                             float cellY0, float cellX1, float cellY1) const {
  // The cell ranges are tested as not greater, which also rejects NaN.
  if (!drawnValid || !data || !material || !material->GetShader() || w <= 0 || h <= 0 || !(cellX1 > cellX0) ||
      !(cellY1 > cellY0) || frame.width <= 0 || frame.height <= 0) {
    return {};
  }
  const double sx = static_cast<double>(cellX1 - cellX0) / w, sy = static_cast<double>(cellY1 - cellY0) / h;
  // Frame pixels whose centres fall inside the world and the frame.
  auto firstPixel = [](double start, double cell0, double scale, double limit0) {
    // Finds the first pixel whose centre is at or past a world edge. With the rectangle starting
    // at 10, its first cell at -5 and 0.5 cells a pixel, edge 0 gives 5 / 0.5 + 10 - 0.5 = 19.5,
    // so pixel 20. For the far edge the same result is the exclusive end.
    return static_cast<int>(std::ceil((limit0 - cell0) / scale + start - 0.5));
  };
  Engine::PixelRect r;
  r.x0 = std::max({0, x, firstPixel(x, cellX0, sx, 0)});
  r.x1 = std::min({frame.width, x + w, firstPixel(x, cellX0, sx, W)});
  r.y0 = std::max({0, y, firstPixel(y, cellY0, sy, 0)});
  r.y1 = std::min({frame.height, y + h, firstPixel(y, cellY0, sy, H)});
  return r.Empty() ? Engine::PixelRect{} : r;
}

// Chooses a resolution, computes the window into viewImage unless it is still current, and
// stretches that into the frame. The frame is written at every call that shows something, even
// when the picture is kept.
void MaterialCanvas::RenderView(Engine::Image& frame, int x, int y, int w, int h, float cellX0, float cellY0,
                                float cellX1, float cellY1) {
  const Engine::PixelRect shown = ViewPixels(frame, x, y, w, h, cellX0, cellY0, cellX1, cellY1);
  if (shown.Empty()) return;
  const double sx = static_cast<double>(cellX1 - cellX0) / w, sy = static_cast<double>(cellY1 - cellY0) / h;
  const int px0 = shown.x0, px1 = shown.x1, py0 = shown.y0, py1 = shown.y1;
  const int cw = px1 - px0, chh = py1 - py0;

  // The picture's own pixels under the visible part, two a cell.
  auto cellAtX = [&](int px) { return cellX0 + (px + 0.5 - x) * sx; };
  auto cellAtY = [&](int py) { return cellY0 + (py + 0.5 - y) * sy; };
  // Clamping keeps rounding at the world's edge from naming a pixel outside the picture. The upper
  // bounds add one to become exclusive.
  const int ix0 = std::clamp(static_cast<int>(std::floor(2 * cellAtX(px0))), 0, 2 * W - 1);
  const int ix1 = std::clamp(static_cast<int>(std::floor(2 * cellAtX(px1 - 1))), 0, 2 * W - 1) + 1;
  const int iy0 = std::clamp(static_cast<int>(std::floor(2 * cellAtY(py0))), 0, 2 * H - 1);
  const int iy1 = std::clamp(static_cast<int>(std::floor(2 * cellAtY(py1 - 1))), 0, 2 * H - 1) + 1;
  const int iw = ix1 - ix0, ih = iy1 - iy0;
  // The cheaper resolution wins. If 400 x 300 frame pixels show 100 x 75 cells, the picture has
  // only 200 x 150 pixels there and is computed at that size, then enlarged. If 200 x 150 frame
  // pixels show 400 x 300 cells, it is computed at the frame's size instead. The product is taken
  // in 64 bits against overflow.
  const bool atPictureSize = static_cast<long long>(iw) * ih <= static_cast<long long>(cw) * chh;
  const int rw = atPictureSize ? iw : cw, rh = atPictureSize ? ih : chh;
  if (!viewImage || viewImage->RequestedWidth() != rw || viewImage->RequestedHeight() != rh) {
    ForgetPixels(viewImage.get());
    ReleaseObject(viewImage);
    viewImage = std::make_shared<Engine::RenderTarget>(rw, rh, Engine::FilterMode::Point);
    viewRedraw = -1;
  }
  const float fw = 2.0f * static_cast<float>(W), fh = 2.0f * static_cast<float>(H);
  // At picture size the window lies on whole picture pixels. Otherwise it runs half a frame pixel
  // beyond the first and last centres, so that each computed pixel is centred on its frame pixel.
  const std::array<float, 4> window =
      atPictureSize ? std::array<float, 4>{static_cast<float>(ix0) / fw, static_cast<float>(iy0) / fh,
                                           static_cast<float>(ix1) / fw, static_cast<float>(iy1) / fh}
                    : std::array<float, 4>{static_cast<float>(cellAtX(px0) - 0.5 * sx) / static_cast<float>(W),
                                           static_cast<float>(cellAtY(py0) - 0.5 * sy) / static_cast<float>(H),
                                           static_cast<float>(cellAtX(px1 - 1) + 0.5 * sx) / static_cast<float>(W),
                                           static_cast<float>(cellAtY(py1 - 1) + 0.5 * sy) / static_cast<float>(H)};
  // Nearest-pixel stretch into the frame: the picture column and row of each frame column and row,
  // worked out again only when the view is placed anew.
  ViewStretch& v = viewStretch;
  const std::array<float, 4> cells{cellX0, cellY0, cellX1, cellY1};
  const std::array<int, 6> place{frame.width, frame.height, x, y, w, h};
  if (!KeepStretch || !v.valid || v.cells != cells || v.place != place) {
    v.valid = true;
    v.cells = cells;
    v.place = place;
    v.colSrc.resize(static_cast<size_t>(cw));
    for (int px = px0; px < px1; ++px) {
      int s = atPictureSize ? static_cast<int>(std::floor(2 * cellAtX(px))) - ix0 : px - px0;
      v.colSrc[static_cast<size_t>(px - px0)] = std::clamp(s, 0, rw - 1);
    }
    v.rowSrc.resize(static_cast<size_t>(chh));
    for (int py = py0; py < py1; ++py) {
      int s = atPictureSize ? static_cast<int>(std::floor(2 * cellAtY(py))) - iy0 : py - py0;
      v.rowSrc[static_cast<size_t>(py - py0)] = std::clamp(s, 0, rh - 1);
    }
    // Computed at the frame's size, a picture row is a frame row.
    v.sameColumns = true;
    for (int k = 0; k < cw && v.sameColumns; ++k) v.sameColumns = v.colSrc[static_cast<size_t>(k)] == k;
    if (!v.sameColumns) StretchRows::Make(v.plan, v.colSrc, rw);
    // The first frame row of each picture row and past the last (the rows rise).
    v.firstFrameRow.resize(static_cast<size_t>(rh) + 1);
    // For rowSrc 0, 0, 1, 1, 1, 2 this gives 0, 2, 5, 6, so picture row 1 fills frame rows 2 to 4.
    // The extra last entry closes the final range, and a picture row that no frame row uses gets
    // an empty one.
    for (int sr = 0, r = 0; sr <= rh; ++sr) {
      while (r < chh && v.rowSrc[static_cast<size_t>(r)] < sr) ++r;
      v.firstFrameRow[static_cast<size_t>(sr)] = r;
    }
  }
  const std::vector<int>& rowSrc = v.rowSrc;
  const bool sameColumns = v.sameColumns;
  const StretchRows::Plan& stretch = v.plan;
  const Engine::RenderTarget& src = *viewImage;
  // Frame rows r0 .. r1 - 1 (from py0) from the picture rows under them.
  auto stretchRows = [&](int r0, int r1) {
    // The last row is remembered per call only, so bands share no state and can be stretched in
    // parallel.
    int lastRow = -1;
    const Rgba8* lastOut = nullptr;
    for (int r = r0; r < r1; ++r) {
      const int s = rowSrc[static_cast<size_t>(r)];
      Rgba8* out = frame.pixels.data() + static_cast<size_t>(py0 + r) * frame.width + px0;
      if (s == lastRow) {
        // Zoomed in, a picture row covers several frame rows.
        std::memcpy(static_cast<void*>(out), lastOut, sizeof(Rgba8) * static_cast<size_t>(cw));
        continue;
      }
      const Rgba8* in = src.Row(s);
      if (sameColumns) {
        std::memcpy(static_cast<void*>(out), in, sizeof(Rgba8) * static_cast<size_t>(cw));
      } else {
        StretchRows::Row(stretch, in, out);
      }
      lastRow = s;
      lastOut = out;
    }
  };
  // The same window of an unchanged picture is not computed again.
  bool stretched = false;
  if (!viewImage->IsCreated() || viewRedraw != stats.redraws || window != viewWindow) {
    // Lit, each band of picture rows is stretched into the frame as soon as it is composed.
    const std::vector<int>& firstFrameRow = v.firstFrameRow;
    // Counts the picture rows already stretched; it is atomic so that bands finished on different
    // threads add up.
    std::atomic<int> streamed{0};
    const ComposedRows::Sink sink = [&](int s0, int s1) {
      stretchRows(firstFrameRow[static_cast<size_t>(s0)], firstFrameRow[static_cast<size_t>(s1)]);
      streamed.fetch_add(s1 - s0, std::memory_order_relaxed);
    };
    std::optional<ComposedRows::Scope> scope;
    // The sink refers to local variables, so the scope is held only while RenderWindow runs and is
    // closed right after it.
    if (StretchWhileComposing) scope.emplace(sink);
    RenderWindow(*viewImage, window[0], window[1], window[2], window[3]);
    scope.reset();
    // Only when every picture row passed through the sink is the frame complete. If not, as when
    // nothing was streamed, all rows are stretched below.
    stretched = streamed.load() == rh;
    viewRedraw = stats.redraws;
    viewWindow = window;
    ++stats.viewRenders;
  }
  if (stretched) return;
  // Several bands per worker even out the load, but never more bands than rows. Ten rows in four
  // bands split at 0, 2, 5, 7 and 10, without gaps or overlaps.
  const int bandsCount = std::min(chh, std::max(1, Workers::Count() * 4));
  auto copyBand = [&](int b) { stretchRows(chh * b / bandsCount, chh * (b + 1) / bandsCount); };
  // Already inside a work item, the bands are copied here one after another instead of starting a
  // nested parallel loop.
  if (Workers::InsideWorkItem()) {
    for (int b = 0; b < bandsCount; ++b) copyBand(b);
  } else {
    Workers::For(bandsCount, copyBand);
  }
}

}  // namespace Kestrum2D
