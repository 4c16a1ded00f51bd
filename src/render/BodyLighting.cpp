#include "render/BodyLighting.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "life/tables/SpeciesTable.h"
#include "life/vehicles/DynamicProps.h"
#include "render/Workers.h"

namespace Kestrum2D {

namespace {

constexpr float Far = 1000000.0f;

uint32_t Finish(uint32_t s) {
  uint32_t t = (s ^ (s >> 13)) * 1274126177u;
  return t ^ (t >> 16);
}

uint32_t U(int v) { return static_cast<uint32_t>(v); }

bool Contains(const std::string& name, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (name.find(w) != std::string::npos) return true;
  return false;
}

}  // namespace

uint32_t BodyLighting::Hash(int x, int y, int seed) {
  return Finish(U(x) * 374761393u + U(y) * 668265263u + U(seed) * 1442695041u);
}

SurfaceStyle BodyLighting::ComputeStyle(int species) {
  if (!SpeciesTable::Valid(species)) return SurfaceStyle::None;
  if (DynamicProps::IsVehicle(species)) return SurfaceStyle::Paint;
  const Species& row = SpeciesTable::At(species);
  std::string name(row.Name);
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const std::string_view cat = row.Category;
  if (cat == "Objects") return SurfaceStyle::Paint;
  if (cat == "Fish") return Contains(name, {"whale", "dolphin", "orca", "shark", "seal"}) ? SurfaceStyle::Skin : SurfaceStyle::Scales;
  if (cat == "Insects" || cat == "Humans" || cat == "Spiders") return SurfaceStyle::Skin;
  if (cat == "Plants") return SurfaceStyle::Plant;
  if (cat == "Dinosaurs") return SurfaceStyle::Scales;
  if (cat == "Birds") return SurfaceStyle::Fur;
  if (Contains(name, {"frog", "toad", "turtle", "tortoise", "crocodile", "alligator", "snake", "lizard", "gecko", "iguana",
                      "chameleon", "komodo", "newt", "axolotl", "salamander"}))
    return SurfaceStyle::Scales;
  if (Contains(name, {"elephant", "rhino", "hippo", "pig", "walrus", "worm", "snail", "slug", "octopus", "jelly"}))
    return SurfaceStyle::Skin;
  return SurfaceStyle::Fur;
}

SurfaceStyle BodyLighting::StyleFor(int species) {
  static const std::vector<SurfaceStyle> cache = [] {
    std::vector<SurfaceStyle> styles(static_cast<size_t>(SpeciesTable::Count));
    for (int i = 0; i < SpeciesTable::Count; ++i) styles[static_cast<size_t>(i)] = ComputeStyle(i);
    return styles;
  }();
  if (species < 0 || static_cast<size_t>(species) >= cache.size()) return SurfaceStyle::None;
  return cache[static_cast<size_t>(species)];
}

void BodyLighting::Grow(size_t n) {
  if (dist.size() < n) dist.resize(n, 0.0f);
  if (region.size() < n) region.resize(n, 0);
}

void BodyLighting::ApplyOwners(PixelPainter& p, std::span<const SurfaceStyle> styles, std::span<const float> radii) {
  if (!Enabled || p.RecordOnly()) return;
  Grow(p.Pixels.size());
  const int slots = std::min({p.OwnerCount, static_cast<int>(styles.size()), static_cast<int>(radii.size())});
  auto lit = [&](int s) { return p.OwnerIds[s] > 0 && styles[static_cast<size_t>(s)] != SurfaceStyle::None && p.OwnerX1[s] >= p.OwnerX0[s]; };
  auto forBox = [&](int s, auto&& f) {
    const int x0 = std::max(0, p.OwnerX0[s]), x1 = std::min(p.Width - 1, p.OwnerX1[s]);
    const int y0 = std::max(0, p.OwnerY0[s]), y1 = std::min(p.Height - 1, p.OwnerY1[s]);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) f(static_cast<size_t>(y) * static_cast<size_t>(p.Width) + static_cast<size_t>(x));
  };
  Workers::For(slots, [&](int s) {
    if (!lit(s)) return;
    const int id = p.OwnerIds[s];
    forBox(s, [&](size_t i) {
      if (p.Owners[i] != id) return;
      region[i] = id;
      dist[i] = Far;
    });
  });
  Workers::For(slots, [&](int s) {
    if (!lit(s)) return;
    Body(p, p.OwnerIds[s], styles[static_cast<size_t>(s)], std::max(0, p.OwnerX0[s]), std::min(p.Width - 1, p.OwnerX1[s]),
         std::max(0, p.OwnerY0[s]), std::min(p.Height - 1, p.OwnerY1[s]), std::max(radii[static_cast<size_t>(s)], 2.0f));
  });
  for (int s = 0; s < slots; ++s)
    if (lit(s)) forBox(s, [&](size_t i) { region[i] = 0; });
}

void BodyLighting::Apply(PixelPainter& p, const std::function<int(int)>& label, const std::function<SurfaceStyle(int)>& style,
                         const std::function<float(int)>& radiusFor) {
  if (!Enabled || p.RecordOnly()) return;
  Grow(p.Pixels.size());
  struct Found {
    int id, x0, x1, y0, y1;
  };
  std::vector<Found> labels;
  labels.reserve(8);
  const bool spans = p.Pixels.size() > 16384;
  auto rowRange = [&](int y, int& a, int& b) {
    a = 0;
    b = p.Width - 1;
    if (spans) {
      a = std::max(0, p.OwnedRowStart[static_cast<size_t>(y)]);
      b = std::min(p.Width - 1, p.OwnedRowEnd[static_cast<size_t>(y)]);
    }
  };
  for (int y = 0; y < p.Height; ++y) {
    int a, b;
    rowRange(y, a, b);
    for (int x = a; x <= b; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(p.Width) + static_cast<size_t>(x);
      const int id = label(static_cast<int>(i));
      region[i] = id;
      dist[i] = id == 0 ? 0.0f : Far;
      if (id == 0) continue;
      auto it = std::find_if(labels.begin(), labels.end(), [&](const Found& f) { return f.id == id; });
      if (it == labels.end()) {
        labels.push_back({id, x, x, y, y});
      } else {
        it->x0 = std::min(it->x0, x);
        it->x1 = std::max(it->x1, x);
        it->y0 = std::min(it->y0, y);
        it->y1 = std::max(it->y1, y);
      }
    }
  }
  for (const Found& f : labels) {
    SurfaceStyle st = style(f.id);
    if (st != SurfaceStyle::None) Body(p, f.id, st, f.x0, f.x1, f.y0, f.y1, std::max(radiusFor(f.id), 2.0f));
  }
  for (int y = 0; y < p.Height; ++y) {
    int a, b;
    rowRange(y, a, b);
    for (int x = a; x <= b; ++x) region[static_cast<size_t>(y) * static_cast<size_t>(p.Width) + static_cast<size_t>(x)] = 0;
  }
}

void BodyLighting::Body(PixelPainter& p, int r, SurfaceStyle st, int x0, int x1, int y0, int y1, float radius) {
  const int w = p.Width, h = p.Height;
  auto idx = [w](int x, int y) { return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x); };
  auto N = [&](int x, int y) -> float {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
    const size_t i = idx(x, y);
    return region[i] == r ? dist[i] : 0.0f;
  };
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const size_t i = idx(x, y);
      if (region[i] != r) continue;
      dist[i] = std::min({dist[i], N(x - 1, y) + 1, N(x, y - 1) + 1, N(x - 1, y - 1) + 1.4142f, N(x + 1, y - 1) + 1.4142f});
    }
  }
  for (int y = y1; y >= y0; --y) {
    for (int x = x1; x >= x0; --x) {
      const size_t i = idx(x, y);
      if (region[i] != r) continue;
      dist[i] = std::min({dist[i], N(x + 1, y) + 1, N(x, y + 1) + 1, N(x + 1, y + 1) + 1.4142f, N(x - 1, y + 1) + 1.4142f});
    }
  }
  thread_local std::vector<float> lut;
  const int e = static_cast<int>(std::ceil(4 * radius)) + 1;
  if (lut.size() < static_cast<size_t>(e) + 1) lut.resize(static_cast<size_t>(e) + 1);
  for (int k = 0; k <= e; ++k) {
    float t = 1 - std::min(static_cast<float>(k) / (4 * radius), 1.0f);
    lut[static_cast<size_t>(k)] = std::sqrt(1 - t * t);
  }
  auto H = [&](float d) {
    float q = 4 * d;
    int k = q >= static_cast<float>(e) ? e : (q <= 0 ? 0 : static_cast<int>(q));
    return lut[static_cast<size_t>(k)];
  };
  // Distances become dome heights in place; N then reads heights (0 outside the region).
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const size_t i = idx(x, y);
      if (region[i] == r) dist[i] = H(dist[i]);
    }
  }
  const float slope = st == SurfaceStyle::Paint ? 2.2f : (st == SurfaceStyle::Fur ? 1.5f : 1.8f);
  const uint32_t styleSeed = static_cast<uint32_t>(st) * 1442695041u + U(r) * 1773873311u;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const size_t i = idx(x, y);
      if (region[i] != r) continue;
      const float u = dist[i];
      const float gx = N(x + 1, y) - N(x - 1, y);
      const float gy = N(x, y + 1) - N(x, y - 1);
      float nx = -slope * gx, ny = -slope * gy, nz = 1;
      const float inv = 1.0f / std::sqrt(nx * nx + ny * ny + nz * nz);
      nx *= inv, ny *= inv, nz *= inv;
      const float D = std::max(0.0f, nx * Light[0] + ny * Light[1] + nz * Light[2]);
      const float C = std::clamp(0.2f - ny, 0.0f, 1.0f);
      const float E = 1 - u;
      float F = 0.7f + 0.42f * D - 0.16f * E * C;
      if (E > 0.55f && nx > 0.15f) F += 0.07f * E;
      const float q = static_cast<float>(Finish(U(x) * 374761393u + U(y) * 668265263u + styleSeed) & 0x3FFu) / 1023.0f;
      switch (st) {
        case SurfaceStyle::Fur:
          F *= 0.93f + 0.12f * static_cast<float>(Finish(U(r) * 1508930695u + U(y) * 668265263u + U(x / 3) * 374761393u) & 0xFFu) / 255.0f;
          if (q > 0.965f) F *= 1.1f;
          break;
        case SurfaceStyle::Scales:
          F *= 0.95f + 0.08f * static_cast<float>(Finish(U(r) * 1442695041u + U(y / 3) * 668265263u +
                                                          U((x + 2 * ((y / 3) & 1)) / 4) * 374761393u) & 0xFFu) / 255.0f;
          break;
        case SurfaceStyle::Skin:
          F *= 0.96f + 0.06f * q;
          break;
        case SurfaceStyle::Paint: {
          float g = std::max(0.0f, (0.5f * Light[2] + 0.5f) * nz + 0.5f * (Light[0] * nx + Light[1] * ny));
          float g2 = g * g, g4 = g2 * g2, g8 = g4 * g4;
          F += 0.18f * g8 * g8;
          break;
        }
        case SurfaceStyle::Plant:
          F *= 0.94f + 0.1f * static_cast<float>(Finish(U(x) * 374761393u + U(y / 3) * 668265263u - U(r) * 1376459387u) & 0xFFu) / 255.0f;
          break;
        case SurfaceStyle::None:
          break;
      }
      F = std::clamp(F, 0.35f, 1.45f);
      Engine::Rgba8& px = p.Pixels[i];
      auto ch = [F](uint8_t b) { return static_cast<uint8_t>(std::min(static_cast<int>(static_cast<float>(b) * F), 255)); };
      px.r = ch(px.r);
      px.g = ch(px.g);
      px.b = ch(px.b);
    }
  }
}

}  // namespace Kestrum2D
