/*
 * Turns a material into a View and colours the backdrop behind the cells. ReadView blends the room
 * and garden tints into the three sky stops, so it has to run before SkyGradient, which
 * interpolates between them. SkySmooth and then SkyDetail take a colour already worked out and
 * layer features on it, each switched by a bit of the theme's feature mask. HeatColor stands apart
 * and needs no View.
 */
#include <cmath>

#include "render/MaterialViewParts.h"

namespace Kestrum2D::WorldShading {

namespace {

// Smooth value noise on a lattice of the given cell size.
float ValueNoise(float x, float y) {
  // Floor, unlike truncation, keeps the fractions in 0..1 below zero too: x = -0.25 gives lattice
  // column -1 and tx = 0.75.
  float fx = std::floor(x), fy = std::floor(y);
  float tx = x - fx, ty = y - fy;
  // Easing flattens the slope at the lattice lines, where plain linear blending would show
  // creases.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto ix = static_cast<uint32_t>(static_cast<int32_t>(fx)), iy = static_cast<uint32_t>(static_cast<int32_t>(fy));
  auto h = [](uint32_t a, uint32_t b) { return static_cast<float>(Hash(a, b) & 1023u) / 1023.0f; };
  float a = h(ix, iy), b = h(ix + 1, iy), c = h(ix, iy + 1), d = h(ix + 1, iy + 1);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

}  // namespace

Rgb HeatColor(float t) {
  struct Stop {
    float t;
    Rgb c;
  };
  // The search takes the first stop at or above t, so the stops must stay in ascending order. For
  // t = 40 it stops at 60 and mixes the colours of 20 and 60 at (40 - 20) / 40 = 0.5.
  static const Stop stops[] = {
      {-30, {44, 60, 210}},  {0, {58, 132, 255}},  {20, {64, 196, 178}},  {60, {132, 224, 92}},
      {150, {250, 222, 64}}, {400, {255, 142, 40}}, {800, {238, 52, 44}}, {1400, {255, 244, 232}},
  };
  if (t <= stops[0].t) return stops[0].c;
  for (size_t i = 1; i < std::size(stops); ++i) {
    if (t <= stops[i].t) return Mix(stops[i - 1].c, stops[i].c, (t - stops[i - 1].t) / (stops[i].t - stops[i - 1].t));
  }
  return std::end(stops)[-1].c;
}

// The View keeps bare pointers into the textures, so it must not outlive them. The context must
// have a main texture; the fluid and the palette may be absent.
View ReadView(const Engine::ShaderContext& ctx) {
  View v;
  const auto& m = ctx.material;
  const Engine::Texture2D* data = ctx.mainTexture;
  v.data = data->Pixels().data();
  v.W = data->Width();
  v.H = data->Height();
  if (const auto* fluid = m.GetTexture("_Fluid"); fluid && fluid->Width() == v.W && fluid->Height() == v.H) {
    v.fluid = &fluid->GetImage();
    // Without a second mip level both pointers name the same image, which is how Layout and
    // ViewMemo tell that there is no separate half-size level.
    v.fluidHalf = fluid->MipCount() > 1 ? &fluid->MipLevel(1) : v.fluid;
    v.halfScale = static_cast<float>(v.fluidHalf->width) / static_cast<float>(v.W);
  }
  const Engine::Texture2D* palette = m.GetTexture("_Palette");
  v.looks = MaterialLooks::Build(palette ? palette->Pixels().data() : nullptr, palette ? palette->Width() : 0);
  v.clock = m.GetFloat("_Clock");
  v.heat = m.GetFloat("_HeatView") > 0.5f;
  v.garden = m.GetFloat("_Garden") > 0.5f;
  v.sky = m.HasProperty("_Sky") ? m.GetFloat("_Sky") > 0.5f : true;
  v.theme = static_cast<int>(m.GetFloat("_SkyTheme"));
  v.room = static_cast<int>(m.GetFloat("_Room"));
  v.backdrop = SkyThemes::Theme(v.theme);
  v.skyBottom = FromBytes(v.backdrop.bottom);
  v.skyMiddle = FromBytes(v.backdrop.middle);
  v.skyTop = FromBytes(v.backdrop.top);
  if (const uint8_t* accent = SkyThemes::RoomAccent(v.room)) {
    // Rooms keep the lab's night blue and glow in their own colour near the floor.
    v.skyBottom = Mix(v.skyBottom, FromBytes(accent), 0.34f);
    v.skyMiddle = Mix(v.skyMiddle, FromBytes(accent), 0.08f);
  }
  if (v.garden) {
    const Rgb leaf{110, 214, 150};
    v.skyBottom = Mix(v.skyBottom, leaf, 0.3f);
  }
  return v;
}

Rgb SkyGradient(const View& w, float v) {
  if (!w.sky) return {10, 19, 40};
  v = Clamp01(v);
  return v < 0.5f ? Mix(w.skyBottom, w.skyMiddle, v * 2) : Mix(w.skyMiddle, w.skyTop, (v - 0.5f) * 2);
}

Rgb SkySmooth(const View& w, Rgb c, float cellX, float cellY, float u, float v) {
  const uint8_t f = w.backdrop.features;
  // The ribbon's centre sways between v = 0.62 and 0.82. Brightness falls with the squared
  // distance from it: 0.04 away, about 0.44 is left.
  if (f & SkyAurora) {
    float y = v - 0.72f - 0.07f * std::sin(u * 11.0f + w.clock * 0.4f) - 0.03f * std::sin(u * 29.0f - w.clock * 0.7f);
    float band = std::exp(-y * y * 520.0f) * (0.7f + 0.3f * std::sin(u * 60.0f + w.clock));
    c = Add(c, Scale({64, 230, 153}, 0.5f * band));
    float y2 = v - 0.84f - 0.05f * std::sin(u * 7.0f - w.clock * 0.3f);
    c = Add(c, Scale({150, 110, 255}, 0.3f * std::exp(-y2 * y2 * 300.0f)));
  }
  if (f & SkyRays) {
    float ray = std::sin(u * 42.0f + v * 9.0f + w.clock * 0.5f) * std::sin(u * 17.0f - w.clock * 0.3f);
    if (ray > 0) c = Add(c, Scale({120, 220, 240}, 0.16f * ray * v));
  }
  if (f & SkySun) {
    const bool sunset = w.theme == 1;
    const float sx = (sunset ? 0.5f : 0.14f) * static_cast<float>(w.W), sy = (sunset ? 0.24f : 0.84f) * static_cast<float>(w.H);
    const float r = sunset ? 22.0f : 15.0f;
    float dx = cellX - sx, dy = cellY - sy;
    float d2 = dx * dx + dy * dy;
    Rgb sun = sunset ? Rgb{255, 214, 120} : Rgb{255, 246, 190};
    if (d2 < r * r) {
      c = Mix(c, sun, 0.95f);
    } else if (d2 < 36 * r * r) {
      // The halo starts at 0.3 on the rim and is down to about 0.008 at six radii, so the cut
      // there hardly shows.
      c = Add(c, Scale(sun, 0.3f * std::exp(-(std::sqrt(d2) - r) / (r * 1.4f))));
    }
  }
  if (f & SkyMoon) {
    const float mx = 0.82f * static_cast<float>(w.W), my = 0.8f * static_cast<float>(w.H);
    float dx = cellX - mx, dy = cellY - my;
    float d2 = dx * dx + dy * dy;
    // The disc has a radius of 12 cells. Its centre gives 25 + 9 = 34, within the shifted disc,
    // and stays backdrop; 8 cells to the right gives 169 + 9 = 178 and is lit.
    if (d2 < 144) {
      // A crescent: the disc less a shifted disc.
      float ex = dx + 5, ey = dy - 3;
      if (ex * ex + ey * ey > 110) c = Mix(c, {250, 244, 214}, 0.95f);
    } else if (d2 < 4900) {
      c = Add(c, Scale({200, 200, 255}, 0.12f * std::exp(-(std::sqrt(d2) - 12) / 18)));
    }
  }
  if ((f & SkyClouds) && v > 0.45f) {
    float n = ValueNoise(cellX / 28.0f + w.clock * 0.02f, cellY / 12.0f) * 0.65f +
              ValueNoise(cellX / 11.0f + w.clock * 0.035f, cellY / 6.0f) * 0.35f;
    // Noise up to 0.58 leaves clear sky. With n = 0.68 and v = 0.6 the factors are 0.5 and 0.6, so
    // k = 0.3.
    float k = Clamp01((n - 0.58f) * 5.0f) * Clamp01((v - 0.45f) * 4);
    if (k > 0) {
      Rgb cloud = w.theme == 6 ? Rgb{255, 240, 250} : w.theme == 1 ? Rgb{255, 190, 170} : Rgb{255, 255, 255};
      c = Mix(c, cloud, 0.85f * k);
    }
  }
  return c;
}

Rgb SkyDetail(const View& w, Rgb c, int ix, int iy, float v) {
  const uint8_t f = w.backdrop.features;
  if ((f & SkyGrid) && ((ix & 31) == 0 || (iy & 31) == 0)) c = Add(c, {7, 10, 16});
  if ((f & SkyStars) && v > 0.25f) {
    uint32_t h = Hash(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy));
    // The hash leaves out the clock, so a star keeps its pixel and only its brightness changes.
    if ((h % 509u) == 0) {
      float tw = 0.55f + 0.45f * std::sin(w.clock * 2.3f + static_cast<float>(h & 255u));
      c = Mix(c, {255, 250, 230}, tw * Clamp01((v - 0.25f) * 3));
    }
  }
  if (f & SkyEmbers) {
    // Subtracting the drift from the row moves the whole ember pattern 14 rows per unit of clock
    // without storing any particles.
    int drift = static_cast<int>(w.clock * 14.0f);
    uint32_t h = Hash(static_cast<uint32_t>(ix / 2), static_cast<uint32_t>((iy - drift) / 2));
    if ((h % 613u) == 0) c = Mix(c, {255, 170, 60}, 0.8f * (1 - v));
  }
  return c;
}

}  // namespace Kestrum2D::WorldShading
