// The volcano vent, storm cloud, depth charge, oil rig and firework launcher (species 150..154).
#include <algorithm>
#include <array>
#include <cmath>

#include "life/LifeWorld.h"
#include "life/props/PropCells.h"
#include "world/InteractionCatalog.h"
#include "world/MaterialCodes.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

using namespace PropCells;

namespace {

constexpr int Volcano = 150, StormCloud = 151, DepthCharge = 152, OilRig = 153, Launcher = 154;

// The column comes clamped to 2 or more, so cx - 3 can be -1; SetIfEmpty skips such cells. The
// cooldown starts even if no cell was free.
void Erupt(CreatureState& c, SandWorld& w, int cx) {
  const int row = Trunc(c.y) + 28;
  SetIfEmpty(w, cx - 3, row, Element::Smoke, 180);
  SetIfEmpty(w, cx, row, Element::Lava, 180);
  SetIfEmpty(w, cx + 3, row, Element::Smoke, 180);
  SetIfEmpty(w, cx, Trunc(c.y) + 31, Element::Ash);
  LifeWorld::Act(c, static_cast<int>(BodyAction::Launching), 0.9f);
  c.cooldown = 4.2f;
}

void Storm(CreatureState& c, SandWorld& w, float dt) {
  const int W = w.Width(), H = w.Height();
  c.direction = static_cast<float>(Side(std::sin(0.55f * c.age)));
  c.x = std::clamp(c.x + c.direction * LifeWorld::SpeciesOf(c).Speed() * dt, 28.0f, static_cast<float>(W - 28));
  // Bobs around homeY rather than the current y, so the height cannot drift. The clamps need a
  // grid at least 56 wide and 64 high.
  c.y = std::clamp(c.homeY + 5 * std::sin(1.2f * c.age), 42.0f, static_cast<float>(H - 22));
  // Drifting goes on during the cooldown; only the search and the bolt wait.
  if (c.cooldown > 0) return;

  const int tx0 = Trunc(c.x), ty0 = Trunc(c.y);
  int tx = 0, ty = 0;
  // This is 70 squared. The scan covers a box below the cloud, and this limit cuts off its far
  // corners: 50 columns and 60 rows away gives 6100 and is rejected.
  float best = 4900;
  bool found = false;
  for (int row = std::max(1, ty0 - 70); row < ty0; ++row)
    for (int col = std::max(1, tx0 - 55); col < std::min(W - 1, tx0 + 55); ++col) {
      const int code = w.Get(col, row);
      if (code == 0 || !LifeWorld::ElectricMaterial(code)) continue;
      const float dx = static_cast<float>(col) - c.x, dy = static_cast<float>(row) - c.y;
      const float d2 = dx * dx + dy * dy;
      if (d2 >= best) continue;
      best = d2;
      tx = col;
      ty = row;
      found = true;
    }
  if (!found) return;

  for (int j = 0; j <= 5; ++j) {
    const float t = static_cast<float>(j) / 5;
    // The wobble depends on j alone, so the bolt's bends are alike each time; it is zero at j = 0,
    // where the bolt leaves the cloud.
    const float px = c.x + t * (static_cast<float>(tx) - c.x) + 3 * std::sin(2.4f * static_cast<float>(j));
    const float py = c.y + t * (static_cast<float>(ty) - c.y);
    SetIfEmpty(w, Nearest(px), Nearest(py), Element::Spark, 14);
  }
  LifeWorld::Act(c, static_cast<int>(BodyAction::Roaring), 0.5f);
  c.cooldown = 2.3f;
}

void Sink(CreatureState& c, SandWorld& w, float dt) {
  const int cx = std::clamp(Trunc(c.x), 2, w.Width() - 3);
  const int cy = std::clamp(Trunc(c.y), 2, w.Height() - 3);
  if (Holds(w, cx, cy, Element::Water)) {
    const float next = std::max(2.0f, c.y - 8 * dt);
    // Sinks only while both the current and the next cell are water, so the charge comes to rest
    // on whatever lies below.
    if (Holds(w, cx, Trunc(next), Element::Water)) c.y = next;
  }
  // The fuse is the charge's age, whether or not it has reached the bottom. Health is set to 0 on
  // firing, so later calls stop here.
  if (c.age <= 1.5f || c.health <= 0) return;
  w.Set(cx, cy, Element::TNT, 220);
  // The spark replaces only water or an empty cell; another neighbour stays and takes part in the
  // contact instead.
  if (Holds(w, cx + 1, cy, Element::Water) || Holds(w, cx + 1, cy, Element::Empty)) w.Set(cx + 1, cy, Element::Spark, 20);
  w.ResolveContact(cx, cy, cx + 1, cy);
  c.waterHeld = 1;
  c.health = 0;
  LifeWorld::Act(c, static_cast<int>(BodyAction::Launching), 0.7f);
}

void Rupture(CreatureState& c, SandWorld& w, int cx, int cy) {
  // Eleven oil cells, four columns apart, from cx - 20 to cx + 20.
  for (int k = 0; k <= 10; ++k) SetIfEmpty(w, cx - 20 + 4 * k, cy + 8, Element::Oil);
  w.Set(cx, cy + 10, Element::TNT, 200);
  w.Set(cx + 1, cy + 10, Element::Fire, 80);
  // Used here as a flag: the caller ruptures the rig only while this is 0, so it happens once.
  c.waterHeld = 1;
  LifeWorld::Act(c, static_cast<int>(BodyAction::Launching), 1);
}

void Volley(CreatureState& c, SandWorld& w, int cx, int cy) {
  for (int col : {cx - 5, cx, cx + 5})
    if (SetIfEmpty(w, col, cy + 24, Element::Firework, 220)) w.Fireworks.Launch(w, col, cy + 24);
  c.cooldown = 0.85f;
  // Counts volleys. The caller accepts counts 0 to 4, so a launcher fires five, and a volley with
  // all tubes blocked counts too.
  c.waterHeld += 1;
  LifeWorld::Act(c, static_cast<int>(BodyAction::Launching), 0.65f);
}

}  // namespace

bool LifeWorld::ElectricMaterial(int code) {
  // The clouds and coils ask for every cell they scan: one lookup per code, built once.
  static const std::array<bool, MaterialCodes::Count> electric = [] {
    std::array<bool, MaterialCodes::Count> t{};
    for (int k = 0; k < MaterialCodes::Count; ++k)
      t[static_cast<std::size_t>(k)] =
          Has(InteractionCatalog::Get(InteractionCatalog::ToItemId(k)).Traits, MatterTrait::Electric);
    return t;
  }();
  // The range test comes before the index, so a code outside the table is simply not electric.
  return code >= 0 && code < MaterialCodes::Count && electric[static_cast<std::size_t>(code)];
}

void LifeWorld::ReactivePropBehaviour(CreatureState& c, SandWorld& w, float dt) {
  // The cloud and the depth charge control their own height and must return before the ground snap
  // below.
  if (c.species == StormCloud) {
    Storm(c, w, dt);
    return;
  }
  if (c.species == DepthCharge) {
    Sink(c, w, dt);
    return;
  }
  c.y = Ground(w, c.x, c.y);
  const int cx = std::clamp(Trunc(c.x), 2, w.Width() - 3);
  const int cy = std::clamp(Trunc(c.y), 2, w.Height() - 3);
  const bool burning = c.burnTime > 0;
  switch (c.species) {
    case Volcano:
      if (c.cooldown <= 0 && c.age > 1.2f) Erupt(c, w, cx);
      break;
    case OilRig:
      if (burning && c.waterHeld == 0) Rupture(c, w, cx, cy);
      break;
    case Launcher:
      if (burning && c.cooldown <= 0 && c.waterHeld <= 4) Volley(c, w, cx, cy);
      break;
    default: break;
  }
}

}  // namespace Kestrum2D
