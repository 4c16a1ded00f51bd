#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture2D.h"
#include "render/ComposedRows.h"
#include "render/GlowRows.h"
#include "render/WorldShadersShared.h"
#include "world/Element.h"

namespace Kestrum2D::WorldShading {

namespace {

// Light given off by every code, and by hot matter at each packed temperature byte.
struct Emission {
  std::array<Rgb, MaterialLooks::TableSize> code{};
  std::array<bool, MaterialLooks::TableSize> selfLit{};
  std::array<float, 256> heat{};
  // The light of hot matter, hot colour times heat, 0 where it gives none.
  std::array<Rgb, 256> hotLight{};
  // Not zero where a code (lamps too) or a temperature byte may give light.
  std::array<int, MaterialLooks::TableSize> codeLight{};
  std::array<int, 256> heatLight{};
  // The same as bits: bit k of word k / 32 set where entry k is not zero.
  std::array<uint32_t, MaterialLooks::TableSize / 32> codeBits{};
  std::array<uint32_t, 256 / 32> heatBits{};
};

Emission EmissionOf(const MaterialLooks::Table& looks) {
  Emission e;
  for (size_t code = 0; code < looks.size(); ++code) {
    const MaterialLook& look = looks[code];
    e.selfLit[code] = look.glow > 0;
    if (look.glow > 0) e.code[code] = Scale(Mix(FromLook(look), {255, 120, 40}, 0.25f), static_cast<float>(look.glow) / 255.0f);
  }
  for (int a = 0; a < 256; ++a) {
    const float t = Celsius(static_cast<uint8_t>(a));
    e.heat[static_cast<size_t>(a)] = t > 500 ? 0.7f * Clamp01((t - 500) / 900.0f) : 0.0f;
    if (const float k = e.heat[static_cast<size_t>(a)]; k > 0) e.hotLight[static_cast<size_t>(a)] = Scale({255, 96, 36}, k);
    e.heatLight[static_cast<size_t>(a)] = e.heat[static_cast<size_t>(a)] > 0;
  }
  for (size_t code = 0; code < e.codeLight.size(); ++code)
    e.codeLight[code] = e.selfLit[code] || code == static_cast<size_t>(Element::Lamp);
  for (size_t k = 0; k < e.codeLight.size(); ++k) e.codeBits[k / 32] |= static_cast<uint32_t>(e.codeLight[k] != 0) << (k % 32);
  for (size_t k = 0; k < e.heatLight.size(); ++k) e.heatBits[k / 32] |= static_cast<uint32_t>(e.heatLight[k] != 0) << (k % 32);
  return e;
}

// The emission of a palette, built again only when its pixels change.
std::shared_ptr<const Emission> EmissionFor(const Engine::Texture2D* palette) {
  static std::mutex lock;
  static std::vector<Rgba8> key;
  static std::shared_ptr<const Emission> cached;
  const std::span<const Rgba8> pixels = palette ? palette->Pixels() : std::span<const Rgba8>();
  std::lock_guard<std::mutex> hold(lock);
  if (!cached || !std::equal(pixels.begin(), pixels.end(), key.begin(), key.end())) {
    key.assign(pixels.begin(), pixels.end());
    cached = std::make_shared<const Emission>(
        EmissionOf(MaterialLooks::Build(palette ? palette->Pixels().data() : nullptr, palette ? palette->Width() : 0)));
  }
  return cached;
}

// "_Columns" (first, end) limits a light pass to those target columns; without it, all.
std::pair<int, int> ColumnsOf(const Engine::Material& m, int width) {
  if (!m.HasProperty("_Columns")) return {0, width};
  const auto c = m.GetVector("_Columns");
  return {std::clamp(static_cast<int>(c.x), 0, width), std::clamp(static_cast<int>(c.y), 0, width)};
}

// "_Rows" (first, last) limits the refresh to those target rows; the others keep their light.
std::pair<int, int> RowsOf(const Engine::Material& m, int height) {
  int first = 0, last = height - 1;
  if (m.HasProperty("_Rows")) {
    const auto rows = m.GetVector("_Rows");
    first = std::max(0, static_cast<int>(rows.x));
    last = std::min(height - 1, static_cast<int>(rows.y));
  }
  return {first, last};
}

// Marks in any[0 .. cellTo - cellFrom) the cell columns of rows cy0 .. cy1 - 1 where something may
// give light (with the wide rows; else every column is marked).
void MarkMayLight(const Emission& light, const Rgba8* cells, int W, int cy0, int cy1, int cellFrom, int cellTo, bool wide,
                  std::vector<uint8_t>& mayLight) {
  const int cellCount = cellTo - cellFrom;
  mayLight.assign(static_cast<size_t>(cellCount), wide ? 0 : 1);
  uint8_t* any = mayLight.data();
  for (int cy = cy0; cy < cy1 && wide; ++cy) {
    const Rgba8* cellRow = cells + static_cast<size_t>(cy) * W;
    for (int cx = cellFrom + GlowRows::MayLight(cellRow + cellFrom, cellCount, light.codeLight.data(),
                                                light.heatLight.data(), light.codeBits.data(), light.heatBits.data(), any);
         cx < cellTo; ++cx) {
      const Rgba8 d = cellRow[cx];
      any[cx - cellFrom] |= (d.r | d.g) != 0 && (light.codeLight[static_cast<size_t>(CodeOf(d))] | light.heatLight[d.a]) != 0;
    }
  }
}

// The light of the cells in columns cx0 .. cx1 - 1 of rows cy0 .. cy1 - 1, summed.
Rgb BlockLight(const Emission& light, const Rgba8* cells, int W, int cx0, int cx1, int cy0, int cy1) {
  const Rgb lamp{255, 230, 140};
  Rgb sum{};
  for (int cy = cy0; cy < cy1; ++cy) {
    const Rgba8* row = cells + static_cast<size_t>(cy) * W;
    for (int cx = cx0; cx < cx1; ++cx) {
      const Rgba8 d = row[cx];
      if ((d.r | d.g) == 0) continue;
      const int code = CodeOf(d);
      if (code >= MaterialLooks::TableSize) continue;
      if (light.selfLit[static_cast<size_t>(code)]) {
        sum = Add(sum, light.code[static_cast<size_t>(code)]);
      } else if (light.heat[d.a] > 0) {
        sum = Add(sum, light.hotLight[d.a]);
      }
      if (code == static_cast<int>(Element::Lamp) && d.b > 0) sum = Add(sum, lamp);
    }
  }
  return sum;
}

void GlowExtract(const Engine::ShaderContext& ctx) {
  Engine::Texture2D& dst = ctx.target;
  const Engine::Texture2D* data = ctx.mainTexture;
  const int gw = dst.Width(), gh = dst.Height();
  if (!data || data->Width() <= 0 || gw <= 0 || gh <= 0) {
    dst.Fill({});
    return;
  }
  const std::shared_ptr<const Emission> emission = EmissionFor(ctx.material.GetTexture("_Palette"));
  const Emission& light = *emission;
  const int W = data->Width(), H = data->Height();
  const Rgba8* cells = data->Pixels().data();
  // Plain names, not structured bindings: the lambdas below use them (clang 14 cannot).
  const auto rows = RowsOf(ctx.material, gh);
  const auto spans = ColumnsOf(ctx.material, gw);
  const int first = rows.first, last = rows.second, firstColumn = spans.first, endColumn = spans.second;
  if (last < first || endColumn <= firstColumn) return;
  const int count = last - first + 1;
  // The cell columns under each light column.
  thread_local std::vector<int> columns;
  columns.resize(static_cast<size_t>(gw) * 2);
  for (int x = 0; x < gw; ++x) {
    const int cx0 = x * W / gw;
    columns[static_cast<size_t>(x) * 2] = cx0;
    columns[static_cast<size_t>(x) * 2 + 1] = std::max(cx0 + 1, (x + 1) * W / gw);
  }
  const int* span = columns.data();
  const bool wide = GlowRows::Enabled();
  // The cell columns under the target columns.
  const int cellFrom = span[firstColumn * 2], cellTo = span[(endColumn - 1) * 2 + 1];
  const int cellCount = cellTo - cellFrom;
  ForRows(count, static_cast<long long>(cellCount) * H * count / gh, [&](int row) {
    const int y = first + row;
    const int cy0 = y * H / gh, cy1 = std::max(cy0 + 1, (y + 1) * H / gh);
    Rgba8* out = dst.Row(y);
    // The cell columns of these rows where something may give light; blocks without any add
    // nothing to their sum.
    thread_local std::vector<uint8_t> mayLight;
    MarkMayLight(light, cells, W, cy0, cy1, cellFrom, cellTo, wide, mayLight);
    const uint8_t* any = mayLight.data();
    for (int x = firstColumn; x < endColumn; ++x) {
      const int cx0 = span[x * 2], cx1 = span[x * 2 + 1];
      bool blockMayLight = false;
      for (int cx = cx0; cx < cx1 && !blockMayLight; ++cx) blockMayLight = any[cx - cellFrom] != 0;
      const Rgb sum = blockMayLight ? BlockLight(light, cells, W, cx0, cx1, cy0, cy1) : Rgb{};
      const int n = (cy1 - cy0) * (cx1 - cx0);
      out[x] = ToPixel(Scale(sum, 2.6f / static_cast<float>(n)));
    }
  });
}

// One pass of the 9-tap binomial blur: out[x] for x in [x0, x1) from taps[k][x], faint light
// (every channel under 3) dropped, alpha 255.
void BlurSpan(const Rgba8* const taps[9], Rgba8* out, int x0, int x1) {
  static const int weights[9] = {1, 8, 28, 56, 70, 56, 28, 8, 1};
  const Rgba8* from[9];
  for (int k = 0; k < 9; ++k) from[k] = taps[k] + x0;
  for (int x = x0 + GlowRows::Blur(from, out + x0, x1 - x0); x < x1; ++x) {
    int r = 0, g = 0, b = 0;
    for (int k = 0; k < 9; ++k) {
      const Rgba8 p = taps[k][x];
      r += p.r * weights[k];
      g += p.g * weights[k];
      b += p.b * weights[k];
    }
    r >>= 8;
    g >>= 8;
    b >>= 8;
    // The faint tail of the light is dropped, so composing skips most of the picture.
    if (r < 3 && g < 3 && b < 3) r = g = b = 0;
    out[x] = Rgba8{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
  }
}

// Whether the n pixels from p have no colour (alpha aside).
bool DarkSpan(const Rgba8* p, int n) {
  uint32_t any = 0;
  for (int i = 0; i < n; ++i) {
    uint32_t v;
    std::memcpy(&v, p + i, sizeof v);
    any |= v;
  }
  return (any & 0x00FFFFFFu) == 0;
}

// The blur across of one row of a light w wide into out[0 .. to - from): the row's columns
// from - 4 .. to + 3, edges clamped, copied into padded first (row holds the columns from `first`
// on). Dark when all of them are; returns whether lit.
bool BlurAcross(const Rgba8* row, int first, int w, int from, int to, std::vector<Rgba8>& padded, Rgba8* out) {
  const int n = to - from;
  padded.resize(static_cast<size_t>(n) + 8);
  // Columns from - 4 .. to + 3: those before the row take its first pixel, those past it its last.
  const int lo = std::clamp(from - 4, 0, w), hi = std::clamp(to + 4, lo, w);
  Rgba8* p = padded.data();
  if (lo > from - 4) std::fill(p, p + (lo - (from - 4)), row[0 - first]);
  std::copy(row + (lo - first), row + (hi - first), p + (lo - (from - 4)));
  if (hi < to + 4) std::fill(p + (hi - (from - 4)), p + n + 8, row[w - 1 - first]);
  if (DarkSpan(p, n + 8)) {
    std::fill(out, out + n, Rgba8{0, 0, 0, 255});
    return false;
  }
  const Rgba8* taps[9];
  for (int k = 0; k < 9; ++k) taps[k] = padded.data() + k;
  BlurSpan(taps, out, 0, n);
  return true;
}

// The blur up of row y of h rows, columns [x0, x1), from rows(r) (edges clamped); a row whose nine
// source rows are all dark (lit(r) false) goes dark.
template <typename Rows, typename Lit>
void BlurUp(int y, int h, int x0, int x1, Rows&& rows, Lit&& lit, Rgba8* out) {
  bool anyLit = false;
  for (int k = -4; k <= 4 && !anyLit; ++k) anyLit = lit(std::clamp(y + k, 0, h - 1));
  if (!anyLit) {
    std::fill(out + x0, out + x1, Rgba8{0, 0, 0, 255});
    return;
  }
  const Rgba8* taps[9];
  for (int k = 0; k < 9; ++k) taps[k] = rows(std::clamp(y + k - 4, 0, h - 1));
  BlurSpan(taps, out, x0, x1);
}

// A blur's source pixels, the target's size and the target columns [x0, x1) it writes. A source
// of another size is stretched into the target instead; `in` is null when there is nothing to blur.
struct BlurPass {
  const Rgba8* in = nullptr;
  int w = 0, h = 0, x0 = 0, x1 = 0;
};

BlurPass BlurOf(const Engine::ShaderContext& ctx) {
  const Engine::Texture2D* src = ctx.mainTexture;
  BlurPass pass{nullptr, ctx.target.Width(), ctx.target.Height()};
  if (!src || src->Width() != pass.w || src->Height() != pass.h) {
    if (src) Engine::Graphics::Blit(*src, ctx.target);
    return pass;
  }
  std::tie(pass.x0, pass.x1) = ColumnsOf(ctx.material, pass.w);
  if (pass.x1 > pass.x0) pass.in = src->Pixels().data();
  return pass;
}

void GlowBlur(const Engine::ShaderContext& ctx, bool across) {
  Engine::Texture2D& dst = ctx.target;
  const BlurPass pass = BlurOf(ctx);
  const Rgba8* in = pass.in;
  const int w = pass.w, h = pass.h, x0 = pass.x0, x1 = pass.x1;
  if (!in) return;
  // Rows of the source that are dark where the blur up reads them; a dark neighbourhood blurs to
  // dark.
  std::vector<uint8_t> lit(static_cast<size_t>(h), 0);
  for (int y = 0; y < h && !across; ++y) lit[static_cast<size_t>(y)] = !DarkSpan(in + static_cast<size_t>(y) * w + x0, x1 - x0);
  // The wide rows do a small light in less time than waking the pool takes.
  const bool wide = GlowRows::Enabled();
  ForRows(h, static_cast<long long>(x1 - x0) * h * (wide ? 1 : 8), [&](int y) {
    Rgba8* out = dst.Row(y);
    if (across) {
      thread_local std::vector<Rgba8> padded;
      BlurAcross(in + static_cast<size_t>(y) * w, 0, w, x0, x1, padded, out + x0);
      return;
    }
    BlurUp(
        y, h, x0, x1, [&](int r) { return in + static_cast<size_t>(r) * w; },
        [&](int r) { return lit[static_cast<size_t>(r)] != 0; }, out);
  });
}

// Across, up, across and up again from the light into the target, in "_Columns" of the target:
// the bytes of passes 1, 2, 1, 2 over those columns (the first two over four more either side).
// Bands of columns go to the pool at once, each blurring its own columns and the eight either
// side the first two passes reach in scratch rows.
void GlowBlurTwice(const Engine::ShaderContext& ctx) {
  const BlurPass pass = BlurOf(ctx);
  const Rgba8* in = pass.in;
  const int w = pass.w, h = pass.h, x0 = pass.x0, x1 = pass.x1;
  if (!in) return;
  Rgba8* out = ctx.target.Row(0);
  const int bands = std::clamp((x1 - x0) / 32, 1, Workers::Count());
  ForRows(bands, static_cast<long long>(x1 - x0) * h * 4, [&](int band) {
    const int a = x0 + (x1 - x0) * band / bands, b = x0 + (x1 - x0) * (band + 1) / bands;
    const int a1 = std::max(0, a - 4), b1 = std::min(w, b + 4), n1 = b1 - a1, n = b - a;
    thread_local std::vector<Rgba8> across1, up1, across2, padded;
    thread_local std::vector<uint8_t> lit1, lit2;
    across1.resize(static_cast<size_t>(n1) * h);
    up1.resize(static_cast<size_t>(n1) * h);
    across2.resize(static_cast<size_t>(n) * h);
    lit1.resize(static_cast<size_t>(h));
    lit2.resize(static_cast<size_t>(h));
    auto rowOf = [](std::vector<Rgba8>& v, int width, int y) { return v.data() + static_cast<size_t>(y) * width; };
    for (int y = 0; y < h; ++y)
      lit1[static_cast<size_t>(y)] = BlurAcross(in + static_cast<size_t>(y) * w, 0, w, a1, b1, padded, rowOf(across1, n1, y));
    for (int y = 0; y < h; ++y) {
      BlurUp(
          y, h, 0, n1, [&](int r) { return rowOf(across1, n1, r); }, [&](int r) { return lit1[static_cast<size_t>(r)] != 0; },
          rowOf(up1, n1, y));
      // The second blur across reads columns a - 4 .. b + 3 of this row, clamped to the light.
      lit2[static_cast<size_t>(y)] = BlurAcross(rowOf(up1, n1, y), a1, w, a, b, padded, rowOf(across2, n, y));
    }
    for (int y = 0; y < h; ++y) {
      BlurUp(
          y, h, 0, n, [&](int r) { return rowOf(across2, n, r); }, [&](int r) { return lit2[static_cast<size_t>(r)] != 0; },
          out + static_cast<size_t>(y) * w + a);
    }
  });
}

// A picture pixel under the light of four glow texels, bilinear at (tx, ty) between them.
// Bright pixels take less light, so glowing things keep their colour; screen blend so light adds
// up without blowing out bright skies. The vector form does the very same float steps per
// channel, so both give the same bytes.
inline Rgba8 Lit(Rgba8 p, Rgba8 p00, Rgba8 p10, Rgba8 p01, Rgba8 p11, float tx, float ty, float strength) {
  const float w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
  const float luma = (0.3f * p.r + 0.59f * p.g + 0.11f * p.b) / 255.0f;
  const float k = strength * (1.0f - 0.75f * luma) / 255.0f;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128 light = Bilinear(p00, p10, p01, p11, w00, w10, w01, w11);
  const __m128 l = _mm_min_ps(_mm_max_ps(_mm_mul_ps(light, _mm_set1_ps(k)), _mm_setzero_ps()), _mm_set1_ps(1.0f));
  const __m128 base = Lanes(p);
  const __m128 v = _mm_add_ps(_mm_add_ps(base, _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(255.0f), base), l)), _mm_set1_ps(0.5f));
  const __m128i words = _mm_cvttps_epi32(v);
  const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(words, words), zero);
  const uint32_t out = static_cast<uint32_t>(_mm_cvtsi128_si32(packed));
  return Rgba8{static_cast<uint8_t>(out), static_cast<uint8_t>(out >> 8), static_cast<uint8_t>(out >> 16), 255};
#else
  const float gr = p00.r * w00 + p10.r * w10 + p01.r * w01 + p11.r * w11;
  const float gg = p00.g * w00 + p10.g * w10 + p01.g * w01 + p11.g * w11;
  const float gbv = p00.b * w00 + p10.b * w10 + p01.b * w01 + p11.b * w11;
  auto screen = [k](uint8_t base, float light) {
    const float l = Clamp01(light * k);
    return static_cast<uint8_t>(static_cast<float>(base) + (255.0f - static_cast<float>(base)) * l + 0.5f);
  };
  return Rgba8{screen(p.r, gr), screen(p.g, gg), screen(p.b, gbv), 255};
#endif
}

// One bilinear tap of the glow: the two texels either side and the weight of the second.
struct Tap {
  int a, b;
  float t;
};

// The glow's taps for a compose of a w x h target showing window win of a light of lw x lh
// texels, and what follows from them.
struct ComposeTaps {
  int w = -1, h = -1, lw = -1, lh = -1;
  Window win;
  bool wide = false;
  std::vector<Tap> cols, rows;
  // The column taps apart, for the wide rows.
  std::vector<int> colA, colB;
  std::vector<float> colT;
  // The light columns the taps read, whether the taps rise with the column, and the columns
  // each light column reaches: from the first whose right tap is on it to the last whose left
  // tap is.
  int tapFrom = 0, tapTo = 0;
  bool rising = true;
  std::vector<int> reachFrom, reachTo;

  bool Fits(int tw, int th, const Window& wn, int gw, int gh, bool wideRows) const {
    return tw == w && th == h && gw == lw && gh == lh && wideRows == wide && wn.u0 == win.u0 && wn.v0 == win.v0 &&
           wn.u1 == win.u1 && wn.v1 == win.v1;
  }

  void Make(int tw, int th, const Window& wn, int gw, int gh, bool wideRows) {
    w = tw, h = th, lw = gw, lh = gh, win = wn, wide = wideRows;
    auto taps = [](std::vector<Tap>& out, int n, float lo, float hi, int size) {
      out.resize(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) {
        float p = (lo + (static_cast<float>(i) + 0.5f) / static_cast<float>(n) * (hi - lo)) * static_cast<float>(size) - 0.5f;
        int p0 = static_cast<int>(std::floor(p));
        out[static_cast<size_t>(i)] = {std::clamp(p0, 0, size - 1), std::clamp(p0 + 1, 0, size - 1), p - static_cast<float>(p0)};
      }
    };
    taps(cols, w, win.u0, win.u1, lw);
    taps(rows, h, win.v0, win.v1, lh);
    colA.clear();
    colB.clear();
    colT.clear();
    for (size_t i = 0; i < cols.size() && wide; ++i) {
      colA.push_back(cols[i].a);
      colB.push_back(cols[i].b);
      colT.push_back(cols[i].t);
    }
    tapFrom = lw;
    tapTo = 0;
    for (const Tap& t : cols) {
      tapFrom = std::min(tapFrom, t.a);
      tapTo = std::max(tapTo, t.b + 1);
    }
    rising = true;
    for (size_t i = 1; i < cols.size() && rising; ++i) rising = cols[i - 1].a <= cols[i].a && cols[i - 1].b <= cols[i].b;
    reachFrom.assign(static_cast<size_t>(lw), 0);
    reachTo.assign(static_cast<size_t>(lw), 0);
    for (int gx = 0, from = 0, to = 0; gx < lw && rising; ++gx) {
      while (from < w && cols[static_cast<size_t>(from)].b < gx) ++from;
      while (to < w && cols[static_cast<size_t>(to)].a <= gx) ++to;
      reachFrom[static_cast<size_t>(gx)] = from;
      reachTo[static_cast<size_t>(gx)] = to;
    }
  }
};

// One compose of the picture src under the light g into dst, w x h, with the taps t.
struct Compose {
  Engine::Texture2D& dst;
  const Engine::Texture2D* src;
  const Engine::Image& g;
  const ComposeTaps& t;
  float strength;
  bool same;  // src is a picture of dst's size other than dst: its rows are read as they are
  int w, h;
  // Whether a row of the light is lit anywhere along the columns the taps read, found by the
  // bands as they first need it (0: not yet, 1: dark, 2: lit).
  uint8_t* litState;

  bool LitRow(int gy) const {
    std::atomic_ref<uint8_t> state(litState[gy]);
    uint8_t v = state.load(std::memory_order_relaxed);
    if (v == 0) {
      v = DarkSpan(g.pixels.data() + static_cast<size_t>(gy) * g.width + t.tapFrom, t.tapTo - t.tapFrom) ? 1 : 2;
      state.store(v, std::memory_order_relaxed);
    }
    return v == 2;
  }

  // Target row y, columns [x0, x1), from the picture row in (null: sampled at height sv) under
  // light rows ga and gb.
  void Shine(const Rgba8* in, Rgba8* out, const Rgba8* ga, const Rgba8* gb, Tap ty, float sv, int x0, int x1) const {
    const int wide = t.colA.empty() ? 0
                                    : GlowRows::Compose(in + x0, out + x0, x1 - x0, t.colA.data() + x0, t.colB.data() + x0,
                                                        t.colT.data() + x0, ga, gb, g.width, ty.t, strength);
    for (int x = x0 + wide; x < x1; ++x) {
      Rgba8 p = in ? in[x] : src->SamplePoint((static_cast<float>(x) + 0.5f) / static_cast<float>(w), sv).ToRgba8();
      const Tap tx = t.cols[static_cast<size_t>(x)];
      const Rgba8 p00 = ga[tx.a], p10 = ga[tx.b], p01 = gb[tx.a], p11 = gb[tx.b];
      if ((p00.r | p00.g | p00.b | p10.r | p10.g | p10.b | p01.r | p01.g | p01.b | p11.r | p11.g | p11.b) != 0) {
        p = Lit(p, p00, p10, p01, p11, tx.t, ty.t, strength);
      }
      out[x] = p;
    }
  }

  // Lights only where a run of lit texels in either light row reaches; copies between.
  void ShineRuns(const Rgba8* in, Rgba8* out, const Rgba8* ga, const Rgba8* gb, Tap ty, float sv) const {
    auto dark = [&](int gx) {
      const Rgba8 a = ga[gx], b = gb[gx];
      return (a.r | a.g | a.b | b.r | b.g | b.b) == 0;
    };
    // Texels outside the taps' reach light nothing: runs are cut to them.
    int done = 0;
    for (int gx = t.tapFrom; gx < t.tapTo;) {
      if (dark(gx)) {
        ++gx;
        continue;
      }
      const int g0 = gx;
      while (gx < t.tapTo && !dark(gx)) ++gx;
      const int x0 = std::max(done, t.reachFrom[static_cast<size_t>(g0)]);
      // Whole groups of eight for the wide rows: the pixels added past the run are copied by
      // either form.
      const int x1 = std::min(w, x0 + ((t.reachTo[static_cast<size_t>(gx - 1)] - x0 + 7) & ~7));
      if (x1 <= x0) continue;
      std::memcpy(static_cast<void*>(out + done), in + done, sizeof(Rgba8) * static_cast<size_t>(x0 - done));
      Shine(in, out, ga, gb, ty, sv, x0, x1);
      done = x1;
    }
    std::memcpy(static_cast<void*>(out + done), in + done, sizeof(Rgba8) * static_cast<size_t>(w - done));
  }

  void Row(int y) const {
    Rgba8* out = dst.Row(y);
    const float sv = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
    const Rgba8* in = same ? src->Row(y) : nullptr;
    const Tap ty = t.rows[static_cast<size_t>(y)];
    if (in && GlowRows::DarkRows && !LitRow(ty.a) && !LitRow(ty.b)) {
      std::memcpy(static_cast<void*>(out), in, sizeof(Rgba8) * static_cast<size_t>(w));
      return;
    }
    const Rgba8* ga = g.pixels.data() + static_cast<size_t>(ty.a) * g.width;
    const Rgba8* gb = g.pixels.data() + static_cast<size_t>(ty.b) * g.width;
    if (!in || !t.rising || !GlowRows::Runs) {
      Shine(in, out, ga, gb, ty, sv, 0, w);
      return;
    }
    ShineRuns(in, out, ga, gb, ty, sv);
  }
};

void GlowCompose(const Engine::ShaderContext& ctx) {
  Engine::Texture2D& dst = ctx.target;
  const Engine::Texture2D* src = ctx.mainTexture;
  const int w = dst.Width(), h = dst.Height();
  if (!src || w <= 0 || h <= 0) return;
  const Engine::Texture2D* glowTex = ctx.material.GetTexture("_Glow");
  const float strength = ctx.material.GetFloat("_Strength") * (ctx.material.GetFloat("_Dark") > 0.5f ? 1.5f : 0.8f);
  const Window win = WindowOf(ctx.material);
  const bool same = src->Width() == w && src->Height() == h && src != &dst;
  if (!glowTex || glowTex->Width() <= 0 || glowTex->Height() <= 0) {
    if (same) dst.SetPixels(src->Pixels());
    else Engine::Graphics::Blit(*src, dst);
    return;
  }
  const Engine::Image& g = glowTex->GetImage();
  // Bilinear taps of the glow for every column and row of the target, the columns a run of
  // light texels reaches, worked out again only for another shape or window.
  thread_local ComposeTaps cached;
  const bool wideTaps = same && GlowRows::Enabled();
  if (!GlowRows::KeepTaps || !cached.Fits(w, h, win, g.width, g.height, wideTaps)) {
    cached.Make(w, h, win, g.width, g.height, wideTaps);
  }
  std::vector<uint8_t> litRows(static_cast<size_t>(g.height), 0);
  const Compose compose{dst, src, g, cached, strength, same, w, h, litRows.data()};
  // Each band of rows goes to the sink, when there is one, as soon as it is done.
  const ComposedRows::Sink* sink = ComposedRows::Current();
  const int bands = std::min(h, std::max(1, Workers::Count() * 4));
  ForRows(bands, static_cast<long long>(w) * h, [&](int b) {
    const int y0 = h * b / bands, y1 = h * (b + 1) / bands;
    for (int y = y0; y < y1; ++y) compose.Row(y);
    if (sink) (*sink)(y0, y1);
  });
}

}  // namespace

void WorldGlowKernel(const Engine::ShaderContext& ctx) {
  switch (ctx.pass) {
    case 0:
      GlowExtract(ctx);
      break;
    case 1:
      GlowBlur(ctx, true);
      break;
    case 2:
      GlowBlur(ctx, false);
      break;
    case 4:
      GlowBlurTwice(ctx);
      break;
    default:
      GlowCompose(ctx);
      break;
  }
}

}  // namespace Kestrum2D::WorldShading
