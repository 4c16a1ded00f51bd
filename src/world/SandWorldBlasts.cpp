#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "world/SandWorld.h"
#include "world/CountUp.h"

// Explosions and the debris they throw.
namespace Kestrum2D {

namespace {

constexpr float CutOff = 0.12f;  // below this much of a blast nothing happens

bool Explosive(int kind) {
  switch (static_cast<Element>(kind)) {
    case Element::Gunpowder:
    case Element::Explosive:
    case Element::Firework:
    case Element::Flour:
    case Element::RocketFuel:
    case Element::TNT:
    case Element::DetonatorCord:
    case Element::ANFO:
    case Element::Dynamite:
    case Element::PotassiumMetal:
      return true;
    default:
      return false;
  }
}

// Nearest integer, a half going to the even one: adding and taking away 1.5 * 2^23 leaves the
// float rounded by the default rounding mode (exact for |v| < 2^22, far beyond any grid).
// The build never enables fast-math, so the two operations are kept as written.
int RoundHalfEven(float v) {
  constexpr float big = 12582912.0f;
  return static_cast<int>((v + big) - big);
}

bool Watery(int kind) {
  return kind == Code(Element::Water) || kind == Code(Element::SaltWater) || kind == Code(Element::FireRetardantGel);
}

// Kinds that let less than all of a blast through.
bool Attenuates(int kind) {
  return SandWorld::BlastCellTransmission(kind, 0, true) != 1.0f || SandWorld::BlastHardBarrier(kind);
}

// The cells every ray of a blast of one radius crosses, as offsets from the centre, worked out
// once per radius and shared by all blasts of that radius. `start` has one entry per cell of
// the (2r + 1)^2 box in row order, plus one; cell b's samples are samples[start[b]..start[b+1]).
struct RaySample {
  std::int16_t h;
  std::int16_t l;
  std::int32_t d2;
};
struct RayTable {
  std::vector<std::int32_t> start;
  std::vector<RaySample> samples;
};

constexpr int MaxTabledRadius = 24;  // materials explode with radius 19 at most

const RayTable* Rays(int r) {
  if (r < 1 || r > MaxTabledRadius) return nullptr;
  thread_local std::unique_ptr<RayTable> tables[MaxTabledRadius + 1];
  std::unique_ptr<RayTable>& table = tables[r];
  if (table) return table.get();
  table = std::make_unique<RayTable>();
  const int side = 2 * r + 1;
  table->start.reserve(static_cast<std::size_t>(side * side + 1));
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      table->start.push_back(static_cast<std::int32_t>(table->samples.size()));
      const int n = 2 * std::max(std::abs(dx), std::abs(dy));
      if (dx * dx + dy * dy > r * r || n < 2) continue;
      int lastH = 0, lastL = 0;
      bool any = false;
      for (int k = 1; k < n; ++k) {
        const int h = RoundHalfEven(static_cast<float>(k) * static_cast<float>(dx) / static_cast<float>(n));
        const int l = RoundHalfEven(static_cast<float>(k) * static_cast<float>(dy) / static_cast<float>(n));
        if ((h == 0 && l == 0) || (h == dx && l == dy)) continue;
        if (any && h == lastH && l == lastL) continue;
        any = true;
        lastH = h;
        lastL = l;
        table->samples.push_back({static_cast<std::int16_t>(h), static_cast<std::int16_t>(l), h * h + l * l});
      }
    }
  }
  table->start.push_back(static_cast<std::int32_t>(table->samples.size()));
  return table.get();
}

}  // namespace

bool SandWorld::BlastHardBarrier(int code) {
  switch (static_cast<Element>(static_cast<std::uint16_t>(code))) {
    case Element::Stone:
    case Element::Copper:
    case Element::Brick:
    case Element::Concrete:
    case Element::Obsidian:
    case Element::Ceramic:
      return true;
    default:
      return false;
  }
}

float SandWorld::BlastCellTransmission(int kind, int distanceSquared, bool powerful) {
  switch (static_cast<Element>(static_cast<std::uint16_t>(kind))) {
    case Element::Wood:
    case Element::Ice:
    case Element::Glass:
    case Element::Rubber:
    case Element::Epoxy:
    case Element::KevlarFibre:
      return 0.78f;
    case Element::Water:
    case Element::SaltWater:
    case Element::FireRetardantGel:
      return 0.93f;
    default:
      if (BlastHardBarrier(kind)) return powerful && distanceSquared < 64 ? 0.83f : 0.0f;
      return 1.0f;
  }
}

float SandWorld::BlastRayTransmission(int cx, int cy, int x, int y, int xmin, int ymin, int width,
                                      bool powerful) const {
  const int dx = x - cx;
  const int dy = y - cy;
  const int n = 2 * std::max(std::abs(dx), std::abs(dy));
  if (n < 2) return 1.0f;
  const auto boxSize = static_cast<std::int64_t>(blastOriginal.size());
  float result = 1.0f;
  std::int64_t last = -1;
  for (int k = 1; k < n; ++k) {
    const int h = RoundHalfEven(static_cast<float>(k) * static_cast<float>(dx) / static_cast<float>(n));
    const int l = RoundHalfEven(static_cast<float>(k) * static_cast<float>(dy) / static_cast<float>(n));
    if ((h == 0 && l == 0) || (h == dx && l == dy)) continue;
    const int column = cx + h - xmin;
    const std::int64_t index = column + static_cast<std::int64_t>(width) * (cy + l - ymin);
    if (index == last) continue;
    last = index;
    // A centre outside the grid puts part of the ray outside the box: nothing there to stop it.
    if (column < 0 || column >= width || index < 0 || index >= boxSize) continue;
    result *= BlastCellTransmission(blastOriginal[static_cast<std::size_t>(index)], h * h + l * l, powerful);
    if (result < CutOff) return 0.0f;
  }
  return result;
}

void SandWorld::Blast(int x, int y, int radius, bool powerful) { Explode(x, y, radius, powerful); }

void SandWorld::Explode(int cx, int cy, int r, bool powerful) {
  // Only blasts centred in the grid wait (none other is part of a chain).
  if (!BlastChainHeld() || !Inside(cx, cy) || r < 0 || r > MaxPendingRadius) {
    ExplodeNow(cx, cy, r, powerful);
    return;
  }
  // The blast waits; the explosive stays as it is, and what would set it off again meanwhile
  // finds a blast already waiting there.
  if (blastWaiting_.empty()) blastWaiting_.assign(static_cast<std::size_t>(n_), 0);
  std::uint8_t& waiting = blastWaiting_[static_cast<std::size_t>(Id(cx, cy))];
  if (waiting) return;
  waiting = 1;
  PendingBlasts.push_back({cx, cy, r, powerful});
}

void SandWorld::RunPendingBlasts() {
  std::size_t done = 0;
  while (done < PendingBlasts.size() && !BlastChainHeld()) {
    const PendingBlast b = PendingBlasts[done++];
    blastWaiting_[static_cast<std::size_t>(Id(b.x, b.y))] = 0;
    ExplodeNow(b.x, b.y, b.radius, b.powerful);
  }
  PendingBlasts.erase(PendingBlasts.begin(), PendingBlasts.begin() + static_cast<std::ptrdiff_t>(done));
}

void SandWorld::ExplodeNow(int cx, int cy, int r, bool powerful) {
  CountUp(Explosions);
  const Kestrum2D::Blast record{static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(r), Tick};
  if (Blasts.size() < MaxBlasts) Blasts.push_back(record);
  if (VisualBlasts.size() < MaxVisualBlasts) VisualBlasts.push_back(record);

  // The box of the blast, clipped to the grid; empty for a negative radius.
  const std::int64_t r64 = r;
  const int xmin = static_cast<int>(std::max<std::int64_t>(0, cx - r64));
  const int xmax = static_cast<int>(std::min<std::int64_t>(w_ - 1, cx + r64));
  const int ymin = static_cast<int>(std::max<std::int64_t>(0, cy - r64));
  const int ymax = static_cast<int>(std::min<std::int64_t>(h_ - 1, cy + r64));
  const int width = xmax - xmin + 1;
  const int height = ymax - ymin + 1;
  const bool box = width > 0 && height > 0;
  // Blast work of this tick, for the chain limit of the heat rules.
  if (box) blastWork_ += static_cast<std::int64_t>(width) * height;

  // A box with nothing in it that weakens a blast lets all of it reach every cell of the disc:
  // no rays to walk and nothing to copy, since the pass below changes only the cell it is at.
  bool open = true;
  for (int y = ymin; y <= ymax && open && box; ++y) {
    const std::uint16_t* row = cells.data() + Id(xmin, y);
    for (int x = 0; x < width; ++x)
      if (Attenuates(static_cast<int>(Kind(row[x])))) {
        open = false;
        break;
      }
  }
  const std::int64_t r2 = r64 * r64;
  if (box && !open) {
    const std::size_t entries = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (blastOriginal.size() < entries) {
      blastOriginal.resize(entries);
      blastTransmission.resize(entries);
    }
    std::size_t b = 0;
    for (int y = ymin; y <= ymax; ++y)
      for (int x = xmin; x <= xmax; ++x) blastOriginal[b++] = static_cast<std::uint16_t>(Kind(cells[Id(x, y)]));
    const RayTable* rays = Rays(r);
    b = 0;
    for (int y = ymin; y <= ymax; ++y) {
      for (int x = xmin; x <= xmax; ++x) {
        const std::int64_t ddx = static_cast<std::int64_t>(x) - cx;
        const std::int64_t ddy = static_cast<std::int64_t>(y) - cy;
        float t = 0.0f;
        if (ddx * ddx + ddy * ddy > r2) {
          t = 0.0f;
        } else if (rays) {
          // The same walk as BlastRayTransmission, over the shared sample table.
          blastWork_ += 8;
          const std::size_t cell = static_cast<std::size_t>((ddx + r) + (2 * r64 + 1) * (ddy + r));
          t = 1.0f;
          for (std::int32_t q = rays->start[cell]; q < rays->start[cell + 1]; ++q) {
            const RaySample& sample = rays->samples[static_cast<std::size_t>(q)];
            const int column = cx + sample.h - xmin;
            const int line = cy + sample.l - ymin;
            if (column < 0 || column >= width || line < 0 || line >= height) continue;
            t *= BlastCellTransmission(blastOriginal[static_cast<std::size_t>(column + width * line)], sample.d2, powerful);
            if (t < CutOff) {
              t = 0.0f;
              break;
            }
          }
        } else {
          t = BlastRayTransmission(cx, cy, x, y, xmin, ymin, width, powerful);
        }
        blastTransmission[b++] = t;
      }
    }
  }

  // Debris: a ring of pieces with an upward bias growing with the radius.
  const std::int64_t count = std::min<std::int64_t>(r64 + 16, 48);
  for (std::int64_t i = 0; i < count && Debris.size() < MaxDebris; ++i) {
    const std::uint32_t q1 = Random();
    const std::uint32_t q2 = Random();
    const float a = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(count) +
                    (static_cast<float>(q1 % 256) / 255.0f - 0.5f) * 0.18f;
    const float s = static_cast<float>(r) * 1.7f + 25.0f + static_cast<float>(q2 % 120) / 10.0f;
    BlastDebris piece;
    piece.x = static_cast<float>(cx);
    piece.y = static_cast<float>(cy);
    piece.vx = s * std::cos(a);
    piece.vy = static_cast<float>(r) * 0.65f + s * std::sin(a);
    piece.life = 0.9f;
    piece.maxLife = 0.9f;
    piece.kind = i % 5 == 0 ? 2 : (i % 3 == 0 ? BlastDebris::Ember : 0);
    Debris.push_back(piece);
  }

  MarkReaction(3, cx, cy);

  if (box) {
    std::size_t b = 0;
    for (int y = ymin; y <= ymax; ++y) {
      for (int x = xmin; x <= xmax; ++x, ++b) {
        const std::int64_t ddx = static_cast<std::int64_t>(x) - cx;
        const std::int64_t ddy = static_cast<std::int64_t>(y) - cy;
        const std::int64_t d2 = ddx * ddx + ddy * ddy;
        const int i = Id(x, y);
        float t = 1.0f;
        int k = 0;
        if (open) {
          if (d2 > r2) continue;
          k = static_cast<int>(Kind(cells[i]));
        } else {
          t = blastTransmission[b];
          if (t < CutOff) continue;
          k = blastOriginal[b];
        }
        if (Explosive(k)) {
          const int heat = static_cast<int>(t * 630.0f + 20.0f);
          if (temperature[i] < heat) temperature[i] = static_cast<std::int16_t>(heat);
          Wake(x, y);
        } else if (k == Code(Element::Glass)) {
          Set(x, y, Element::GlassShards, 0);
        } else if (Watery(k)) {
          Set(x, y, Element::Steam, 120);
        } else if (BlastHardBarrier(k)) {
          if (powerful && d2 < 64) Set(x, y, Element::Sand, 0);
        } else {
          bool fire = d2 <= 35 && t > 0.3f;
          if (!fire) fire = t * 333.0f > static_cast<float>(Random() % 1000);
          if (fire) {
            Set(x, y, Element::Fire, static_cast<int>(Random() % 80 + 30));
          } else if (k != Code(Element::Empty)) {
            Set(x, y, Element::Smoke, 100);
          }
        }
      }
    }
  }
  Set(cx, cy, Element::Fire, 100);
}

bool SandWorld::DebrisRouteClear(float x, float y, float nx, float ny) const {
  const float span = 2.0f * std::max(std::fabs(nx - x), std::fabs(ny - y));
  // A span that is not a finite number has no route.
  if (!(span <= static_cast<float>(4 * (w_ + h_)))) return false;
  const int n = std::max(1, static_cast<int>(std::ceil(span)));
  for (int k = 1; k <= n; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(n);
    const float sx = std::floor(x + (nx - x) * t);
    const float sy = std::floor(y + (ny - y) * t);
    if (!(sx >= 0.0f && sy >= 0.0f && sx < static_cast<float>(w_) && sy < static_cast<float>(h_))) return false;
    if (Fixed(Code(Kind(cells[Id(static_cast<int>(sx), static_cast<int>(sy))])))) return false;
  }
  return true;
}

void SandWorld::StepDebris() {
  std::size_t kept = 0;
  debrisAlive_.assign(Debris.size(), 1);
  for (std::size_t k = Debris.size(); k-- > 0;) {
    BlastDebris& d = Debris[k];
    d.life -= 0.025f;
    if (d.life <= 0.0f || !(d.x >= 0.0f && d.x < static_cast<float>(w_) && d.y >= 0.0f && d.y < static_cast<float>(h_))) {
      if (d.kind == BlastDebris::Ember && d.x > -1.0f && d.y > -1.0f && d.x < static_cast<float>(w_) &&
          d.y < static_cast<float>(h_)) {
        const int ax = static_cast<int>(d.x);
        const int ay = static_cast<int>(d.y);
        if (Inside(ax, ay) && cells[Id(ax, ay)] == Code(Element::Empty)) Set(ax, ay, Element::Ash, 0);
      }
      debrisAlive_[k] = 0;
      continue;
    }
    ++kept;
    d.vx *= 0.985f;
    d.vy -= 0.72f;
    const float nx = d.x + d.vx * 0.025f;
    const float ny = d.y + d.vy * 0.025f;
    if (DebrisRouteClear(d.x, d.y, nx, ny)) {
      d.x = nx;
      d.y = ny;
    } else {
      d.vx = -0.28f * d.vx;
      d.vy = 0.2f * std::fabs(d.vy);
      if (std::fabs(d.vx) + d.vy < 3.0f) d.life = 0.0f;
    }
  }
  std::size_t out = 0;
  for (std::size_t k = 0; k < Debris.size(); ++k)
    if (debrisAlive_[k]) Debris[out++] = Debris[k];
  Debris.resize(kept);
}

void SandWorld::AgeVisualBlasts() {
  for (std::size_t k = VisualBlasts.size(); k-- > 0;)
    if (Tick - VisualBlasts[k].born > 20 || VisualBlasts[k].born > Tick) VisualBlasts.erase(VisualBlasts.begin() + static_cast<std::ptrdiff_t>(k));
}

}  // namespace Kestrum2D
