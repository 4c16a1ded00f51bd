// Surface shading of owned body pixels from the heat, wet, char and corrosion maps.
#include <algorithm>
#include <cmath>

#include "life/LifeWorld.h"
#include "render/NativeBodies.h"
#include "render/Workers.h"

namespace Kestrum2D {

namespace {

// NaN reads as 0.
float Clamp01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

// Turns a coordinate into a cell from 0 to hi: 5.9 gives 5, anything from hi upward gives hi, and
// NaN or either infinity gives 0. The tests come before the cast because converting an
// out-of-range float to int is undefined.
int Cell(float v, int hi) {
  if (!std::isfinite(v) || v <= 0) return 0;
  if (v >= static_cast<float>(hi)) return hi;
  return static_cast<int>(v);
}

void Toward(float& x, float target, float t) { x += (target - x) * t; }

}  // namespace

// Works out the body's pose once, so the per-pixel methods only need multiplications and
// divisions. The creature is held by pointer and must outlive this object. Without effects the
// pose is not computed, so Index and CorrosionGrain may be used only when HasEffects is true.
NativeBodies::RenderSurface::RenderSurface(const CreatureState& creature) : Creature(&creature) {
  HasEffects = NeedsShading(creature);
  if (!HasEffects) return;
  height = SpeciesTable::At(creature.species).Height() * creature.growth;
  const float a = LifeWorld::BodyAngle(creature);
  cosine = std::cos(a);
  sine = std::sin(a);
  lift = LifeWorld::BodyLift(creature);
  const float squash = LifeWorld::BodySquash(creature);
  verticalScale = squash * 1.4f * height;
  corrosionVerticalScale = squash * height;
}

// The limits here match those in ShadeSurface and must change with them: a false result makes the
// shading skip every colour step and set only alpha. A heat map that is too short turns shading
// off even for a dying creature.
bool NativeBodies::RenderSurface::NeedsShading(const CreatureState& c) {
  if (c.heat.size() < static_cast<size_t>(LifeWorld::SurfaceN)) return false;
  if (c.immersion > 0.25f || c.Is(BodyReaction::Dying)) return true;
  const bool charMap = c.charMap.size() >= static_cast<size_t>(LifeWorld::SurfaceN);
  const bool wet = c.wet.size() >= static_cast<size_t>(LifeWorld::SurfaceN);
  const bool corrosion = c.corrosionMap.size() >= static_cast<size_t>(LifeWorld::SurfaceN);
  for (size_t i = 0; i < static_cast<size_t>(LifeWorld::SurfaceN); ++i) {
    if ((charMap && c.charMap[i] > 0) || c.heat[i] > 0.45f || (wet && c.wet[i] > 0.1f) || (corrosion && c.corrosionMap[i] > 0))
      return true;
  }
  return false;
}

// Rotates the point into the body's own axes and picks a cell in a grid of 24 columns and 20 rows.
// A point at the creature's origin along the body gives u = 12, and one halfway up verticalScale
// gives v = 10, so the index is 12 + 24 * 10 = 252. Points beyond the grid use its border cells.
int NativeBodies::RenderSurface::Index(int x, int y) const {
  const CreatureState& c = *Creature;
  const float dx = static_cast<float>(x) - c.x;
  const float dy = static_cast<float>(y) - c.y - lift;
  const float u = (c.direction * (dx * cosine + dy * sine) / height + 1.25f) / 2.5f * 24;
  const float v = (dy * cosine - dx * sine) / verticalScale * 20;
  return Cell(u, 23) + 24 * Cell(v, 19);
}

// Uses the same rotation as Index, but starts from the buffer pixel's centre and cuts the body
// height into 80 steps, so the grain is finer than the map cells and travels with the body. Floor
// keeps the cells on both sides of zero equally wide.
void NativeBodies::RenderSurface::CorrosionGrain(int pixel, int canvasWidth, int coordinateScale, int& localX,
                                                 int& localY) const {
  const CreatureState& c = *Creature;
  const float s = static_cast<float>(coordinateScale);
  const float dx = (static_cast<float>(pixel % canvasWidth) + 0.5f) / s - c.x;
  const float dy = (static_cast<float>(pixel / canvasWidth) + 0.5f) / s - c.y - lift;
  const float gx = std::floor(c.direction * (dx * cosine + dy * sine) / height * 80);
  const float gy = std::floor((dy * cosine - dx * sine) / corrosionVerticalScale * 80);
  localX = std::isfinite(gx) ? static_cast<int>(std::clamp(gx, -1.0e9f, 1.0e9f)) : 0;
  localY = std::isfinite(gy) ? static_cast<int>(std::clamp(gy, -1.0e9f, 1.0e9f)) : 0;
}

// Binary search, so surfaceOwners must be sorted by ascending id. Returns null for an id that has
// no entry.
const NativeBodies::RenderSurface* NativeBodies::SurfaceOf(int id) const {
  auto it = std::lower_bound(surfaceOwners.begin(), surfaceOwners.end(), id,
                             [](const std::pair<int, RenderSurface>& e, int key) { return e.first < key; });
  return it != surfaceOwners.end() && it->first == id ? &it->second : nullptr;
}

// Takes x and y in canvas units and pixel as a buffer index. Each layer blends over the result of
// the one before, so reordering the steps changes the colours.
void NativeBodies::ShadeSurface(const RenderSurface& surface, int x, int y, int pixel) {
  const CreatureState& c = *surface.Creature;
  PixelPainter& canvas = *Canvas;
  Engine::Rgba8& px = canvas.Pixels[static_cast<size_t>(pixel)];
  if (c.heat.size() < static_cast<size_t>(LifeWorld::SurfaceN)) return;
  if (!surface.HasEffects) {
    px.a = 255;
    return;
  }
  auto map = [](const std::vector<float>& m, int i) {
    return m.size() > static_cast<size_t>(i) ? m[static_cast<size_t>(i)] : 0.0f;
  };
  const int i = surface.Index(x, y);
  float R = px.r / 255.0f, G = px.g / 255.0f, B = px.b / 255.0f;
  const float m = map(c.corrosionMap, i);
  if (m > 0) {
    int lx, ly;
    surface.CorrosionGrain(pixel, canvas.Width, canvas.CoordinateScale, lx, ly);
    const bool obj = SpeciesTable::At(c.species).Category == "Objects";
    // The grain depends only on the body cell and species, so the speckles hold still from frame
    // to frame. Cell (1, 0) of species 0 gives 93, so q is about 0.36; at m = 1 that is under 0.52
    // and becomes a dark pit.
    const uint32_t grain = (static_cast<uint32_t>(93 * lx) ^ static_cast<uint32_t>(159 * ly) ^ static_cast<uint32_t>(183 * c.species)) & 255u;
    const float q = static_cast<float>(grain) / 255.0f;
    const float t = Clamp01(0.66f * m);
    Toward(R, obj ? 0.34f : 0.37f, t);
    Toward(G, obj ? 0.39f : 0.32f, t);
    Toward(B, obj ? 0.31f : 0.22f, t);
    if (q < 0.52f * m) {
      const float k = Clamp01(0.52f * m + 0.25f);
      Toward(R, 0.09f, k), Toward(G, 0.12f, k), Toward(B, 0.1f, k);
    } else if (q > 0.91f) {
      const float k = Clamp01(0.25f * m);
      Toward(R, 0.61f, k), Toward(G, 0.64f, k), Toward(B, 0.45f, k);
    }
  }
  const float ch = Clamp01(0.88f * map(c.charMap, i));
  Toward(R, 0.12f, ch), Toward(G, 0.105f, ch), Toward(B, 0.095f, ch);
  if (map(c.heat, i) > 0.45f) {
    const float age = std::isfinite(c.age) ? std::clamp(12 * c.age, -1.0e9f, 1.0e9f) : 0.0f;
    // Draws moving diagonal stripes. At age 0, x = 4 and y = 0 give 28 % 9 = 1, which glows, while
    // x = 1 gives 7 and does not; at age 0.25 the phase has moved by 3 and x = 1 glows too.
    if ((3 * y + 7 * x + static_cast<int>(age)) % 9 <= 1) Toward(R, 0.91f, 0.65f), Toward(G, 0.29f, 0.65f), Toward(B, 0.06f, 0.65f);
  }
  const float w = map(c.wet, i);
  if (w > 0.1f) {
    const float f = Clamp01(0.85f * w);
    // Water takes most from red and least from blue: at w = 1, f is 0.85 and red keeps about 59
    // percent, blue about 88.
    R *= 1 - 0.48f * f;
    G *= 1 - 0.31f * f;
    B *= 1 - 0.14f * f;
    const size_t above = static_cast<size_t>(pixel) + static_cast<size_t>(canvas.Width);
    // A pixel whose neighbour in the next row belongs to something else, or lies past the buffer's
    // end, is on the rim and gets a highlight.
    if (!(above < canvas.Owners.size() && canvas.Owners[above] == c.id)) {
      const float k = Clamp01(0.22f * w);
      Toward(R, 0.48f, k), Toward(G, 0.66f, k), Toward(B, 0.7f, k);
    }
  }
  if (c.immersion > 0.25f && c.y + c.waterDepth > static_cast<float>(y)) {
    Toward(R, 0.12f, 0.32f), Toward(G, 0.4f, 0.32f), Toward(B, 0.48f, 0.32f);
    // Only the positive half of the wave counts, and squaring narrows it into thin bands of at
    // most 9 percent.
    const float s = std::max(0.0f, std::sin(0.31f * static_cast<float>(x) + 0.54f * static_cast<float>(y) + 1.8f * c.age));
    const float f = Clamp01(0.09f * s * s);
    Toward(R, 0.38f, f), Toward(G, 0.62f, f), Toward(B, 0.66f, f);
  }
  if (c.Is(BodyReaction::Dying)) {
    Toward(R, 0.2f, 0.25f), Toward(G, 0.2f, 0.25f), Toward(B, 0.18f, 0.25f);
    if (c.burnTime > 0 && c.reactionTime > 5) {
      const float t = Clamp01((c.reactionTime - 5) / 5);
      // Burnt bodies vanish pixel by pixel while reactionTime runs from 5 to 10. Pixel (1, 1)
      // hashes to 44, so it goes once the time passes 7.2. The second modulo keeps the hash from
      // being negative.
      if (static_cast<float>(((13 * x + 31 * y) % 101 + 101) % 101) / 100.0f < t) {
        px = Engine::Rgba8{0, 0, 0, 0};
        return;
      }
    }
  }
  px = Engine::Rgba8{PixelPainter::Channel(R), PixelPainter::Channel(G), PixelPainter::Channel(B), 255};
}

void NativeBodies::ShadeOwnedSurfaces(int detail) {
  PixelPainter& canvas = *Canvas;
  detail = std::max(1, detail);
  // Each owner has one slot and its call writes only pixels carrying its id, so overlapping boxes
  // do not make the calls interfere. Owners is only read here.
  Workers::For(canvas.OwnerCount, [&](int k) {
    const int id = canvas.OwnerIds[k];
    if (id <= 0) return;
    const RenderSurface* surface = SurfaceOf(id);
    if (!surface || surface->Creature->heat.size() < static_cast<size_t>(LifeWorld::SurfaceN)) return;
    const int x0 = std::max(0, canvas.OwnerX0[k]), x1 = std::min(canvas.Width - 1, canvas.OwnerX1[k]);
    const int y0 = std::max(0, canvas.OwnerY0[k]), y1 = std::min(canvas.Height - 1, canvas.OwnerY1[k]);
    for (int row = y0; row <= y1; ++row) {
      for (int col = x0; col <= x1; ++col) {
        const int p = row * canvas.Width + col;
        if (canvas.Owners[static_cast<size_t>(p)] != id) continue;
        // Dividing by detail returns to canvas units: at detail 2, columns 6 and 7 both become 3.
        if (surface->HasEffects) ShadeSurface(*surface, col / detail, row / detail, p);
        else canvas.Pixels[static_cast<size_t>(p)].a = 255;
      }
    }
  });
}

}  // namespace Kestrum2D
