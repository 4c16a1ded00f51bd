/*
 * Shades the flat-coloured pixels of each body so that it looks rounded, with a surface grain
 * chosen by species. For each region it measures the distance to the edge, turns that into a dome
 * height, takes a normal from the height differences and scales the pixel's colour by the
 * resulting light. ApplyOwners takes regions and boxes from the painter's owner data and lights
 * them on workers; Apply finds them itself through a label callback. Both multiply the colours
 * already on the canvas, so a second run over the same pixels shades them again.
 */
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

// Mixes high bits into the low ones, which matters because callers mask off only the low 8 or 10
// bits.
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

// Lights the pixels of one region inside the box x0..x1 by y0..y1 (on the canvas); inRegion(i)
// tells the region's pixels, and no pixel outside the box belongs to it. The distances and
// heights live in a copy of the box with a clear border, so neighbours need no checks.
template <class InRegion>
void LightBody(PixelPainter& p, int r, SurfaceStyle st, int x0, int x1, int y0, int y1, float radius, InRegion inRegion) {
  // Boxes clipped to nothing stop here, before the sizes below are computed.
  if (x1 < x0 || y1 < y0) return;
  const int w = p.Width;
  // One clear pixel on each side: a box 10 wide gives rows of 12.
  const int pw = x1 - x0 + 3, ph = y1 - y0 + 3;
  // Each worker thread keeps its own buffers, so bodies lit in parallel do not share them; assign
  // resets what the previous body left.
  thread_local std::vector<float> dist;
  thread_local std::vector<uint8_t> mask;
  const size_t n = static_cast<size_t>(pw) * static_cast<size_t>(ph);
  dist.assign(n, 0.0f);
  mask.assign(n, 0);
  auto idx = [w](int x, int y) { return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x); };
  auto at = [&](int x, int y) { return static_cast<size_t>(y - y0 + 1) * static_cast<size_t>(pw) + static_cast<size_t>(x - x0 + 1); };
  const size_t up = static_cast<size_t>(pw);
  for (int y = y0; y <= y1; ++y) {
    const size_t i0 = idx(x0, y), j0 = at(x0, y);
    for (size_t k = 0, n = static_cast<size_t>(x1 - x0) + 1; k < n; ++k) {
      const bool in = inRegion(i0 + k);
      mask[j0 + k] = in;
      // Inside pixels start at a distance larger than a real one, so the passes below can only
      // lower it.
      dist[j0 + k] = in ? Far : 0.0f;
    }
  }
  float* d = dist.data();
  const uint8_t* m = mask.data();
  for (int y = y0; y <= y1; ++y) {
    for (size_t j = at(x0, y), e = at(x1, y); j <= e; ++j) {
      if (!m[j]) continue;
      // First of two sweeps: it carries distances from the left and the row above, 1 for a
      // straight step and about the square root of 2 for a diagonal.
      d[j] = std::min({d[j], d[j - 1] + 1, d[j - up] + 1, d[j - up - 1] + 1.4142f, d[j - up + 1] + 1.4142f});
    }
  }
  // The second sweep must run in reverse, since it carries distances from the right and the row
  // below. A pixel touching the edge ends at 1.
  for (int y = y1; y >= y0; --y) {
    for (size_t j = at(x1, y), e = at(x0, y); j >= e; --j) {
      if (!m[j]) continue;
      d[j] = std::min({d[j], d[j + 1] + 1, d[j + up] + 1, d[j + up + 1] + 1.4142f, d[j + up - 1] + 1.4142f});
    }
  }
  thread_local std::vector<float> lut;
  // One entry per quarter pixel of distance up to the radius, plus a spare. The radius must be
  // above 0; both callers pass at least 2.
  const int e = static_cast<int>(std::ceil(4 * radius)) + 1;
  if (lut.size() < static_cast<size_t>(e) + 1) lut.resize(static_cast<size_t>(e) + 1);
  for (int k = 0; k <= e; ++k) {
    float t = 1 - std::min(static_cast<float>(k) / (4 * radius), 1.0f);
    // A quarter-circle profile, 0 at the edge and 1 from the radius inward. With radius 2,
    // distance 1 is entry 4, so t is 0.5 and the height about 0.87.
    lut[static_cast<size_t>(k)] = std::sqrt(1 - t * t);
  }
  auto H = [&](float v) {
    float q = 4 * v;
    // The clamp to e matters beyond the range check: the table only grows, so entries past e may
    // belong to an earlier, larger radius.
    int k = q >= static_cast<float>(e) ? e : (q <= 0 ? 0 : static_cast<int>(q));
    return lut[static_cast<size_t>(k)];
  };
  // Distances become dome heights in place; the clear pixels around read 0.
  for (size_t j = 0; j < n; ++j)
    if (m[j]) d[j] = H(d[j]);
  const std::array<float, 3>& Light = BodyLighting::Light;
  const float slope = st == SurfaceStyle::Paint ? 2.2f : (st == SurfaceStyle::Fur ? 1.5f : 1.8f);
  const uint32_t styleSeed = static_cast<uint32_t>(st) * 1442695041u + U(r) * 1773873311u;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const size_t j = at(x, y);
      if (!m[j]) continue;
      const size_t i = idx(x, y);
      const float u = d[j];
      // Neighbour heights are read here, so the whole box must be converted before this loop.
      // Outside the region they read 0, which makes the surface fall away at the edge.
      const float gx = d[j + 1] - d[j - 1];
      const float gy = d[j + up] - d[j - up];
      // The minus signs turn the normal away from rising height: at a left edge gx is positive and
      // nx points left.
      float nx = -slope * gx, ny = -slope * gy, nz = 1;
      const float inv = 1.0f / std::sqrt(nx * nx + ny * ny + nz * nz);
      nx *= inv, ny *= inv, nz *= inv;
      const float D = std::max(0.0f, nx * Light[0] + ny * Light[1] + nz * Light[2]);
      // Grows as the normal turns toward smaller y, so the term using it below darkens low edge
      // areas facing that way.
      const float C = std::clamp(0.2f - ny, 0.0f, 1.0f);
      const float E = 1 - u;
      float F = 0.7f + 0.42f * D - 0.16f * E * C;
      // Extra light on low areas facing right. One pixel from the edge the height is under 0.45
      // only for radii above about 9, so small bodies do not get it.
      if (E > 0.55f && nx > 0.15f) F += 0.07f * E;
      // Grain from 0 to 1 that depends on canvas position, style and region id alone, so equal
      // inputs shade equally.
      const float q = static_cast<float>(Finish(U(x) * 374761393u + U(y) * 668265263u + styleSeed) & 0x3FFu) / 1023.0f;
      switch (st) {
        case SurfaceStyle::Fur:
          // Dividing x by 3 gives three neighbouring pixels of a row the same factor, from 0.93 to
          // 1.05, as short strands.
          F *= 0.93f + 0.12f * static_cast<float>(Finish(U(r) * 1508930695u + U(y) * 668265263u + U(x / 3) * 374761393u) & 0xFFu) / 255.0f;
          if (q > 0.965f) F *= 1.1f;
          break;
        case SurfaceStyle::Scales:
          // Cells four wide and three high share a factor; odd bands shift by two, so rows 3 to 5
          // sit half a cell off rows 0 to 2.
          F *= 0.95f + 0.08f * static_cast<float>(Finish(U(r) * 1442695041u + U(y / 3) * 668265263u +
                                                          U((x + 2 * ((y / 3) & 1)) / 4) * 374761393u) & 0xFFu) / 255.0f;
          break;
        case SurfaceStyle::Skin:
          F *= 0.96f + 0.06f * q;
          break;
        case SurfaceStyle::Paint: {
          // Averages the facing toward the light with the facing toward the viewer; the 16th power
          // below narrows it to a small highlight.
          float g = std::max(0.0f, (0.5f * Light[2] + 0.5f) * nz + 0.5f * (Light[0] * nx + Light[1] * ny));
          float g2 = g * g, g4 = g2 * g2, g8 = g4 * g4;
          F += 0.18f * g8 * g8;
          break;
        }
        case SurfaceStyle::Plant:
          // Here y is divided instead of x, so the streaks run along columns, three pixels long.
          F *= 0.94f + 0.1f * static_cast<float>(Finish(U(x) * 374761393u + U(y / 3) * 668265263u - U(r) * 1376459387u) & 0xFFu) / 255.0f;
          break;
        case SurfaceStyle::None:
          break;
      }
      F = std::clamp(F, 0.35f, 1.45f);
      Engine::Rgba8& px = p.Pixels[i];
      // Caps before narrowing, as 200 * 1.45 is 290 and would wrap in a byte. Alpha is left alone.
      auto ch = [F](uint8_t b) { return static_cast<uint8_t>(std::min(static_cast<int>(static_cast<float>(b) * F), 255)); };
      px.r = ch(px.r);
      px.g = ch(px.g);
      px.b = ch(px.b);
    }
  }
}

}  // namespace

uint32_t BodyLighting::Hash(int x, int y, int seed) {
  return Finish(U(x) * 374761393u + U(y) * 668265263u + U(seed) * 1442695041u);
}

SurfaceStyle BodyLighting::ComputeStyle(int species) {
  if (!SpeciesTable::Valid(species)) return SurfaceStyle::None;
  // Vehicles are settled before their table row is read, so neither category nor name affects
  // them.
  if (DynamicProps::IsVehicle(species)) return SurfaceStyle::Paint;
  const Species& row = SpeciesTable::At(species);
  std::string name(row.Name);
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const std::string_view cat = row.Category;
  if (cat == "Objects") return SurfaceStyle::Paint;
  // Sea mammals listed under Fish, and sharks, get skin; the other fish get scales.
  if (cat == "Fish") return Contains(name, {"whale", "dolphin", "orca", "shark", "seal"}) ? SurfaceStyle::Skin : SurfaceStyle::Scales;
  if (cat == "Insects" || cat == "Humans" || cat == "Spiders") return SurfaceStyle::Skin;
  if (cat == "Plants") return SurfaceStyle::Plant;
  if (cat == "Dinosaurs") return SurfaceStyle::Scales;
  if (cat == "Birds") return SurfaceStyle::Fur;
  // Names are tried only for categories not settled above. Words match as substrings of the
  // lowercased name, and this list wins over the skin list below.
  if (Contains(name, {"frog", "toad", "turtle", "tortoise", "crocodile", "alligator", "snake", "lizard", "gecko", "iguana",
                      "chameleon", "komodo", "newt", "axolotl", "salamander"}))
    return SurfaceStyle::Scales;
  if (Contains(name, {"elephant", "rhino", "hippo", "pig", "walrus", "worm", "snail", "slug", "octopus", "jelly"}))
    return SurfaceStyle::Skin;
  return SurfaceStyle::Fur;
}

SurfaceStyle BodyLighting::StyleFor(int species) {
  // Built once, on the first call, and thread-safe as a local static; later changes to the species
  // table would not show.
  static const std::vector<SurfaceStyle> cache = [] {
    std::vector<SurfaceStyle> styles(static_cast<size_t>(SpeciesTable::Count));
    for (int i = 0; i < SpeciesTable::Count; ++i) styles[static_cast<size_t>(i)] = ComputeStyle(i);
    return styles;
  }();
  if (species < 0 || static_cast<size_t>(species) >= cache.size()) return SurfaceStyle::None;
  return cache[static_cast<size_t>(species)];
}

void BodyLighting::Grow(size_t n) {
  // Never shrinks, and added entries start at 0, the value that means no region.
  if (region.size() < n) region.resize(n, 0);
}

void BodyLighting::ApplyOwners(PixelPainter& p, std::span<const SurfaceStyle> styles, std::span<const float> radii) {
  if (!Enabled || p.RecordOnly()) return;
  // The shortest of the three bounds the loop, so no slot reads past styles or radii.
  const int slots = std::min({p.OwnerCount, static_cast<int>(styles.size()), static_cast<int>(radii.size())});
  // Slots can run at the same time because each writes only pixels carrying its own id; this
  // relies on an id not being used by two slots.
  Workers::For(slots, [&](int s) {
    const int id = p.OwnerIds[s];
    // An x1 below x0 marks a slot with no pixels.
    if (id <= 0 || styles[static_cast<size_t>(s)] == SurfaceStyle::None || p.OwnerX1[s] < p.OwnerX0[s]) return;
    // A slot's pixels all lie in its box.
    LightBody(p, id, styles[static_cast<size_t>(s)], std::max(0, p.OwnerX0[s]), std::min(p.Width - 1, p.OwnerX1[s]),
              std::max(0, p.OwnerY0[s]), std::min(p.Height - 1, p.OwnerY1[s]), std::max(radii[static_cast<size_t>(s)], 2.0f),
              [&](size_t i) { return p.Owners[i] == id; });
  });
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
  // Larger canvases scan only the owned part of each row, so a label outside those spans is not
  // seen; 128 by 128 is still scanned whole.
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
      // Stored for the lighting step, so label is asked once per scanned pixel and before any
      // colour changes.
      region[i] = id;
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
  // Lighting waits until the scan is complete, since a region's box may grow up to the last row.
  for (const Found& f : labels) {
    SurfaceStyle st = style(f.id);
    if (st != SurfaceStyle::None)
      LightBody(p, f.id, st, f.x0, f.x1, f.y0, f.y1, std::max(radiusFor(f.id), 2.0f), [&](size_t i) { return region[i] == f.id; });
  }
  // Resets the entries written above. A later box can cover pixels outside the scanned spans, and
  // leftover ids there would be lit as part of a body.
  for (int y = 0; y < p.Height; ++y) {
    int a, b;
    rowRange(y, a, b);
    for (int x = a; x <= b; ++x) region[static_cast<size_t>(y) * static_cast<size_t>(p.Width) + static_cast<size_t>(x)] = 0;
  }
}

}  // namespace Kestrum2D
