// The per-frame body render: surface shading, body and grid effects, circuit devices,
// firework particles, and the display canvas.
#include <algorithm>
#include <cmath>

#include "engine/graphics/Color.h"
#include "life/LifeWorld.h"
#include "render/BodyLighting.h"
#include "render/NativeBodies.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

constexpr float kPi = 3.1415927f;

// The comparisons are ordered so that NaN fails the first test and comes out as 0, which keeps bad
// numbers out of alphas and flame sizes.
float Clamp01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }
// Counts up from the floor, so negative input still gives a positive phase: -0.25 becomes 0.75. A
// tiny negative value can round up to exactly 1, and the animation phases therefore pass through
// Clamp01 as well.
float Frac(float v) { return v - std::floor(v); }
int Trunc(float v) { return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f)) : 0; }

RgbaF Bytes(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

}  // namespace

// Pass geometryReady as true only when UpdateCollisionGeometry has already run for this state of
// the bodies. The flames below read the owner grid it writes, and the shading recolours the raster
// it leaves on the world canvas.
void NativeBodies::Render(SandWorld& world, BodySet life, float clock, bool geometryReady) {
  if (!geometryReady) UpdateCollisionGeometry(world, life);
  RenderCore(world, life, clock);
}

// Shading comes first because it recolours body pixels, then the effects are painted over them
// under owner 0, and the display canvas is built last from the finished world canvas. Later draws
// cover earlier ones, so the order of the calls is also the stacking order.
void NativeBodies::RenderCore(SandWorld& world, BodySet life, float clock) {
  Canvas = worldCanvas.get();
  PixelPainter& canvas = *worldCanvas;
  // Rebuilt each frame. RenderDetailedBodies later reaches the creatures through these entries, so
  // the body list must stay in place until the render ends.
  surfaceOwners.clear();
  for (const CreatureState& c : life.bodies)
    if (Drawable(c)) surfaceOwners.emplace_back(c.id, RenderSurface(c));
  // Sorted by id; the stable sort leaves entries that share an id in list order.
  std::stable_sort(surfaceOwners.begin(), surfaceOwners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  ShadeOwnedSurfaces(1);

  canvas.Owner = 0;
  canvas.AppendContours();
  RenderBodyReactions(world, life);
  for (const CreatureState& c : life.bodies) {
    if (!Drawable(c)) continue;
    // Effects reads the member, not the creature's own field, so it has to be set before each
    // call.
    action = c.action;
    if (c.species == 8 && c.Is(BodyReaction::Alive)) Web(c);
    Effects(c);
  }
  // Clears the pose and clip before the device models are drawn, so that they don't inherit the
  // state of a body.
  activeCreature = nullptr;
  bodyAngle = headAngle = 0;
  bodyShift = {0, 0};
  canvas.Clip = nullptr;
  DrawDevices(world, clock);
  DrawParticles(world);
  // Rays and magnet rings have separate loops, so every ring lies over every ray whatever the list
  // order. Bodies without health draw neither.
  for (const CreatureState& c : life.bodies) {
    if (!Drawable(c) || c.health <= 0) continue;
    if (c.species == 167) FreezeRay(world, c, clock);
  }
  for (const CreatureState& c : life.bodies) {
    if (!Drawable(c) || c.health <= 0) continue;
    if (c.species == 169) MagnetField(c, clock);
  }
  for (const Blast& b : world.VisualBlasts) BlastFlash(world, b);
  DrawDebris(world);
  // Fills the hit lists that CorrosionMarks and GridRockets walk, so it must run before both;
  // otherwise they would draw the cells of an earlier scan.
  ScanEffectCells(world);
  CorrosionMarks(world);
  ReactionFlash(world);
  GridRockets(world);
  canvas.EndContours();

  // With no bodies there is no display canvas, so the world canvas itself is uploaded. Once a
  // frame without owners has been uploaded, its texture is remembered and further such frames skip
  // the upload until an owner appears or the texture object changes.
  if (life.bodies.empty()) {
    if (canvas.OwnerCount > 0 || emptyUploadTexture != canvas.Texture.get()) canvas.Apply();
    emptyUploadTexture = canvas.OwnerCount == 0 ? canvas.Texture.get() : nullptr;
  }
  RenderDetailedBodies(life);
}

// --------------------------------------------------------------------------------- body effects

void NativeBodies::RenderBodyReactions(const SandWorld& world, BodySet life) {
  // Both counters describe a single render, so they restart here and are raised by the two calls
  // in the loop.
  BurningPlumes = DrowningBubbles = 0;
  Canvas->Clip = nullptr;
  Canvas->Owner = 0;
  for (const CreatureState& c : life.bodies) {
    if (c.Is(BodyReaction::Removed) || !Drawable(c)) continue;
    DrawSurfaceFire(world, c);
    DrawBreathing(world, c);
  }
}

// Chooses up to eight hot, dry cells on the body's outline as anchors, then draws a flickering
// flame at each. Nothing is random: the flicker comes from age, id and anchor index, so the same
// state gives the same picture.
void NativeBodies::DrawSurfaceFire(const SandWorld& world, const CreatureState& c) {
  // The negated test also turns away a NaN burn time. The size checks cover the surface indices
  // used below, and flamePatches has the same 480 entries.
  if (!(c.burnTime > 0) || c.heat.size() < 480 || c.wet.size() < 480) return;
  flamePatches.fill(false);
  const float hg = SpeciesTable::At(c.species).Height() * c.growth;
  // Squared minimum distance between anchors, compared without a square root. A body 50 high gives
  // 0.014 * 2500 = 35, or about 5.9 cells; small bodies keep the floor of 4, which is 2 cells.
  const float e = std::max(4.0f, 0.014f * hg * hg);
  const LifeWorld::CellRect box = LifeWorld::ContactBounds(c, true);
  const int W = world.Width(), H = world.Height();
  // Keeps the scan one cell inside the grid, because the outline test reads the left, right and
  // upper neighbours.
  const int cx0 = std::max(1, box.x), cx1 = std::min(W - 2, box.x + box.w);
  const int cy1 = std::min(H - 2, box.y + box.h), cy0 = std::max(1, box.y);
  const LifeWorld::SurfacePose pose(c);
  auto ownerAt = [&](int x, int y) { return world.bodyOwners[static_cast<size_t>(world.Id(x, y))]; };
  int found = 0;
  // Runs from the top row down, so when anchors run out the upper parts of the body have them. The
  // limit of 8 is the size of flameAnchors.
  for (int j = cy1; j >= cy0 && found < 8; --j) {
    for (int i = cx0; i <= cx1 && found < 8; ++i) {
      if (ownerAt(i, j) != c.id) continue;
      const int s = pose.Index(static_cast<float>(i), static_cast<float>(j));
      // Written as negations so that NaN heat or wetness rejects the cell. flamePatches allows one
      // flame per surface-map entry, since several grid cells can share an entry.
      if (!(c.heat[static_cast<size_t>(s)] >= 0.4f) || !(c.wet[static_cast<size_t>(s)] <= 0.2f) || flamePatches[static_cast<size_t>(s)])
        continue;
      const int above = ownerAt(i, j + 1);
      // A cell with its own body above, left and right is interior and gets no flame. The cell
      // below isn't tested, so a flat underside doesn't burn by itself.
      if (above == c.id && ownerAt(i - 1, j) == above && ownerAt(i + 1, j) == above) continue;
      bool spaced = true;
      for (int k = 0; k < found && spaced; ++k) {
        const float dx = flameAnchors[static_cast<size_t>(k)].x - static_cast<float>(i);
        const float dy = flameAnchors[static_cast<size_t>(k)].y - static_cast<float>(j);
        spaced = dx * dx + dy * dy >= e;
      }
      if (!spaced) continue;
      flameAnchors[static_cast<size_t>(found++)] = {static_cast<float>(i), static_cast<float>(j)};
      flamePatches[static_cast<size_t>(s)] = true;
    }
  }
  const std::string_view cat = SpeciesTable::At(c.species).Category;
  const bool airborne = (cat == "Birds" || cat == "Insects") && c.Is(BodyReaction::Alive) && c.immersion < 0.3f;
  // Base flame height follows body height within 3 to 12 cells: a body 20 high gives 8.6.
  const float hb = std::clamp(0.43f * hg, 3.0f, 12.0f);
  for (int k = 0; k < found; ++k) {
    const Vec2 anchor = flameAnchors[static_cast<size_t>(k)];
    const float hv = Clamp01(c.heat[static_cast<size_t>(pose.Index(anchor.x, anchor.y))]);
    // The anchor index and the body id shift the phase, so neighbouring flames and neighbouring
    // bodies don't flicker in step.
    const float a = 2.7f * static_cast<float>(k) + 13 * c.age + 0.71f * static_cast<float>(c.id);
    // The sines vary the height between about 0.42 and 1.24 of the base, and heat scales it from
    // 0.76 at the 0.4 threshold to 1 at full heat.
    const float h = (0.83f + 0.25f * std::sin(a) + 0.16f * std::sin(1.73f * a + static_cast<float>(k))) * hb * (0.6f + 0.4f * hv);
    const float w = std::max(1.0f, (0.23f + 0.05f * std::sin(0.63f * a)) * h);
    float lean = 0.25f * h * std::sin(0.8f * a);
    // On a flying body the flame leans back, against the direction of travel.
    if (airborne) lean -= 0.65f * h * c.direction;
    // Red outer, orange middle and pale core are drawn from large to small; in another order the
    // outer tongue would cover the inner ones.
    Tongue(anchor, w, h, lean, {1, 0.22f, 0.025f, 0.92f});
    Tongue({anchor.x, anchor.y + 0.5f}, 0.67f * w, 0.73f * h, 0.65f * lean, {1, 0.63f, 0.055f, 0.97f});
    Tongue({anchor.x, anchor.y + 0.5f}, 0.32f * w, 0.4f * h, 0.3f * lean, {1, 0.96f, 0.57f, 1});
    if (airborne) {
      // Three sparks, 0.31 of a cycle apart, drift from 3 to 19 cells behind the anchor while
      // their alpha falls from 1 to 0.35. Those inside a watery liquid are left out.
      for (int l = 0; l < 3; ++l) {
        const float f = Clamp01(Frac(0.31f * static_cast<float>(l) + 2 * c.age));
        const float sx = anchor.x - c.direction * (16 * f + 3);
        const float sy = anchor.y + 2 * std::sin(a + static_cast<float>(l)) + 0.8f * h * f;
        if (SwimmingLiquid(world, Trunc(sx), Trunc(sy))) continue;
        Canvas->Line({sx, sy}, {sx + 1.6f * c.direction, sy + 1}, 1, {1, 0.47f, 0.08f, 1 - 0.65f * f});
      }
    }
    ++BurningPlumes;
  }
}

// Builds a nine-point outline with its base at `at` and its tip shifted sideways by L, then rounds
// it to 36 points. The result sits in the shared smoothB, so it must be drawn before the next
// SmoothInto call.
void NativeBodies::Tongue(Vec2 at, float w, float h, float L, RgbaF color) {
  const float pts[9][2] = {{-w, 0},
                           {-1.1f * w, 0.24f * h},
                           {0.22f * L - 0.55f * w, 0.52f * h},
                           {0.65f * L - 0.23f * w, 0.69f * h},
                           {L, h},
                           {0.23f * w + 0.87f * L, 0.72f * h},
                           {0.75f * w + 0.36f * L, 0.41f * h},
                           {w, 0.18f * h},
                           {0.7f * w, 0}};
  for (int i = 0; i < 9; ++i) tongueScratch[static_cast<size_t>(i)] = {at.x + pts[i][0], at.y + pts[i][1]};
  const int n = SmoothInto(tongueScratch, 9);
  Canvas->Poly(smoothB, 0, n, color, false);
}

void NativeBodies::DrawBreathing(const SandWorld& world, const CreatureState& c) {
  if (!LifeWorld::NeedsAir(c.species) || !(c.submergedTime >= 0.18f || c.gaspTime > 0)) return;
  const Vec2 m = LifeWorld::Mouth(c);
  const float hg = SpeciesTable::At(c.species).Height() * c.growth;
  if (c.headSubmerged) {
    // A living body shows five bubbles; a drowned one shows two while reactionTime is below 3,
    // then none.
    const int n = !c.drowned ? 5 : (c.reactionTime < 3 ? 2 : 0);
    const float rise = std::clamp(1.5f * hg, 8.0f, 35.0f);
    for (int i = 0; i < n; ++i) {
      const float f = Clamp01(Frac(0.21f * static_cast<float>(i) + 1.4f * c.age));
      const float bx = m.x + 2 * f * c.direction + 2 * std::sin(6 * f + static_cast<float>(i));
      const float by = m.y + rise * f + 2;
      // Bubbles are drawn only in liquid cells, so they disappear on reaching the surface even
      // when the full rise would carry them higher.
      if (!SwimmingLiquid(world, Trunc(bx), Trunc(by))) continue;
      const float r = 0.8f + 0.8f * f;
      // Each bubble is an eight-sided ring whose radius grows from 0.8 to 1.6 as it rises.
      for (int j = 0; j < 8; ++j) {
        const float a0 = static_cast<float>(j) * kPi / 4, a1 = static_cast<float>(j + 1) * kPi / 4;
        Canvas->Line({bx + r * std::cos(a0), by + r * std::sin(a0)}, {bx + r * std::cos(a1), by + r * std::sin(a1)}, 0.85f,
                     {0.64f, 0.89f, 0.97f, 0.9f - 0.4f * f});
      }
      ++DrowningBubbles;
    }
  }
  // Bubbles may still come from a dead body, but gasps and ripples need a living one.
  if (!c.Is(BodyReaction::Alive)) return;
  if (!c.headSubmerged && c.gaspTime > 0) {
    for (int i = 0; i < 3; ++i) {
      const float f = Clamp01(Frac(0.33f * static_cast<float>(i) + 2 * c.age));
      const float px = m.x + c.direction * (5 * f + 2), py = m.y + 3 * f;
      Canvas->Line({px, py}, {px, py + 1}, 1, {0.72f, 0.85f, 0.87f, (1 - f) * c.gaspTime * 0.35f});
    }
  }
  // Ripples lie at the water surface, waterDepth above the body's y. A negative depth or a surface
  // 1.5 body heights up or more draws none.
  if (c.immersion > 0.25f && c.waterDepth >= 0 && c.waterDepth < 1.5f * hg) {
    // fmod keeps the sign of its input, so a negative age is shifted back into range. The ripple
    // then travels from 3 to 8 cells outward, mirrored on both sides.
    float s = std::fmod(9 * c.age, 5.0f);
    if (s < 0) s += 5;
    s += 3;
    for (int e : {-1, 1}) {
      const float fe = static_cast<float>(e);
      const float cx = c.x + 0.8f * hg * fe;
      Canvas->Line({cx + s * fe, c.y + c.waterDepth}, {cx + (s + 3) * fe, c.y + c.waterDepth + 1}, 1, {0.55f, 0.86f, 0.92f, 0.78f});
    }
  }
}

void NativeBodies::Effects(const CreatureState& c) {
  // Pollen alone is enough to get past this test, and the blocks below aren't exclusive: action 5
  // with pollen draws both arcs and pollen specks.
  if (!(c.actionTime > 0) && !(c.pollen > 0)) return;
  const float top = c.y + SpeciesTable::At(c.species).Height();
  if (action == 5) {
    // Three arcs of radius 7, 11 and 15, each swaying by 1, open toward the facing side. Each has
    // five strokes 0.2 radians long at steps of 0.24, which leaves small gaps.
    for (int i = 0; i < 3; ++i) {
      const float r = std::sin(12 * c.age) + 4 * static_cast<float>(i) + 7;
      for (int j = -2; j <= 2; ++j) {
        const float a = 0.24f * static_cast<float>(j);
        Canvas->Line({c.x + r * std::cos(a) * c.direction, top + r * std::sin(a)},
                     {c.x + r * std::cos(a + 0.2f) * c.direction, top + r * std::sin(a + 0.2f)}, 1, {0.95f, 0.72f, 0.36f, 1});
      }
    }
  }
  if (action == 4 || action == 6 || action == 8) {
    for (int i = 0; i < 7; ++i) {
      const Vec2 p{c.x + 4 * static_cast<float>(i) - 12, c.y + 8 * std::fabs(std::sin(7 * c.age + static_cast<float>(i)))};
      Canvas->Line(p, {p.x + 1, p.y + 1}, 1, {0.8f, 0.65f, 0.4f, 1});
    }
  }
  if (action == 7 || c.pollen > 0) {
    for (int i = 0; i < 4; ++i) {
      const float a = 1.7f * static_cast<float>(i) + c.age;
      const Vec2 p{c.x + 7 * std::sin(a), top + 5 * std::cos(a)};
      Canvas->Line(p, {p.x + 1, p.y}, 1, {1, 0.8f, 0.3f, 1});
    }
  }
}

// The web is centred on the home point, so it stays put while its owner moves.
void NativeBodies::Web(const CreatureState& c) {
  const RgbaF silk{0.6f, 0.71f, 0.72f, 0.6f};
  const Vec2 o{c.homeX, c.homeY};
  auto at = [&](int i, float r) {
    const float a = static_cast<float>(i) * kPi / 6;
    return Vec2{o.x + r * std::cos(a), o.y + r * std::sin(a)};
  };
  for (int i = 0; i < 12; ++i) Canvas->Line(o, at(i, 31.5f), 0.7f, silk);
  for (int ring = 1; ring <= 5; ++ring) {
    const float r = 31.5f * static_cast<float>(ring) / 5;
    // Index 12 is a full turn and meets index 0, so the last segment closes the ring. The rings
    // are 6.3 apart, and the fifth joins the spoke ends.
    for (int i = 0; i < 12; ++i) Canvas->Line(at(i, r), at(i + 1, r), 0.7f, silk);
  }
}

// ---------------------------------------------------------------------------------- grid effects

void NativeBodies::DrawDevices(const SandWorld& world, float clock) {
  for (const CircuitDevice& d : world.Circuits.Devices) {
    // Type 27 has a single model, type 28 depends on lit, and every other type is drawn as open
    // (203) or closed (204).
    const int model = d.type == 27 ? 200 : (d.type == 28 ? (d.lit ? 202 : 201) : (d.closed ? 204 : 203));
    const Vec2 at{static_cast<float>(d.x), static_cast<float>(d.y)};
    Draw(*Canvas, model, at, 0.13f, 1, clock, 0, 0, 1, 0, 0);
    // Only the lit model gets the glow and its six rays. These are plain lines, so they appear
    // even when no model hook is installed.
    if (model != 202) continue;
    Canvas->Line({at.x, at.y + 9}, {at.x, at.y + 11}, 4, {1, 0.92f, 0.42f, 1});
    for (int i = 0; i < 6; ++i) {
      const float a = static_cast<float>(i) * kPi / 3;
      Canvas->Line({at.x + 5 * std::cos(a), at.y + 10 + 5 * std::sin(a)}, {at.x + 7 * std::cos(a), at.y + 10 + 7 * std::sin(a)}, 1,
                   {0.95f, 0.71f, 0.24f, 1});
    }
  }
}

void NativeBodies::DrawParticles(const SandWorld& world) {
  for (const PyroParticle& p : world.Fireworks.Particles) {
    const float px = std::nearbyint(p.x), py = std::nearbyint(p.y);
    RgbaF color{1, 0.42f, 0.12f, 1};
    if (!p.rocket) {
      // Steps the hue by 0.19 per colour number and wraps it: number 6 gives 1.14, which becomes
      // 0.14.
      Engine::Color c = Engine::Color::FromHsv(Frac(0.19f * static_cast<float>(p.color)), 0.65f, 1);
      color = {c.r, c.g, c.b, 1};
    }
    // The tail points against the velocity, so faster particles leave longer streaks.
    Canvas->Line({px, py}, {px - 0.06f * p.vx, py - 0.06f * p.vy}, p.rocket ? 2.0f : 1.0f, color);
    if (p.rocket) Canvas->Line({px, py}, {px, py + 4}, 2, {1, 1, 1, 1});
  }
}

// Walks cell by cell from in front of the body until something stops the ray, then draws a wide,
// faint beam with a thin bright core over it. Only the picture is made here; the grid is const.
void NativeBodies::FreezeRay(const SandWorld& world, const CreatureState& c, float clock) {
  const float hgt = SpeciesTable::At(167).Height();
  const int W = world.Width(), H = world.Height();
  const int k0 = Trunc(0.75f * hgt);
  // The limits need a grid at least 9 cells wide and 5 high, because std::clamp requires its lower
  // bound not to exceed the upper.
  const int cx = std::clamp(Trunc(c.x), 4, W - 5);
  const int r = std::clamp(Trunc(c.y + 0.57f * hgt), 2, H - 3);
  const int d = c.direction < 0 ? -1 : 1;
  int kend = k0;
  // A start beyond 64 cells skips the walk and leaves a beam of no length.
  if (k0 <= 64) {
    for (int k = k0;; ++k) {
      const int x = cx + d * k;
      if (!world.Inside(x, r)) {
        // On leaving the grid the beam ends at the last cell inside it, or at its start when even
        // that is outside.
        kend = k == k0 ? k0 : k - 1;
        break;
      }
      const int code = world.cells[static_cast<size_t>(world.Id(x, r))];
      const bool open = code == 0 || code == static_cast<int>(Element::Ice) || code == static_cast<int>(Element::Snow);
      // Ice and Snow never stop the ray, whatever Fixed says of them. Other fixed cells stop it
      // and are included in the beam: with a start at 15 and a wall at 30, it ends at 30.
      // Everything else lets it pass until step 64, which also bounds the loop.
      if (open ? k > 63 : (SandWorld::Fixed(code) || k > 63)) {
        kend = k;
        break;
      }
    }
  }
  const float alpha = 0.3f + 0.12f * std::sin(30 * clock + static_cast<float>(c.id));
  const Vec2 a{static_cast<float>(cx + d * k0), static_cast<float>(r) + 0.5f};
  const Vec2 b{static_cast<float>(cx + d * kend), static_cast<float>(r) + 0.5f};
  Canvas->Line(a, b, 2.8f, {0.55f, 0.88f, 1, alpha});
  Canvas->Line(a, b, 0.9f, {0.95f, 1, 1, alpha + 0.3f});
}

void NativeBodies::MagnetField(const CreatureState& c, float clock) {
  const Vec2 centre{c.x, c.y + 0.75f * SpeciesTable::At(169).Height()};
  const float alpha = 0.16f + 0.06f * std::sin(3 * clock + static_cast<float>(c.id));
  const float base = 0.6f * clock;
  // Taking every second of 36 ten-degree steps gives 18 dashes with equal gaps, turning with the
  // clock.
  for (int j = 0; j <= 34; j += 2) {
    const float t0 = base + static_cast<float>(j) * kPi / 18, t1 = base + static_cast<float>(j + 1) * kPi / 18;
    Canvas->Line(centre + Vec2{std::cos(t0), std::sin(t0)} * 40, centre + Vec2{std::cos(t1), std::sin(t1)} * 40, 1.2f,
                 {0.45f, 0.8f, 1, alpha});
  }
}

void NativeBodies::BlastFlash(const SandWorld& world, const Blast& b) {
  // Age in units of 20 ticks. The filled flash below lasts for ticks 0 to 5, since tick 6 gives
  // 0.3.
  const float t = static_cast<float>(world.Tick - b.born) / 20;
  if (t < 0.3f) {
    const float r1 = b.radius * (0.45f + 0.9f * t);
    // The larger disc is drawn first, so the whiter one at 0.55 of its size stays visible on top.
    for (float scale : {1.0f, 0.55f}) {
      for (int k = 0; k < 20; ++k) {
        const float a = static_cast<float>(k) * kPi / 10;
        blastDisc[static_cast<size_t>(k)] = {b.x + scale * r1 * std::cos(a), b.y + scale * r1 * std::sin(a)};
      }
      const RgbaF color = scale == 1.0f ? RgbaF{1, 0.93f, 0.62f, 0.75f * (1 - t / 0.3f)} : RgbaF{1, 1, 0.96f, 0.9f * (1 - t / 0.3f)};
      Canvas->Poly(blastDisc, color, false);
    }
  }
  // The ring spreads as it thins: for a radius of 10 it grows from 2.5 at birth to 16 at age 1.
  const float r2 = b.radius * (0.25f + 1.35f * t);
  const float width = std::max(0.6f, 2.2f * (1 - t));
  for (int j = 0; j < 24; ++j) {
    const float a0 = static_cast<float>(j) * kPi / 12, a1 = static_cast<float>(j + 1) * kPi / 12;
    Canvas->Line({b.x + r2 * std::cos(a0), b.y + r2 * std::sin(a0)}, {b.x + r2 * std::cos(a1), b.y + r2 * std::sin(a1)}, width,
                 {1, 0.72f, 0.2f, 1 - t});
  }
  for (int k = 0; k < 12; ++k) {
    // 37 leaves 1 when divided by 12, so this equals k and the sparks stand 30 degrees apart in
    // order. Their distance cycles through 0.45, 0.63, 0.81 and 0.99 of the ring radius.
    const float a = static_cast<float>((37 * k) % 12) * kPi / 6;
    const float q = r2 * (0.45f + 0.18f * static_cast<float>(k % 4));
    const Vec2 dirv{std::cos(a), std::sin(a)};
    const Vec2 p = Vec2{b.x, b.y} + dirv * q;
    Canvas->Line(p, p - dirv * 3, 1.2f, k % 3 == 0 ? RgbaF{1, 1, 1, 1} : RgbaF{1, 0.35f, 0.08f, 1 - t});
  }
}

void NativeBodies::DrawDebris(const SandWorld& world) {
  for (const BlastDebris& d : world.Debris) {
    // Remaining share of life, used as alpha; the lower bound on maxLife avoids dividing by zero.
    const float t = Clamp01(d.life / std::max(d.maxLife, 0.01f));
    RgbaF c;
    switch (d.kind) {
      case 1: c = {0.52f, 0.45f, 0.36f, t}; break;
      case 2: c = {1, 0.93f, 0.58f, t}; break;
      case 3: c = {0.38f, 0.24f, 0.13f, t}; break;
      case 4: c = {0.63f, 0.86f, 0.91f, t}; break;
      default: c = {1, 0.31f, 0.055f, t}; break;
    }
    Canvas->Line({d.x, d.y}, {d.x - 0.035f * d.vx, d.y - 0.035f * d.vy}, d.kind == 2 ? 1.4f : 1.0f, c);
    // Kinds outside 1 to 4 took the default fiery colour above and also get a short yellow lick
    // upward.
    if (d.kind != 1 && d.kind != 2 && d.kind != 3 && d.kind != 4) Canvas->Line({d.x, d.y}, {d.x, d.y + 1.5f}, 1, {1, 0.78f, 0.18f, t});
  }
}

// Uses a cell index directly as a pixel index, so Canvas must be the world canvas, which has one
// pixel per cell.
void NativeBodies::CorrosionMarks(const SandWorld& world) {
  const int W = world.Width(), H = world.Height();
  const PixelPainter& canvas = *Canvas;
  for (int32_t p : corrosionHits) {
    if (p >= W * H) continue;
    const int x = p % W, y = p / W;
    // Leaves fairly opaque pixels alone, so marks don't cover bodies or effects already drawn.
    if (canvas.Pixels[static_cast<size_t>(p)].a >= 180) continue;
    // A fixed pattern thins the marks without flicker: three of any seven neighbouring cells in a
    // row pass. For x = 2, y = 1 the sum is 65, which leaves 2 and is drawn; x = 1, y = 0 leaves 3
    // and is skipped.
    const int v = (17 * x + 31 * y) % 7;
    if (v > 2) continue;
    const int count = world.corrosion[static_cast<size_t>(p)];
    // Alpha grows with the corrosion count up to a limit: 10 gives 105, and 26 or more gives 185.
    Canvas->Line({static_cast<float>(x) + 0.5f, static_cast<float>(y)}, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 1}, 1,
                 Bytes(28, 52, 44, 55 + std::min(5 * count, 130)));
    // Fumes rise from the v = 0 cells only, with an empty cell above and a corrosive neighbour.
    // The height test keeps both rows used below inside the grid.
    if (v != 0 || y + 2 >= H || world.cells[static_cast<size_t>(p + W)] != 0 || !HasCorrosiveNeighbour(world, x, y)) continue;
    // Switches every six ticks between one and two rows above the cell, so the fume seems to bob.
    const int p2 = p + W * ((world.Tick / 6) % 2 + 1);
    if (canvas.Pixels[static_cast<size_t>(p2)].a != 0) continue;
    const float row = static_cast<float>(p2 / W);
    Canvas->Line({static_cast<float>(x) + 0.5f, row}, {static_cast<float>(x) + 0.5f, row + 1}, 1, Bytes(186, 242, 194, 205));
  }
}

void NativeBodies::ReactionFlash(const SandWorld& world) {
  const int dt = world.Tick - world.ReactionTick;
  // The flash lasts 15 ticks, and a reaction tick in the future draws nothing.
  if (dt < 0 || dt > 14) return;
  const RgbaF color = world.ReactionType == 2 ? RgbaF{0.73f, 1, 0.43f, 0.92f}
                      : world.ReactionType == 1 ? RgbaF{0.62f, 0.9f, 1, 0.88f}
                                                : RgbaF{1, 0.65f, 0.23f, 0.95f};
  // Seven sparks spread up to 5.1 cells to each side and climb 0.6 a tick, swaying as they go.
  for (int k = 0; k < 7; ++k) {
    const float u = 1.7f * static_cast<float>(k - 3);
    const float sx = static_cast<float>(world.ReactionX) + u + 2 * std::sin(0.7f * static_cast<float>(dt + k));
    const float sy = static_cast<float>(world.ReactionY) + 1 + 0.6f * static_cast<float>(dt) + 1.4f * static_cast<float>(k % 3);
    Canvas->Line({sx, sy}, {sx + 0.16f * u, sy + 1.5f}, 0.8f, color);
  }
}

void NativeBodies::GridRockets(const SandWorld& world) {
  const int W = world.Width();
  for (int32_t p : fireworkHits) {
    const float x = static_cast<float>(p % W), y = static_cast<float>(p / W);
    Canvas->Line({x, y}, {x, y + 5}, 3, {0.9f, 0.22f, 0.14f, 1});
    Canvas->Line({x, y + 5}, {x, y + 7}, 1, {1, 1, 1, 1});
  }
}

// ------------------------------------------------------------------------------- display canvas

void NativeBodies::RenderDetailedBodies(BodySet life) {
  const int scale = std::clamp(DisplayDetail, 1, 3);
  hasDetailedFrame = !life.bodies.empty();
  if (!hasDetailedFrame) return;
  PixelPainter& world = *worldCanvas;
  // The display canvas is kept between frames and rebuilt only when the world size or the scale
  // changes: a 400 x 300 world at scale 2 needs 800 x 600.
  if (!detailCanvas || detailCanvas->Width != scale * world.Width || detailCanvas->Height != scale * world.Height) {
    detailCanvas = std::make_unique<PixelPainter>(world.Width, world.Height, scale);
    detailCanvas->ReplayShadeScale = DetailReplayShade;
  }
  PixelPainter& detail = *detailCanvas;
  // ShadeOwnedSurfaces works on Canvas, so it has to point at the display canvas before the
  // shading call below.
  Canvas = &detail;
  // Starts from the world canvas's checkpoint when that is allowed and possible; otherwise clears
  // and replays the recorded contours.
  if (SeedDisplay && world.CanSeed(detail)) {
    world.SeedFromCheckpoint(detail);
  } else {
    detail.Clear();
    world.ReplayContours(detail);
  }
  ShadeOwnedSurfaces(scale);
  // Grows to twice the need so that a slowly rising owner count doesn't reallocate each frame. The
  // buffers never shrink.
  if (lightStyles.size() < static_cast<size_t>(detail.OwnerCount)) {
    lightStyles.resize(static_cast<size_t>(2 * detail.OwnerCount));
    lightRadii.resize(static_cast<size_t>(2 * detail.OwnerCount));
  }
  for (int s = 0; s < detail.OwnerCount; ++s) {
    const int id = detail.OwnerIds[s];
    const RenderSurface* surface = id > 0 ? SurfaceOf(id) : nullptr;
    // Entries are reset first because the buffers keep values from earlier frames, and owners
    // without a body must stay unlit.
    lightStyles[static_cast<size_t>(s)] = SurfaceStyle::None;
    lightRadii[static_cast<size_t>(s)] = 0;
    if (!surface) continue;
    const CreatureState& c = *surface->Creature;
    lightStyles[static_cast<size_t>(s)] = BodyLighting::StyleFor(c.species);
    // Light radius in display pixels, held within 3 to 22: height 40, growth 1 and scale 2 give
    // 0.4 * 5.5 * 2 = 4.4.
    lightRadii[static_cast<size_t>(s)] =
        std::clamp(SpeciesTable::At(c.species).Height() / 100 * c.growth * 5.5f * static_cast<float>(scale), 3.0f, 22.0f);
  }
  // Passes only the first OwnerCount entries, since the buffers are usually longer.
  BodyLighting::ApplyOwners(detail, std::span<const SurfaceStyle>(lightStyles.data(), static_cast<size_t>(detail.OwnerCount)),
                            std::span<const float>(lightRadii.data(), static_cast<size_t>(detail.OwnerCount)));
  detail.Apply();
  // Points Canvas back at the world canvas, so later drawing doesn't land on the display canvas,
  // which has already been uploaded.
  Canvas = worldCanvas.get();
  activeCreature = nullptr;
  bodyAngle = headAngle = 0;
  bodyShift = {0, 0};
}

}  // namespace Kestrum2D
