#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "render/MaterialViewParts.h"
#include "render/WorldShaders.h"
#include "world/Element.h"

namespace Kestrum2D::WorldShading {

namespace {

// floor(v) as an int, for |v| below 2^31.
inline int FloorInt(float v) {
  const int i = static_cast<int>(v);
  return i - (static_cast<float>(i) > v ? 1 : 0);
}


// Bilinear read of all four channels of an image at texel coordinates (x, y).
struct Soft4 {
  float r = 0, g = 0, b = 0, a = 0;
};
// wide: all four channels at once (the same float steps).
inline Soft4 SoftAll(const Engine::Image& img, float x, float y, bool wide) {
  x -= 0.5f;
  y -= 0.5f;
  const int x0 = FloorInt(x), y0 = FloorInt(y);
  const float tx = x - static_cast<float>(x0), ty = y - static_cast<float>(y0);
  const int xa = std::clamp(x0, 0, img.width - 1), xb = std::clamp(x0 + 1, 0, img.width - 1);
  const int ya = std::clamp(y0, 0, img.height - 1), yb = std::clamp(y0 + 1, 0, img.height - 1);
  const Rgba8* rowA = img.pixels.data() + static_cast<size_t>(ya) * img.width;
  const Rgba8* rowB = img.pixels.data() + static_cast<size_t>(yb) * img.width;
  const Rgba8 p00 = rowA[xa], p10 = rowA[xb], p01 = rowB[xa], p11 = rowB[xb];
  const float w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
#if defined(__SSE2__)
  if (wide) {
    alignas(16) float v[4];
    _mm_store_ps(v, Bilinear(p00, p10, p01, p11, w00, w10, w01, w11));
    return {v[0], v[1], v[2], v[3]};
  }
#else
  (void)wide;
#endif
  return {p00.r * w00 + p10.r * w10 + p01.r * w01 + p11.r * w11, p00.g * w00 + p10.g * w10 + p01.g * w01 + p11.g * w11,
          p00.b * w00 + p10.b * w10 + p01.b * w01 + p11.b * w11, p00.a * w00 + p10.a * w10 + p01.a * w01 + p11.a * w11};
}

// Two channels of a texel in 16-bit lanes, so that sums of texels with small whole weights add
// up channel by channel: fire | water << 16 (r and g), smoke | steam << 16 (b and a).
inline uint32_t SharpPair(Rgba8 p) { return uint32_t{p.r} | uint32_t{p.g} << 16; }
inline uint32_t HazePair(Rgba8 p) { return uint32_t{p.b} | uint32_t{p.a} << 16; }

// Lane k (0 or 1) of two channels of such a sum, kept as a | b << 16, with weights in units of
// unit (a power of two).
inline float Lane(uint32_t s, int k, float unit) { return static_cast<float>((s >> (16 * k)) & 0xFFFFu) * unit; }

// The bilinear reads of SoftAll at the four pixels of cell (cx, cy) (entry sy * 2 + sx), each a
// sum of texels: in sixteenths from the full-size fluid picture (weights 1 and 3 of 4 each way),
// in sixty-fourths from its half-size level (weights in eighths). The products and sums are
// whole multiples of the unit well below 2^24, so the floats of SoftAll are these exactly; each
// lane stays below 255 * 64, so the two lanes of a pair never meet. Fire and water from the
// full-size picture, smoke and steam from the half-size level.
void CellSoft(const Engine::Image& img, int cx, int cy, uint32_t out[4]) {
  const int x0 = std::max(0, cx - 1), x1 = std::min(img.width - 1, cx), x2 = std::min(img.width - 1, cx + 1);
  uint32_t left[3], right[3];
  for (int k = 0; k < 3; ++k) {
    const int y = std::clamp(cy - 1 + k, 0, img.height - 1);
    const Rgba8* row = img.pixels.data() + static_cast<size_t>(y) * img.width;
    const uint32_t mid = 3 * SharpPair(row[x1]);
    left[k] = SharpPair(row[x0]) + mid;
    right[k] = mid + SharpPair(row[x2]);
  }
  out[0] = left[0] + 3 * left[1];
  out[1] = right[0] + 3 * right[1];
  out[2] = 3 * left[1] + left[2];
  out[3] = 3 * right[1] + right[2];
}

void CellSoftHalf(const Engine::Image& level, int cx, int cy, uint32_t out[4]) {
  // Cell 2m + p reads texels m - 1 + p and m + p; the weights of the two, per p and sub-pixel.
  static constexpr uint32_t weights[2][2][2] = {{{3, 5}, {1, 7}}, {{7, 1}, {5, 3}}};
  const int px = cx & 1, py = cy & 1;
  const int xa = std::clamp((cx >> 1) - 1 + px, 0, level.width - 1), xb = std::clamp((cx >> 1) + px, 0, level.width - 1);
  const int ya = std::clamp((cy >> 1) - 1 + py, 0, level.height - 1), yb = std::clamp((cy >> 1) + py, 0, level.height - 1);
  const Rgba8* rowA = level.pixels.data() + static_cast<size_t>(ya) * level.width;
  const Rgba8* rowB = level.pixels.data() + static_cast<size_t>(yb) * level.width;
  const uint32_t p00 = HazePair(rowA[xa]), p10 = HazePair(rowA[xb]), p01 = HazePair(rowB[xa]), p11 = HazePair(rowB[xb]);
  for (int sy = 0; sy < 2; ++sy) {
    const uint32_t wy0 = weights[py][sy][0], wy1 = weights[py][sy][1];
    const uint32_t c0 = p00 * wy0 + p01 * wy1, c1 = p10 * wy0 + p11 * wy1;
    for (int sx = 0; sx < 2; ++sx) out[sy * 2 + sx] = c0 * weights[px][sx][0] + c1 * weights[px][sx][1];
  }
}

// Which fluid layers reach cell column cx of the row that rows was made for.
inline void FluidAround(int cx, int code, const FluidRows& rows, bool& sharp, bool& haze) {
  const size_t k = static_cast<size_t>(cx - rows.first);
  const uint32_t bits = rows.full[k];
  // Fire in r, water in g, smoke and steam in b and a.
  sharp = (bits & 0xFFu) != 0 || ((bits & 0xFF00u) != 0 && code == 0);
  // The haze reaches as far as the half-size blur does.
  haze = ((bits | rows.half[k]) & HazeBits) != 0;
}

// The part of a style's shading that follows from the cell alone, the very floats PixelColor
// works out for each pixel: the cell's noise term, the flame's heat term, the haze's opacity
// before the pixel's noise, the melt's motion term.
// signedOf and lifeShare: SignedTable and LifeShareTable.
float CellPart(const Cell& c, const float* signedOf, const float* lifeShare) {
  auto noise = [&] { return signedOf[c.hash & 1023u]; };
  switch (c.look->style) {
    case LookStyle::Solid: return 0.93f + 0.07f * noise();
    case LookStyle::Powder: return 0.05f * noise();
    case LookStyle::Plant: return 0.86f + 0.12f * noise();
    case LookStyle::Metal: return 0.94f + 0.04f * noise();
    case LookStyle::Device: return 0.95f + 0.05f * noise();
    case LookStyle::Fire: return 0.12f + 0.45f * lifeShare[c.life];
    case LookStyle::Gas:
      return c.code == static_cast<int>(Element::Gas) && c.life == 0 ? 0.5f : 0.3f + 0.35f * lifeShare[c.life];
    case LookStyle::Lava: return 0.42f + c.motion * 0.2f;
    default: return 0;
  }
}

// The shimmer of a liquid cell and its colour under no surface line, tint or fluid layer.
inline float LiquidWave(float fx, float fy, float clock) { return std::sin(clock * 2.2f + fx * 0.35f + fy * 0.21f); }
inline Rgb LiquidShade(Rgb base, float motion) { return Scale(base, 0.95f + 0.05f * motion); }

// Which fluid layers reach cell (cx, cy) and, with the view's cellFluid, the soft fluid reads of
// its four pixels.
[[gnu::always_inline]] inline void CellFluid(const View& w, Cell& c, int cx, int cy, const FluidRows* rows) {
  c.fluidNear = c.fluidSharp = c.fluidHaze = false;
  if (!w.fluid) return;
  FluidAround(cx, c.code, *rows, c.fluidSharp, c.fluidHaze);
  c.fluidNear = c.fluidSharp || c.fluidHaze;
  if (w.cellFluid) {
    if (c.fluidSharp && c.code != static_cast<int>(Element::Fire)) CellSoft(*w.fluid, cx, cy, c.sharpSums);
    if (c.fluidHaze) CellSoftHalf(*w.fluidHalf, cx, cy, c.hazeSums);
  }
}

// Hot matter's glow or cold matter's frost.
[[gnu::always_inline]] inline void CellTint(Cell& c) {
  c.tinted = false;
  if (c.code == 0 || c.look->glow != 0) return;
  if (c.t > 420) {
    const float k = Clamp01((c.t - 420) / 900.0f);
    c.tinted = true;
    c.tint = Mix(Rgb{255, 74, 30}, Rgb{255, 236, 180}, k * k);
    c.tintK = 0.25f + 0.6f * k;
  } else if (c.t < -25 && c.look->style != LookStyle::Gas) {
    c.tinted = true;
    c.tint = {214, 240, 255};
    c.tintK = 0.3f;
  }
}

// The backdrop behind a cell: its row's gradient, with the smooth features where the cell lets
// the backdrop through.
[[gnu::always_inline]] inline Rgb CellSky(const View& w, const Cell& c, float fx, float fy, float cellV, Rgb skyRow) {
  constexpr uint32_t seeThroughStyles = 1u << static_cast<int>(LookStyle::Sky) | 1u << static_cast<int>(LookStyle::Gas) |
                                        1u << static_cast<int>(LookStyle::Fire) | 1u << static_cast<int>(LookStyle::Crystal) |
                                        1u << static_cast<int>(LookStyle::Water);
  const bool seeThrough = (seeThroughStyles >> static_cast<int>(c.look->style)) & 1u;
  const bool smooth = (w.backdrop.features & (SkyAurora | SkyRays | SkySun | SkyMoon | SkyClouds)) != 0;
  return seeThrough && w.sky && smooth ? SkySmooth(w, skyRow, fx + 0.5f, fy + 0.5f, (fx + 0.5f) / static_cast<float>(w.W), cellV)
                                       : skyRow;
}

// The style's animation value of cell (cx, cy), from the run's wave terms when there are some.
[[gnu::always_inline]] inline float CellMotion(const View& w, const Cell& c, int cx, int cy, Waves* waves) {
  const float fx = static_cast<float>(cx), fy = static_cast<float>(cy), clock = w.clock;
  switch (c.look->style) {
    case LookStyle::Liquid:
      return LiquidWave(fx, fy, clock);
    case LookStyle::Water: {
      const float row = waves ? waves->WaterRow(cy) : WaterRowWave(fy, clock);
      return std::sin(clock * 2.6f + fx * 0.45f + row);
    }
    case LookStyle::Lava:
      if (waves) return waves->Lava(cx, cy);
      return LavaColumnWave(fx, clock) + LavaRowWave(fy, clock) + LavaDiagonalWave(fx + fy, clock);
    case LookStyle::Glow:
      return waves ? waves->Glow(c.hash & 127u) : GlowPulse(c.hash & 127u, clock);
    case LookStyle::Metal:
      return c.life > 0 ? 0.45f + 0.35f * std::sin(clock * 30.0f + fx + fy) : 0;
    default:
      return 0;
  }
}

// Works out what the pixels of cell (cx, cy) share. With lean, a liquid's inner cell (nothing
// above it open, no tint, no fluid around) gets its one colour at once and little else: then it
// returns true, with held, uniform and uniformDown set. Lean open sky gets the backdrop, tint and
// fluid alone: its pixels read nothing else.
[[gnu::always_inline]] inline bool MakeCell(const View& w, Cell& c, int cx, int cy, float cellV, Rgb skyRow, const FluidRows* rows,
                                            Waves* waves, bool lean) {
  c.cx = cx;
  c.cy = cy;
  const size_t i = static_cast<size_t>(cy) * w.W + cx;
  const Rgba8 d = w.data[i];
  c.code = CodeOf(d);
  c.look = &w.looks[static_cast<size_t>(c.code < MaterialLooks::TableSize ? c.code : 3)];
  c.t = Celsius(d.a);
  const bool openSky = lean && c.look->style == LookStyle::Sky;
  c.openAbove = !openSky && (cy + 1 >= w.H || CodeOf(w.data[i + static_cast<size_t>(w.W)]) == 0);
  CellFluid(w, c, cx, cy, rows);
  CellTint(c);
  const float fx = static_cast<float>(cx), fy = static_cast<float>(cy);
  if (lean && c.look->style == LookStyle::Liquid && !c.tinted && !c.fluidNear && !c.openAbove) {
    c.motion = LiquidWave(fx, fy, w.clock);
    c.heldPixel = ToPixel(LiquidShade(FromLook(*c.look), c.motion));
    c.held = true;
    c.plainSky = false;
    c.uniform = c.uniformDown = true;
    return true;
  }
  c.flameRow = -1;
  c.held = false;
  c.sky = CellSky(w, c, fx, fy, cellV, skyRow);
  if (openSky) return false;
  c.life = LifeOf(d.b);
  c.hash = Hash(static_cast<uint32_t>(cx), static_cast<uint32_t>(cy));
  c.motion = CellMotion(w, c, cx, cy, waves);
  c.part = CellPart(c, w.signedOf, w.lifeShare);
  c.base = FromLook(*c.look);
  return false;
}

// One pixel being coloured: sub-pixel (sx, sy) of a cell, pixel (ix, iy) of the picture at height
// v; flicker holds the flame flicker of the row, null for the plain form (which also reads the
// fluid a channel at a time).
struct PixelAt {
  const View& w;
  const Cell& cell;
  int sx, sy, ix, iy;
  float v;
  FlickerRow* flicker;

  // The shortcut takes the cell's own terms from the cell and the pixel's noise from a table.
  bool Fast() const { return flicker != nullptr; }
  // Only the styles with per-pixel grain hash the pixel.
  uint32_t PixHash() const { return Hash(static_cast<uint32_t>(ix) + 7919u, static_cast<uint32_t>(iy)); }
  float Noise() const { return Fast() ? w.signedOf[PixHash() & 1023u] : Signed(PixHash()); }
  Rgb Behind() const { return SkyDetail(w, cell.sky, ix, iy, v); }
};

// The heat view: the heat map, dim on empty cells and brighter on light matter.
[[gnu::always_inline]] inline Rgb HeatPixel(const PixelAt& p) {
  Rgb heat = HeatColor(p.cell.t);
  if (p.cell.code == 0) return Scale(heat, 0.38f);
  Rgb base = FromLook(*p.cell.look);
  float luma = (base.r * 0.3f + base.g * 0.59f + base.b * 0.11f) / 255.0f;
  Rgb c = Scale(heat, 0.78f + 0.22f * luma);
  if (p.sx == 0 && p.sy == 1) c = Scale(c, 1.06f);
  return c;
}

// A flame pixel over what is behind it.
[[gnu::always_inline]] inline Rgb FlamePixel(const PixelAt& p) {
  const Cell& cell = p.cell;
  auto flameOf = [&](float part, float flick) {
    const float k = Clamp01(part + 0.35f * flick);
    const Rgb red{236, 62, 24}, orange{255, 148, 36}, yellow{255, 236, 130};
    return k < 0.5f ? Mix(red, orange, k * 2) : Mix(orange, yellow, (k - 0.5f) * 2);
  };
  if (!p.Fast()) {
    return Mix(p.Behind(), flameOf(0.12f + 0.45f * Clamp01(static_cast<float>(cell.life) / 60.0f), Flicker(p.w.clock, cell.hash & 63u, p.iy)), 0.92f);
  }
  if (cell.flameRow != p.iy) {
    cell.flame = flameOf(cell.part, p.flicker->At(p.w.clock, cell.hash & 63u));
    cell.flameRow = p.iy;
  }
  return Mix(p.Behind(), cell.flame, 0.92f);
}

// The styles the backdrop shows through, base the look's colour.
[[gnu::always_inline]] inline Rgb SeeThroughPixel(const PixelAt& p, Rgb base) {
  const Cell& cell = p.cell;
  Rgb c;
  switch (cell.look->style) {
    case LookStyle::Water:
      c = Mix(base, Rgb{90, 196, 255}, 0.18f + 0.12f * cell.motion);
      c = Mix(cell.sky, c, 0.86f);
      if (cell.openAbove) c = p.sy == 1 ? Mix(c, {230, 248, 255}, 0.55f) : Mix(c, {160, 224, 255}, 0.2f);
      break;
    case LookStyle::Gas: {
      float a = cell.part;
      if (!p.Fast()) {
        a = 0.3f + 0.35f * Clamp01(static_cast<float>(cell.life) / 60.0f);
        if (cell.code == static_cast<int>(Element::Gas) && cell.life == 0) a = 0.5f;
      }
      a *= 0.92f + 0.08f * p.Noise();
      c = Mix(p.Behind(), base, a);
      break;
    }
    case LookStyle::Fire:
      c = FlamePixel(p);
      break;
    case LookStyle::Crystal:
      c = Mix(p.Behind(), base, 0.62f);
      if ((cell.cx + cell.cy * 2 + p.sx) % 9 == 0) c = Mix(c, {255, 255, 255}, 0.6f);
      if (p.sy == 1 && cell.openAbove) c = Mix(c, {255, 255, 255}, 0.35f);
      break;
    default:
      c = p.Behind();
      break;
  }
  return c;
}

// The solid styles, base the look's colour.
[[gnu::always_inline]] inline Rgb SolidPixel(const PixelAt& p, Rgb base) {
  const Cell& cell = p.cell;
  const int code = cell.code, sx = p.sx, sy = p.sy;
  const bool fast = p.Fast();
  Rgb c;
  switch (cell.look->style) {
    case LookStyle::Solid: {
      float k = fast ? cell.part : 0.93f + 0.07f * Signed(cell.hash);
      if (sy == 1 && sx == 0) k *= 1.05f;
      if (sy == 0 && sx == 1) k *= 0.95f;
      if (code == static_cast<int>(Element::Stone) && (p.PixHash() & 7u) == 0) k *= 0.86f;
      if (code == static_cast<int>(Element::Wood)) k *= ((cell.cx * 3 + (cell.cy >> 2)) % 5 == 0) ? 0.88f : 1.0f;
      c = Scale(base, k);
      if (code == static_cast<int>(Element::Lamp)) {
        c = cell.life > 0 ? Mix(Rgb{255, 250, 200}, Rgb{255, 214, 90}, 0.3f + 0.2f * std::sin(p.w.clock * 6)) : Scale(base, 0.82f);
      }
      break;
    }
    case LookStyle::Plant: {
      float k = (fast ? cell.part : 0.86f + 0.12f * Signed(cell.hash)) + 0.05f * p.Noise();
      c = Scale(base, k);
      if (cell.openAbove) c = Mix(c, {170, 240, 120}, 0.35f);
      if (p.w.garden) c = Mix(c, {96, 222, 96}, 0.15f);
      break;
    }
    case LookStyle::Metal: {
      int diag = (cell.cx + cell.cy + sx + sy) % 7;
      float k = diag == 0 ? 1.22f : diag == 1 ? 1.1f : fast ? cell.part : 0.94f + 0.04f * Signed(cell.hash);
      c = Scale(base, k);
      // A charged conductor flickers with current.
      if (cell.life > 0 && code == static_cast<int>(Element::Copper)) {
        c = Mix(c, {140, 236, 255}, cell.motion * Clamp01(static_cast<float>(cell.life) / 24.0f));
      }
      break;
    }
    default: {
      bool stripe = ((cell.cx + cell.cy) >> 1) % 3 == 0;
      Rgb accent = code == static_cast<int>(Element::Battery) ? Rgb{255, 206, 70}
                   : code == static_cast<int>(Element::Firework) ? Rgb{255, 240, 120}
                                                                  : Rgb{255, 232, 210};
      c = stripe ? Mix(base, accent, 0.5f) : Scale(base, fast ? cell.part : 0.95f + 0.05f * Signed(cell.hash));
      break;
    }
  }
  return c;
}

// Grains, melts and sparks, base the look's colour.
[[gnu::always_inline]] inline Rgb LoosePixel(const PixelAt& p, Rgb base) {
  const Cell& cell = p.cell;
  const bool fast = p.Fast();
  Rgb c;
  switch (cell.look->style) {
    case LookStyle::Powder: {
      float k = 0.86f + 0.1f * p.Noise() + (fast ? cell.part : 0.05f * Signed(cell.hash));
      if ((p.PixHash() & 15u) == 0) k *= 1.12f;
      c = Scale(base, k);
      break;
    }
    case LookStyle::Liquid:
      c = LiquidShade(base, cell.motion);
      if (p.sy == 1 && cell.openAbove) c = Mix(c, {255, 255, 255}, 0.28f);
      break;
    case LookStyle::Lava: {
      float k = Clamp01((fast ? cell.part : 0.42f + cell.motion * 0.2f) + 0.06f * p.Noise());
      Rgb crust{base.r * 0.78f, base.g * 0.5f, base.b * 0.5f}, bright{255, 196, 70};
      c = k < 0.5f ? Mix(crust, base, k * 2) : Mix(base, bright, (k - 0.5f) * 2);
      if (p.sy == 1 && cell.openAbove) c = Mix(c, {255, 236, 150}, 0.3f);
      break;
    }
    default: {
      Rgb hot = cell.code == static_cast<int>(Element::Spark) ? Rgb{255, 255, 235} : Rgb{255, 206, 96};
      c = Mix(base, hot, 0.3f + 0.5f * cell.motion);
      break;
    }
  }
  return c;
}

// Hot matter glows red to white; very cold matter frosts over.
[[gnu::always_inline]] inline Rgb TintPixel(const PixelAt& p, Rgb c) {
  const Cell& cell = p.cell;
  const MaterialLook& look = *cell.look;
  if (p.flicker) {
    if (cell.tinted) c = Mix(c, cell.tint, cell.tintK);
  } else if (cell.code != 0 && look.glow == 0) {
    const float t = cell.t;
    if (t > 420) {
      float k = Clamp01((t - 420) / 900.0f);
      c = Mix(c, Mix(Rgb{255, 74, 30}, Rgb{255, 236, 180}, k * k), 0.25f + 0.6f * k);
    } else if (t < -25 && look.style != LookStyle::Gas) {
      c = Mix(c, {214, 240, 255}, 0.3f);
    }
  }
  return c;
}

// Soft fluid layer: warm light near fire, water edges, smoke and steam haze.
[[gnu::always_inline]] inline Rgb FluidPixel(const PixelAt& p, Rgb c) {
  const View& w = p.w;
  const Cell& cell = p.cell;
  const int code = cell.code, sx = p.sx, sy = p.sy;
  // Where the pixel reads the fluid, in cells (read a pixel at a time).
  auto fx = [&] { return static_cast<float>(cell.cx) + (static_cast<float>(sx) + 0.5f) * 0.5f; };
  auto fy = [&] { return static_cast<float>(cell.cy) + (static_cast<float>(sy) + 0.5f) * 0.5f; };
  // Flames take no light from the fire around them.
  if (cell.fluidSharp && code != static_cast<int>(Element::Fire)) {
    float fire, water;
    if (w.cellFluid) {
      const uint32_t sums = cell.sharpSums[sy * 2 + sx];
      fire = Lane(sums, 0, 1.0f / 16) / 255.0f;
      water = Lane(sums, 1, 1.0f / 16) / 255.0f;
    } else {
      const Soft4 sharp = SoftAll(*w.fluid, fx(), fy(), p.flicker != nullptr);
      fire = sharp.r / 255.0f;
      water = sharp.g / 255.0f;
    }
    if (fire > 0) c = Add(c, Scale({255, 132, 40}, 0.3f * fire));
    if (code == 0 && water > 0) c = Mix(c, {70, 170, 245}, 0.45f * water);
  }
  if (!cell.fluidHaze) return c;
  // Smoke and steam puff out through the half-size blur of the fluid picture.
  float smoke, steam;
  if (w.cellFluid) {
    const uint32_t sums = cell.hazeSums[sy * 2 + sx];
    smoke = Lane(sums, 0, 1.0f / 64) * (2.2f / 255.0f);
    steam = Lane(sums, 1, 1.0f / 64) * (2.2f / 255.0f);
  } else {
    const float sh = w.halfScale;
    const Soft4 half = SoftAll(*w.fluidHalf, fx() * sh, fy() * sh, p.flicker != nullptr);
    smoke = half.b * (2.2f / 255.0f);
    steam = half.a * (2.2f / 255.0f);
  }
  if (smoke > 0) c = Mix(c, {118, 116, 128}, Clamp01(0.75f * smoke));
  if (steam > 0) c = Mix(c, {244, 248, 253}, Clamp01(0.7f * steam));
  return c;
}

// The colour of sub-pixel (sx, sy) of a cell; (ix, iy) is the pixel in the picture; flicker holds
// the flame flicker of the row, null for the plain form (which also reads the fluid a channel at
// a time). Inlined into its one caller, the kernel's pixel loop.
[[gnu::always_inline]] inline Rgb PixelColor(const View& w, const Cell& cell, int sx, int sy, int ix, int iy, float v,
                                             FlickerRow* flicker) {
  const PixelAt p{w, cell, sx, sy, ix, iy, v, flicker};
  if (w.heat) return HeatPixel(p);
  const Rgb base = p.Fast() ? cell.base : FromLook(*cell.look);
  Rgb c;
  switch (cell.look->style) {
    case LookStyle::Sky:
    case LookStyle::Water:
    case LookStyle::Gas:
    case LookStyle::Fire:
    case LookStyle::Crystal:
      c = SeeThroughPixel(p, base);
      break;
    case LookStyle::Solid:
    case LookStyle::Plant:
    case LookStyle::Metal:
    case LookStyle::Device:
      c = SolidPixel(p, base);
      break;
    case LookStyle::Powder:
    case LookStyle::Liquid:
    case LookStyle::Lava:
    case LookStyle::Glow:
      c = LoosePixel(p, base);
      break;
  }
  c = TintPixel(p, c);
  if (cell.fluidNear) c = FluidPixel(p, c);
  return c;
}

// Whether a cell's pixels follow from its data, the cell above, the fluid around and the view
// alone: no clock.
bool StillCell(const View& w, const Cell& c, bool stillBackdrop) {
  if (w.heat) return true;
  switch (c.look->style) {
    case LookStyle::Solid:
      return c.code != static_cast<int>(Element::Lamp) || c.life == 0;
    case LookStyle::Powder:
    case LookStyle::Plant:
    case LookStyle::Device:
      return true;
    case LookStyle::Metal:
      return c.life == 0 || c.code != static_cast<int>(Element::Copper);
    case LookStyle::Sky:
    case LookStyle::Gas:
    case LookStyle::Crystal:
      return stillBackdrop;
    default:
      return false;
  }
}

// Whether all pixels of a cell in one picture row have one colour: no sub-pixel shading, no
// per-pixel noise, no fluid layer that differs across (flames take no light from the sharp one).
bool UniformAcross(const View& w, const Cell& c) {
  if (w.heat || c.fluidHaze || (c.fluidSharp && c.code != static_cast<int>(Element::Fire))) return false;
  switch (c.look->style) {
    case LookStyle::Liquid:
    case LookStyle::Water:
    case LookStyle::Glow:
    case LookStyle::Device:
      return true;
    case LookStyle::Sky:
    case LookStyle::Fire:
      // Graph-paper columns fall on the first picture column of every sixteenth cell.
      return (w.backdrop.features & (SkyStars | SkyEmbers)) == 0 && ((w.backdrop.features & SkyGrid) == 0 || (c.cx & 15) != 0);
    default:
      return false;
  }
}

// Whether a cell whose picture rows are each one colour (UniformAcross) has one colour in both:
// nothing follows the picture row (no surface line, flicker or backdrop detail).
bool UniformDown(const Cell& c) {
  switch (c.look->style) {
    case LookStyle::Liquid:
    case LookStyle::Water:
      return !c.openAbove;
    case LookStyle::Glow:
    case LookStyle::Device:
      return true;
    default:
      return false;
  }
}


// Works cell cx of row cy out again for this run, with how the row draws it and whether it is
// still.
[[gnu::always_inline]] inline void RemakeCell(const ViewRun& vr, Cell& cell, int cx, int cy, float v, Rgb sky,
                                              const FluidRows& fluidRows, Waves* waves, bool leanCells, size_t rowBase) {
  const View& w = vr.w;
  // Liquid moves at every clock: a lean cell is never still.
  const bool held = MakeCell(w, cell, cx, cy, v, sky, &fluidRows, waves, leanCells);
  if (!held) {
    cell.plainSky = vr.plainBackdrop && cell.look->style == LookStyle::Sky && !cell.fluidNear;
    cell.uniform = !cell.plainSky && WorldShaders::RowShortcut && UniformAcross(w, cell);
    cell.uniformDown = cell.uniform && UniformDown(cell);
  }
  if (vr.nowStill) {
    std::atomic_ref<uint8_t>(vr.nowStill[rowBase + static_cast<size_t>(cx)])
        .store(!held && StillCell(w, cell, vr.stillBackdrop) ? 1 : 0, std::memory_order_relaxed);
  }
}

// Paints target columns [r.x0, r.x1) of picture row iy with cell's colours: neighbouring target
// pixels on the same picture pixel share its colour, and all of them when the cell's row is one
// colour.
[[gnu::always_inline]] inline void PaintCell(const View& w, const Cell& cell, const CellRun& r, const int* cols, int iy, float v,
                                             FlickerRow* flickerRow, Rgba8* __restrict pixels) {
  const bool uniform = cell.uniform;
  if (cell.uniformDown) {
    // The colour of the cell's first pixel drawn serves its other picture row too.
    if (!cell.held) {
      const int ix = cols[r.x0];
      cell.heldPixel = ToPixel(PixelColor(w, cell, ix & 1, iy & 1, ix, iy, v, flickerRow));
      cell.held = true;
    }
    std::fill(pixels + r.x0, pixels + r.x1, cell.heldPixel);
    return;
  }
  int lastIx = -1;
  Rgba8 last{};
  for (int x = r.x0; x < r.x1; ++x) {
    const int ix = cols[x];
    if (ix != lastIx && (lastIx < 0 || !uniform)) {
      const Rgb c = PixelColor(w, cell, ix & 1, iy & 1, ix, iy, v, flickerRow);
      last = flickerRow ? ToPixel(c) : PlainPixel(c);
    }
    lastIx = ix;
    pixels[x] = last;
  }
}

}  // namespace

void DrawRow(const ViewRun& vr, RowState& s, Waves* waves, Rgba8* out, int y) {
  const View& w = vr.w;
  const Layout& layout = vr.layout;
  const int iy = layout.rowIy[static_cast<size_t>(y)];
  const int cy = iy >> 1;
  if (w.fluid && !s.fluidReady) {
    FluidOr(w, cy, layout.lowCell, layout.highCell, nullptr, s.fluidRows);
    s.fluidReady = true;
  }
  const float v = layout.rowV[static_cast<size_t>(y)];
  const Rgb sky = layout.skyRows[static_cast<size_t>(y)];
  FlickerRow& flicker = s.flicker;
  if (flicker.run != vr.run || flicker.iy != iy) {
    flicker.run = vr.run;
    flicker.iy = iy;
    flicker.have = 0;
  }
  FlickerRow* flickerRow = WorldShaders::RowShortcut ? &flicker : nullptr;
  const bool leanCells = WorldShaders::RowShortcut && !w.heat;
  const Rgba8 skyPixel = ToPixel(sky), skyLine = ToPixel(Add(sky, {7, 10, 16}));
  const bool skyGrid = vr.skyGrid;
  const bool lineRow = skyGrid && (iy & 31) == 0;
  const size_t rowBase = static_cast<size_t>(cy) * w.W;
  // Locals, so that the byte stores of the pixels are not taken to change what they hold.
  const CellRun* const runs = layout.cellRuns.data();
  const int* const drawnList = s.drawn.data();
  const int* const cols = layout.colIx.data();
  Cell* const cells = s.cache.data();
  uint32_t* const cellRun = s.cacheRun.data();
  const int count = s.drawnCount, cellZero = vr.firstCell;
  const uint32_t thisRun = vr.run;
  Rgba8* __restrict const pixels = out;
  for (int d = 0; d < count; ++d) {
    const CellRun& r = runs[drawnList[d]];
    const int cx = r.cx;
    const size_t k = static_cast<size_t>(cx - cellZero);
    Cell& cell = cells[k];
    if (cellRun[k] != thisRun || cell.cx != cx || cell.cy != cy) {
      RemakeCell(vr, cell, cx, cy, v, sky, s.fluidRows, waves, leanCells, rowBase);
      cellRun[k] = thisRun;
    }
    if (cell.plainSky) {
      // Open sky in one colour a row, graph-paper lines aside.
      for (int x = r.x0; x < r.x1; ++x) {
        const int ix = cols[x];
        pixels[x] = lineRow || (skyGrid && (ix & 31) == 0) ? skyLine : skyPixel;
      }
      continue;
    }
    PaintCell(w, cell, r, cols, iy, v, flickerRow, pixels);
  }
}

}  // namespace Kestrum2D::WorldShading
