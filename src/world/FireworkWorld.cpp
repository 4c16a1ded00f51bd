/*
 * Flies rockets and sparks as free particles with float positions over the cell grid, where y
 * grows upward. Launch turns a grid cell into a rocket; each Step moves the particles, lets Walk
 * test the path and act on the first obstacle, and puts a ring of sparks where a rocket ends
 * undoused. Speeds, fuses and colours come from x and the spark's index, with no random numbers
 * drawn.
 */
#include "world/FireworkWorld.h"
#include "world/CountUp.h"

#include <cmath>
#include <numbers>

#include "world/Element.h"
#include "world/SandWorld.h"
#include "world/WorldErrors.h"

namespace Kestrum2D {

namespace {

constexpr float RocketThrust = 0.225f;
constexpr float SparkGravity = 0.45f;

// Nearest integer, a half going to the even one (the default rounding mode).
int Nearest(float v) { return static_cast<int>(std::nearbyint(v)); }

bool ValidParticle(const PyroParticle& p, int w, int h) {
  // A NaN time needs its own test, because every ordered comparison with NaN is false and the
  // range check would let it through.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::isnan(p.time)) return false;
  if (p.x < -5.0f || p.x > static_cast<float>(w) + 5.0f || p.y < -5.0f || p.y > static_cast<float>(h) + 5.0f) return false;
  if (p.time < PyroParticle::Doused || p.time > 10.0f) return false;
  // Velocities must be finite too: the step turns them into a count of path samples.
  if (!std::isfinite(p.vx) || !std::isfinite(p.vy) || std::fabs(p.vx) > 200.0f || std::fabs(p.vy) > 200.0f) return false;
  return p.color >= 0 && p.color < PyroParticle::Colors;
}

}  // namespace

FireworkWorld::FireworkWorld() : FireworkWorld(SandWorld::W, SandWorld::H) {}

FireworkWorld::FireworkWorld(std::int32_t width, std::int32_t height) : w_(width), h_(height) {}

void FireworkWorld::Launch(SandWorld& world, int x, int y) {
  if (Particles.size() > LaunchLimit) return;
  CountUp(Launched);
  PyroParticle p;
  p.x = static_cast<float>(x);
  p.y = static_cast<float>(y);
  // For x = 10, 10 % 3 = 1 gives vx 0, 10 % 7 = 3 gives a fuse of 1.97 s, and 10 / 7 = 1 gives
  // colour 1.
  p.vx = static_cast<float>((x % 3) * 2 - 2);
  p.vy = 48.0f;
  p.time = static_cast<float>(x % 7) * 0.09f + 1.7f;
  // Floor modulo keeps the palette index in 0..4 for launches left of the grid too.
  p.color = ((x / 7) % PyroParticle::Colors + PyroParticle::Colors) % PyroParticle::Colors;
  p.rocket = true;
  Particles.push_back(p);
  world.Set(x, y, Code(Element::Empty), 0);
}

bool FireworkWorld::Walk(SandWorld& world, PyroParticle& p, float nx, float ny) const {
  const float dx = nx - p.x;
  const float dy = ny - p.y;
  // Samples lie at most one cell length apart, so a fast particle does not leap over whole cells
  // unseen. A rocket rising 48 * 0.025 = 1.2 cells in a tick gets two samples; the starting point
  // is not tested.
  const int n = std::max(1, static_cast<int>(std::ceil(std::sqrt(dx * dx + dy * dy))));
  for (int k = 1; k <= n; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(n);
    const int cx = Nearest(p.x + t * dx);
    const int cy = Nearest(p.y + t * dy);
    if (!world.Inside(cx, cy)) return false;
    const auto i = static_cast<std::size_t>(world.Id(cx, cy));
    const int code = world.cells[i];
    if (world.bodyMask[i]) {
      if (code == Code(Element::Empty)) world.Set(cx, cy, Code(Element::Fire), 25);
      return false;
    }
    // Sparks and embers fly like the flame: a rocket climbs through the sparks that lit it.
    if (code == Code(Element::Empty) || code == Code(Element::Fire) || code == Code(Element::Steam) ||
        code == Code(Element::Smoke) || code == Code(Element::Spark) || code == Code(Element::Ember))
      continue;
    if (code == Code(Element::Water)) {
      // The return value only says that the flight ended, so time carries the reason back to Step.
      p.time = PyroParticle::Doused;
      return false;
    }
    if (world.temperature[i] < 450) world.temperature[i] = 450;
    if (SandWorld::TakesCharge(code)) world.life[i] = 24;
    world.Touch(static_cast<int>(i));
    return false;
  }
  return true;
}

void FireworkWorld::Step(SandWorld& world) {
  // Particles are walked from the last to the first; the survivors keep their order and the
  // sparks of this tick's bursts follow them, in the order they were made.
  sparks_.clear();
  // live counts old particles not yet ended plus new sparks and bounds the total; kept counts old
  // survivors only and sizes the array after the loop.
  std::size_t live = Particles.size();
  std::size_t kept = Particles.size();
  alive_.assign(Particles.size(), 1);
  for (std::size_t k = Particles.size(); k-- > 0;) {
    PyroParticle& p = Particles[k];
    const float oldX = p.x;
    const float oldY = p.y;
    const float oldVy = p.vy;
    p.vy += p.rocket ? RocketThrust : -SparkGravity;
    p.time -= TickSeconds;
    const float nx = oldX + p.vx * TickSeconds;
    const float ny = oldY + oldVy * TickSeconds;
    const bool open = Walk(world, p, nx, ny);
    if (p.rocket && world.Tick % 3 == 0) {
      const int sx = static_cast<int>(oldX);
      const int sy = static_cast<int>(oldY) - 3;
      if (world.Get(sx, sy) == Code(Element::Empty)) world.Set(sx, sy, Code(Element::Smoke), 40);
    }
    p.x = nx;
    p.y = ny;
    if (open && p.time > 0.0f) continue;
    alive_[k] = 0;
    --live;
    --kept;
    // A fuse that just ran out is only a little below zero, say -0.015, and passes this test; a
    // rocket stopped by an obstacle with fuse left bursts too.
    if (!p.rocket || !(p.time > -90.0f)) continue;
    CountUp(Burst);
    // With 750 live, the ending rocket leaves 749, so 19 of the 48 sparks fit under 768.
    for (int j = 0; j < SparksPerBurst && live < MaxParticles; ++j) {
      const float a = static_cast<float>(j) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(SparksPerBurst);
      const float s = static_cast<float>((j % 3) * 7 + 17);
      PyroParticle spark;
      spark.x = p.x;
      spark.y = p.y;
      spark.vx = s * std::cos(a);
      spark.vy = s * std::sin(a);
      spark.time = static_cast<float>(j % 5) * 0.16f + 1.1f;
      spark.color = p.color;
      spark.rocket = false;
      // Kept apart until the loop is over, because growing Particles here could leave the
      // reference p dangling.
      sparks_.push_back(spark);
      ++live;
    }
  }
  std::size_t out = 0;
  for (std::size_t k = 0; k < Particles.size(); ++k)
    if (alive_[k]) Particles[out++] = Particles[k];
  Particles.resize(kept);
  Particles.insert(Particles.end(), sparks_.begin(), sparks_.end());
}

void FireworkWorld::Restore(const std::vector<PyroParticle>* array) {
  // Filled aside and moved in at the end, so a throw midway leaves Particles unchanged; a null
  // array empties them.
  std::vector<PyroParticle> particles;
  if (array != nullptr) {
    if (array->size() > MaxParticles) throw InvalidDataError("Too many firework particles");
    for (const PyroParticle& p : *array) {
      if (!ValidParticle(p, w_, h_)) throw InvalidDataError("Invalid firework particle");
      particles.push_back(p);
    }
  }
  Particles = std::move(particles);
}

void FireworkWorld::Clear() {
  Particles.clear();
  Launched = 0;
  Burst = 0;
}

}  // namespace Kestrum2D
