// The Tesla coil, meteor, tornado and geyser (species 159..162).
#include <algorithm>
#include <cmath>
#include <span>

#include "life/LifeWorld.h"
#include "life/props/PropCells.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

using namespace PropCells;

namespace {

constexpr int TeslaCoil = 159, Meteor = 160, Tornado = 161, Geyser = 162;

// Drops one non-fixed cell a few cells up and along; only into empty cells.
void Lift(SandWorld& w, const CreatureState& c, int dir) {
  const int W = w.Width(), H = w.Height();
  const int base = Trunc(c.x) - 16;
  // The samples shift with age, so successive calls reach different cells. Because 13 and 33 share
  // no factor, the 14 samples of one call fall in 14 different columns.
  const int spin = Trunc(17 * c.age);
  for (int k = 0; k < 14; ++k) {
    const int sx = base + (13 * k + spin) % 33;
    const int sy = std::clamp(Trunc(c.y) - 18 + (11 * k) % 37, 1, H - 2);
    // Only the row was clamped, so near the side edges the column can still lie outside the grid.
    if (!w.Inside(sx, sy)) continue;
    const int code = w.Get(sx, sy);
    if (code == 0 || SandWorld::Fixed(Code(SandWorld::Kind(code)))) continue;
    // Moves 2 to 4 columns along and 3 to 6 rows up; k = 5 gives 4 along and 4 up.
    const int tx = std::clamp(sx + dir * (k % 3 + 2), 1, W - 2);
    const int ty = std::clamp(sy + k % 4 + 3, 1, H - 2);
    if (w.Get(tx, ty) != Code(Element::Empty)) continue;
    // Read before the source cell is cleared, so the moved material keeps its remaining life.
    const int life = w.life[static_cast<std::size_t>(w.Id(sx, sy))];
    w.Set(tx, ty, code, life);
    w.Set(sx, sy, Element::Empty);
  }
}

void Strike(CreatureState& c, SandWorld& w, float ground, int col) {
  const int g = Trunc(ground);
  // Both cells must be in place before the contact between them is resolved. They overwrite
  // whatever was there, unlike the debris row above them.
  w.Set(col, g + 1, Element::TNT, 240);
  w.Set(col + 1, g + 1, Element::Fire, 80);
  w.ResolveContact(col, g + 1, col + 1, g + 1);
  for (int i = 0; i < 7; ++i)
    SetIfEmpty(w, col - 9 + 3 * i, g + 2, i % 2 == 0 ? Element::Ash : Element::Lava, 100);
  // Makes the impact happen once: from now on Fall only keeps the meteor on the ground.
  c.strikeHit = true;
  LifeWorld::Act(c, static_cast<int>(BodyAction::Launching), 1);
}

void Fall(CreatureState& c, SandWorld& w, float dt) {
  const int W = w.Width(), H = w.Height();
  const float ground = LifeWorld::Ground(w, c.x, c.y);
  if (c.strikeHit) {
    c.y = ground;
    return;
  }
  c.y = std::max(ground, c.y - 38 * dt);
  const int col = std::clamp(Trunc(c.x), 3, W - 4);
  // The trail starts 10 rows above the meteor and never below row 12. At y 50 it leaves smoke at
  // 60, fire at 64 and smoke at 68, each held below the top border.
  const int r0 = Trunc(c.y) < 2 ? 12 : std::min(Trunc(c.y), H - 3) + 10;
  SetIfEmpty(w, col - 2, std::min(r0, H - 2), Element::Smoke, 60);
  SetIfEmpty(w, col, std::min(r0 + 4, H - 2), Element::Fire, 60);
  SetIfEmpty(w, col + 2, std::min(r0 + 8, H - 2), Element::Smoke, 60);
  if (c.y <= ground + 0.5f) Strike(c, w, ground, col);
}

void Arc(CreatureState& c, SandWorld& w) {
  const int W = w.Width(), H = w.Height();
  const int col = std::clamp(Trunc(c.x), 3, W - 4);
  const int row = std::clamp(Trunc(c.y), 3, H - 4);
  const float ax = c.x, ay = c.y + 18;
  // This is 72 squared, so squared distances can be compared without a root. The strict test below
  // keeps the first cell scanned when two are equally near.
  float best = 5184;
  int tx = -1, ty = -1;
  for (int y = std::max(1, row - 8); y < std::min(H - 1, row + 70); ++y)
    for (int x = std::max(1, col - 72); x < std::min(W - 1, col + 72); ++x) {
      const int code = w.Get(x, y);
      if (code == 0 || !LifeWorld::ElectricMaterial(code)) continue;
      const float dx = static_cast<float>(x) - ax, dy = static_cast<float>(y) - ay;
      const float d2 = dx * dx + dy * dy;
      if (d2 >= best) continue;
      best = d2;
      tx = x;
      ty = y;
    }
  // Without a target the cooldown stays unset, so the search runs again on the next call.
  if (tx < 0) return;
  for (int j = 0; j <= 8; ++j) {
    // Nine points from 0 to 1 in eighths; j = 4 is halfway to the target. The sine bends the arc
    // sideways, and occupied cells are left as they are.
    const float f = 0.125f * static_cast<float>(j);
    const float px = c.x + f * (static_cast<float>(tx) - c.x) + 3 * std::sin(4.1f * static_cast<float>(j) + 8 * c.age);
    const float py = c.y + 24 + f * (static_cast<float>(ty) - (c.y + 24));
    SetIfEmpty(w, Nearest(px), Nearest(py), Element::Spark, 18);
  }
  LifeWorld::SetCellLife(w, tx, ty, 24);
  w.Circuits.Charge(tx, ty, 2.1f);
  LifeWorld::Act(c, static_cast<int>(BodyAction::Roaring), 0.55f);
  c.cooldown = 1.7f;
}

void Erupt(CreatureState& c, SandWorld& w) {
  const int col = std::clamp(Trunc(c.x), 3, w.Width() - 4);
  const int foot = Trunc(c.y);
  for (int o = 5; o <= 50; o += 5) {
    // Integer division widens the jet with height: offsets 5 to 15 use the middle column, 20 to 35
    // one column either side, 40 to 50 two. Water turns to steam from offset 40.
    const int t = o / 18;
    const Element e = o < 36 ? Element::Water : Element::Steam;
    if (t == 0) {
      SetIfEmpty(w, col, foot + o, e, 150);
    } else {
      SetIfEmpty(w, col - t, foot + o, e, 150);
      SetIfEmpty(w, col + t, foot + o, e, 150);
    }
  }
  LifeWorld::Act(c, static_cast<int>(BodyAction::Spraying), 1);
  c.cooldown = 3.6f;
}

void Whirl(CreatureState& c, std::span<CreatureState> bodies, SandWorld& w, float dt) {
  const float W = static_cast<float>(w.Width()), H = static_cast<float>(w.Height());
  const int dir = Side(std::sin(0.45f * c.age));
  c.direction = static_cast<float>(dir);
  // The clamps need a lower bound no greater than the upper one, so the grid must be at least 48
  // wide and 60 high.
  c.x = std::clamp(c.x + c.direction * LifeWorld::SpeciesOf(c).Speed() * dt, 24.0f, W - 24);
  c.y = std::clamp(c.homeY + 5 * std::sin(1.6f * c.age), 25.0f, H - 35);
  Lift(w, c, dir);

  const Engine::Vec2 eye = LifeWorld::Centre(c);
  const float reach = 38 * LifeWorld::BodyScale;
  for (CreatureState& b : bodies) {
    if (&b == &c || b.health <= 0 || !b.Is(BodyReaction::Alive)) continue;
    if (Engine::Vec2::Distance(LifeWorld::Centre(b), eye) >= reach) continue;
    // Raises a slow or falling body to a speed of 8 without slowing one that already rises faster.
    b.vy = std::max(b.vy, 8.0f);
    b.stress += dt;
    b.x = std::clamp(b.x + c.direction * 22 * dt, 3.0f, W - 3);
    b.y += 8 * dt;
    LifeWorld::Act(b, static_cast<int>(BodyAction::Fleeing), 0.35f);
  }
  // The cooldown paces only the pose; lifting cells and dragging bodies go on in every call.
  if (c.cooldown <= 0) {
    LifeWorld::Act(c, static_cast<int>(BodyAction::Working), 0.5f);
    c.cooldown = 0.65f;
  }
}

}  // namespace

void LifeWorld::HorizonPropBehaviour(CreatureState& c, SandWorld& w, float dt) {
  switch (c.species) {
    // The tornado and the meteor set their own height, so they return before the snap to the
    // ground that the coil and geyser need.
    case Tornado: Whirl(c, creatures_, w, dt); return;
    case Meteor: Fall(c, w, dt); return;
    default: break;
  }
  c.y = Ground(w, c.x, c.y);
  if (c.species == TeslaCoil && c.cooldown <= 0) Arc(c, w);
  if (c.species == Geyser && c.cooldown <= 0 && c.age > 1) Erupt(c, w);
}

}  // namespace Kestrum2D
