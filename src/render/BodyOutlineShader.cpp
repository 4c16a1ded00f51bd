#include "render/BodyOutlineShader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "render/Workers.h"

namespace Kestrum2D {

namespace {

template <class F>
void Rows(int n, F&& f) {
  if (Workers::InsideWorkItem()) {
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
  // Opaque pixels grown by r: first along rows, then along columns.
  std::vector<uint8_t> across(static_cast<size_t>(w) * static_cast<size_t>(h));
  Rows(h, [&](int y) {
    const Engine::Rgba8* in = src->Row(y);
    int last = -1000000;
    std::vector<int> next(static_cast<size_t>(w) + 1);
    next[static_cast<size_t>(w)] = 1000000;
    for (int x = w - 1; x >= 0; --x) next[static_cast<size_t>(x)] = in[x].a > BodyOutlineShader::OpaqueAlpha ? x : next[static_cast<size_t>(x) + 1];
    for (int x = 0; x < w; ++x) {
      if (in[x].a > BodyOutlineShader::OpaqueAlpha) last = x;
      across[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = x - last <= r || next[static_cast<size_t>(x)] - x <= r;
    }
  });
  Rows(h, [&](int y) {
    const Engine::Rgba8* in = src->Row(y);
    Engine::Rgba8* out = dst.Row(y);
    for (int x = 0; x < w; ++x) {
      bool near = false;
      for (int k = std::max(0, y - r); k <= std::min(h - 1, y + r) && !near; ++k) near = across[static_cast<size_t>(k) * static_cast<size_t>(w) + static_cast<size_t>(x)] != 0;
      if (in[x].a > BodyOutlineShader::OpaqueAlpha || !near) {
        out[x] = in[x];
        continue;
      }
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
                     float cellY0, float cellX1, float cellY1, int gridW, int gridH) {
  if (w <= 0 || h <= 0 || !(cellX1 > cellX0) || !(cellY1 > cellY0) || gridW <= 0 || gridH <= 0 || bodies.Width() <= 0) return;
  const double sx = static_cast<double>(cellX1 - cellX0) / w, sy = static_cast<double>(cellY1 - cellY0) / h;
  const double tx = static_cast<double>(bodies.Width()) / gridW, ty = static_cast<double>(bodies.Height()) / gridH;
  const int px0 = std::max(0, x), px1 = std::min(frame.width, x + w);
  const int py0 = std::max(0, y), py1 = std::min(frame.height, y + h);
  if (px1 <= px0 || py1 <= py0) return;
  std::vector<int> colSrc(static_cast<size_t>(px1 - px0));
  for (int px = px0; px < px1; ++px) {
    const double cell = cellX0 + (px + 0.5 - x) * sx;
    colSrc[static_cast<size_t>(px - px0)] = cell < 0 || cell >= gridW ? -1 : std::min(bodies.Width() - 1, static_cast<int>(cell * tx));
  }
  Rows(py1 - py0, [&](int i) {
    const int py = py0 + i;
    const double cell = cellY0 + (py + 0.5 - y) * sy;
    if (cell < 0 || cell >= gridH) return;
    const Engine::Rgba8* in = bodies.Row(std::min(bodies.Height() - 1, static_cast<int>(cell * ty)));
    Engine::Rgba8* out = frame.pixels.data() + static_cast<size_t>(py) * static_cast<size_t>(frame.width);
    for (int px = px0; px < px1; ++px) {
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
  });
}

}  // namespace Kestrum2D
