#include "render/BodyOutlineShader.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "render/Workers.h"

namespace Kestrum2D {

namespace {

// First index in [from, end) whose pixel's alpha is (want) non-zero, else end.
int NextAlpha(const Engine::Rgba8* in, int from, int end, bool want) {
  int i = from;
#if defined(__SSE2__)
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i zero = _mm_setzero_si128();
  const int none = want ? 0xF : 0;
  auto at = [in](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k)); };
  // Long clear stretches sixteen pixels at a time.
  if (want)
    for (; i + 16 <= end; i += 16) {
      const __m128i v = _mm_or_si128(_mm_or_si128(at(i), at(i + 4)), _mm_or_si128(at(i + 8), at(i + 12)));
      if (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(v, alpha), zero))) != 0xF) break;
    }
  for (; i + 4 <= end; i += 4) {
    const __m128i v = at(i);
    const int clear = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(v, alpha), zero)));
    if (clear != none) break;
  }
#endif
  while (i < end && (in[i].a != 0) != want) ++i;
  return i;
}

// The frame columns (from the first drawn one) that one texture row of one draw gives.
struct Columns {
  uint64_t call = 0;
  int row = -1;
  std::vector<std::pair<int, int>> runs;
};

// Rows holding fewer pixels than this are done in turn: waking the pool costs more.
constexpr long long SerialPixels = 16384;

// f(0) .. f(n - 1), rows of `width` pixels each, on the pool.
template <class F>
void Rows(int n, int width, F&& f) {
  if (Workers::InsideWorkItem() || static_cast<long long>(n) * width < SerialPixels) {
    for (int i = 0; i < n; ++i) f(i);
    return;
  }
  const int bands = std::max(1, std::min(n, 4 * Workers::Count()));
  Workers::For(bands, [&](int b) {
    for (int i = n * b / bands; i < n * (b + 1) / bands; ++i) f(i);
  });
}

void OutlineKernel(const Engine::ShaderContext& ctx) {
  Engine::Texture2D& dst = ctx.target;
  const Engine::Texture2D* src = ctx.mainTexture;
  const int w = dst.Width(), h = dst.Height();
  if (!src || src->Width() != w || src->Height() != h) {
    dst.Fill({0, 0, 0, 0});
    if (src) Engine::Graphics::Blit(*src, dst);
    return;
  }
  const int r = std::clamp(static_cast<int>(std::lround(ctx.material.GetFloat("_Outline", 1))), 1, 16);
  const Engine::Color ink = ctx.material.GetColor("_Ink", {0.01f, 0.03f, 0.09f, 1});
  const Engine::Rgba8 inkBytes = ink.ToRgba8();
  // Only the used box grown by the ring is worked on; the rest is left as it is.
  int x0 = 0, y0 = 0, x1 = w - 1, y1 = h - 1;
  if (ctx.material.HasProperty(BodyOutlineShader::UsedBox)) {
    const Engine::Vector4 box = ctx.material.GetVector(BodyOutlineShader::UsedBox);
    if (!(box.z >= box.x) || !(box.w >= box.y)) return;
    auto at = [](float v, int lo, int hi) { return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi))); };
    x0 = at(box.x - static_cast<float>(r), 0, w - 1), x1 = at(box.z + static_cast<float>(r), 0, w - 1);
    y0 = at(box.y - static_cast<float>(r), 0, h - 1), y1 = at(box.w + static_cast<float>(r), 0, h - 1);
    if (x1 < x0 || y1 < y0) return;
  }
  const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
  const size_t stride = static_cast<size_t>(bw);
  // Opaque pixels grown by r: first along rows (with each row's first and last grown column),
  // then along columns.
  thread_local std::vector<uint8_t> rowsGrown;
  thread_local std::vector<std::pair<int, int>> rowSpans;
  rowsGrown.resize(stride * static_cast<size_t>(bh));
  rowSpans.resize(static_cast<size_t>(bh));
  // The bands below run on other threads: they reach the buffers through these.
  uint8_t* const across = rowsGrown.data();
  std::pair<int, int>* const spans = rowSpans.data();
  Rows(bh, bw, [&](int i) {
    const Engine::Rgba8* in = src->Row(y0 + i) + x0;
    uint8_t* grown = across + static_cast<size_t>(i) * stride;
    int lo = -1, hi = -1;
    for (int x = 0; x < bw; ++x) {
      if (in[x].a <= BodyOutlineShader::OpaqueAlpha) continue;
      if (lo < 0) lo = x;
      hi = x;
    }
    if (lo < 0) {
      spans[i] = {bw, -1};
      return;
    }
    spans[i] = {std::max(0, lo - r), std::min(bw - 1, hi + r)};
    std::fill(grown + spans[i].first, grown + spans[i].second + 1, uint8_t{0});
    for (int x = lo, end = -1; x <= hi; ++x) {
      if (in[x].a <= BodyOutlineShader::OpaqueAlpha) continue;
      const int a = std::max(end + 1, x - r);
      end = std::min(bw - 1, x + r);
      if (a <= end) std::fill(grown + a, grown + end + 1, uint8_t{1});
    }
  });
  Rows(bh, bw, [&](int i) {
    const int y = y0 + i;
    const Engine::Rgba8* in = src->Row(y) + x0;
    Engine::Rgba8* out = dst.Row(y) + x0;
    std::copy(in, in + bw, out);
    const int k0 = std::max(0, i - r), k1 = std::min(bh - 1, i + r);
    int lo = bw, hi = -1;
    for (int k = k0; k <= k1; ++k) lo = std::min(lo, spans[k].first), hi = std::max(hi, spans[k].second);
    if (hi < lo) return;
    thread_local std::vector<uint8_t> nearRow;
    nearRow.assign(static_cast<size_t>(hi - lo + 1), 0);
    uint8_t* const near = nearRow.data();
    for (int k = k0; k <= k1; ++k) {
      const uint8_t* grown = across + static_cast<size_t>(k) * stride;
      for (int x = spans[k].first; x <= spans[k].second; ++x) near[x - lo] |= grown[x];
    }
    for (int x = lo; x <= hi; ++x) {
      if (!near[x - lo] || in[x].a > BodyOutlineShader::OpaqueAlpha) continue;
      // Ink under whatever faint effect is there.
      const float a = in[x].a / 255.0f;
      auto mix = [a](uint8_t s, uint8_t d) { return static_cast<uint8_t>(std::lround(s * a + d * (1 - a))); };
      out[x] = {mix(in[x].r, inkBytes.r), mix(in[x].g, inkBytes.g), mix(in[x].b, inkBytes.b), inkBytes.a};
    }
  });
}

}  // namespace

void BodyOutlineShader::Register() {
  if (!Engine::Shader::Find("BodyOutline")) Engine::Shader::Register("BodyOutline", 1, OutlineKernel);
}

void DrawBodyTexture(Engine::Image& frame, const Engine::Texture2D& bodies, int x, int y, int w, int h, float cellX0,
                     float cellY0, float cellX1, float cellY1, int gridW, int gridH, const std::vector<PixelPainter::Box>* used) {
  if (w <= 0 || h <= 0 || !(cellX1 > cellX0) || !(cellY1 > cellY0) || gridW <= 0 || gridH <= 0 || bodies.Width() <= 0) return;
  const double sx = static_cast<double>(cellX1 - cellX0) / w, sy = static_cast<double>(cellY1 - cellY0) / h;
  const double tx = static_cast<double>(bodies.Width()) / gridW, ty = static_cast<double>(bodies.Height()) / gridH;
  static std::atomic<uint64_t> calls{0};
  const uint64_t call = ++calls;
  const int px0 = std::max(0, x), px1 = std::min(frame.width, x + w);
  const int py0 = std::max(0, y), py1 = std::min(frame.height, y + h);
  if (px1 <= px0 || py1 <= py0) return;
  // Texture column of each frame column (-1 off the grid): rising, with the -1s at the ends.
  // Kept from call to call; the bands reach them through these references.
  thread_local std::vector<int> colBuffer;
  thread_local std::vector<std::pair<int, int>> runBuffer;
  thread_local std::vector<int> rowBuffer;
  thread_local std::vector<int> fillBuffer;
  std::vector<int>& colSrc = colBuffer;
  std::vector<std::pair<int, int>>& runs = runBuffer;
  std::vector<int>& rowRuns = rowBuffer;
  colSrc.resize(static_cast<size_t>(px1 - px0));
  for (int px = px0; px < px1; ++px) {
    const double cell = cellX0 + (px + 0.5 - x) * sx;
    colSrc[static_cast<size_t>(px - px0)] = cell < 0 || cell >= gridW ? -1 : std::min(bodies.Width() - 1, static_cast<int>(cell * tx));
  }
  const auto onGrid0 = std::find_if(colSrc.begin(), colSrc.end(), [](int s) { return s >= 0; });
  const auto onGrid1 = std::find_if(onGrid0, colSrc.end(), [](int s) { return s < 0; });
  // firstCol[s]: the first frame column (from px0) on the grid whose texture column is s or more.
  thread_local std::vector<int> firstBuffer;
  std::vector<int>& firstCol = firstBuffer;
  if (used) {
    firstCol.resize(static_cast<size_t>(bodies.Width()) + 1);
    auto k = onGrid0;
    for (int s = 0; s <= bodies.Width(); ++s) {
      while (k != onGrid1 && *k < s) ++k;
      firstCol[static_cast<size_t>(s)] = static_cast<int>(k - colSrc.begin());
    }
  }
  // Per texture row, the column runs the used boxes cover.
  const int th = bodies.Height();
  runs.clear();
  if (used) {
    // Each box's rows, bucketed by row, then per row sorted and merged in place.
    rowRuns.assign(static_cast<size_t>(th) + 1, 0);
    auto rowsOf = [th](const PixelPainter::Box& b) { return std::pair{std::max(0, b.y0), b.x0 <= b.x1 ? std::min(th - 1, b.y1) : -1}; };
    for (const PixelPainter::Box& b : *used)
      for (int r = rowsOf(b).first; r <= rowsOf(b).second; ++r) ++rowRuns[static_cast<size_t>(r) + 1];
    for (int r = 0; r < th; ++r) rowRuns[static_cast<size_t>(r) + 1] += rowRuns[static_cast<size_t>(r)];
    runs.resize(static_cast<size_t>(rowRuns[static_cast<size_t>(th)]));
    std::vector<int>& fill = fillBuffer;
    fill.assign(rowRuns.begin(), rowRuns.end() - 1);
    for (const PixelPainter::Box& b : *used)
      for (int r = rowsOf(b).first; r <= rowsOf(b).second; ++r) runs[static_cast<size_t>(fill[static_cast<size_t>(r)]++)] = {b.x0, b.x1};
    int kept = 0;
    for (int r = 0; r < th; ++r) {
      const auto first = runs.begin() + rowRuns[static_cast<size_t>(r)], last = runs.begin() + rowRuns[static_cast<size_t>(r) + 1];
      std::sort(first, last);
      rowRuns[static_cast<size_t>(r)] = kept;
      for (auto k = first; k != last;) {
        auto [a, z] = *k;
        for (++k; k != last && k->first <= z + 1; ++k) z = std::max(z, k->second);
        runs[static_cast<size_t>(kept++)] = {a, z};
      }
    }
    rowRuns[static_cast<size_t>(th)] = kept;
  }
  // The frame rows that read a texture row (with runs, when used is given).
  auto textureRow = [&](int py) {
    const double cell = cellY0 + (py + 0.5 - y) * sy;
    return cell < 0 || cell >= gridH ? -1 : std::min(th - 1, static_cast<int>(cell * ty));
  };
  auto drawsRow = [&](int row) {
    return row >= 0 && (!used || rowRuns[static_cast<size_t>(row)] < rowRuns[static_cast<size_t>(row) + 1]);
  };
  int rowsFrom = py0, rowsTo = py1;
  while (rowsFrom < rowsTo && !drawsRow(textureRow(rowsFrom))) ++rowsFrom;
  while (rowsTo > rowsFrom && !drawsRow(textureRow(rowsTo - 1))) --rowsTo;
  if (rowsFrom == rowsTo) return;
  auto blend = [&](const Engine::Rgba8* in, Engine::Rgba8* out, int from, int to) {
    for (int px = from; px < to; ++px) {
      const int s = colSrc[static_cast<size_t>(px - px0)];
      if (s < 0) continue;
      const Engine::Rgba8 c = in[s];
      if (c.a == 0) continue;
      Engine::Rgba8& d = out[px];
      if (c.a == 255) {
        d = c;
        continue;
      }
      const int a = c.a;
      d.r = static_cast<uint8_t>((c.r * a + d.r * (255 - a) + 127) / 255);
      d.g = static_cast<uint8_t>((c.g * a + d.g * (255 - a) + 127) / 255);
      d.b = static_cast<uint8_t>((c.b * a + d.b * (255 - a) + 127) / 255);
      d.a = static_cast<uint8_t>(a + d.a * (255 - a) / 255);
    }
  };
  Rows(rowsTo - rowsFrom, px1 - px0, [&](int i) {
    const int py = rowsFrom + i;
    const int row = textureRow(py);
    if (row < 0) return;
    const Engine::Rgba8* in = bodies.Row(row);
    Engine::Rgba8* out = frame.pixels.data() + static_cast<size_t>(py) * static_cast<size_t>(frame.width);
    if (!used) {
      blend(in, out, px0, px1);
      return;
    }
    // Only the frame columns that read a run; the texture is clear elsewhere. Rows of a band
    // that read the same texture row share its columns.
    thread_local Columns seen;
    if (seen.call != call || seen.row != row) {
      seen.call = call;
      seen.row = row;
      seen.runs.clear();
      const int tw = bodies.Width();
      for (int k = rowRuns[static_cast<size_t>(row)]; k < rowRuns[static_cast<size_t>(row) + 1]; ++k) {
        const auto [a, z] = runs[static_cast<size_t>(k)];
        if (z < 0 || a >= tw) continue;
        const int from = firstCol[static_cast<size_t>(std::max(0, a))], to = firstCol[static_cast<size_t>(std::min(tw - 1, z)) + 1];
        if (to <= from) continue;
        const int s0 = colSrc[static_cast<size_t>(from)], s1 = colSrc[static_cast<size_t>(to - 1)] + 1;
        if (s1 - s0 > 2 * (to - from)) {
          seen.runs.emplace_back(from, to);
          continue;
        }
        // Fewer texels than columns: only the columns of the texels that are not clear.
        for (int t = NextAlpha(in, s0, s1, true); t < s1;) {
          const int e = NextAlpha(in, t, s1, false);
          seen.runs.emplace_back(firstCol[static_cast<size_t>(t)], firstCol[static_cast<size_t>(e)]);
          t = NextAlpha(in, e, s1, true);
        }
      }
    }
    for (const auto& [from, to] : seen.runs) blend(in, out, px0 + from, px0 + to);
  });
}

}  // namespace Kestrum2D
