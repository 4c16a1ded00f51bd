/*
 * Applies one tick of contact between a body and the grid cells about it, and keeps a per-tick
 * record of which bodies touched water. ContactBody scans the cells, maps each to one of 480
 * surface patches, and collects flags and patch marks. Those then drive damage, wetness, heat
 * spread, burning, emission, carried water and finally breathing, in that order, because later
 * steps read the heat and wetness left by earlier ones. With valid body geometry the scan follows
 * the body's own pixels through the touch mask; otherwise it takes the whole contact box. The
 * scratch arrays belong to the layer and are reused, so they describe the latest body scanned.
 */
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "life/LifeWorld.h"
#include "world/InteractionCatalog.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

MatterTrait LifeTraits(int species) {
  const std::int32_t item = InteractionCatalog::LifeItem(species);
  return item < 0 ? MatterTrait::None : InteractionCatalog::Get(item).Traits;
}

template <typename T>
void GrowTo(std::vector<T>& v, std::size_t n) {
  // Grows to a power of two and never shrinks, so a buffer may be longer than asked for and hold
  // old data; the user must reset the part it reads.
  if (v.size() < n) v.resize(std::bit_ceil(n));
}

}  // namespace

float LifeWorld::BodyAcidResistance(const CreatureState& body) {
  // Tested before the category, so a resistant object gets 0.18 and not 0.6. The result multiplies
  // acid damage: lower means less harm.
  if (Has(LifeTraits(body.species), MatterTrait::Resistant)) return 0.18f;
  return Is(body.species, SpeciesCategory::Objects) ? 0.6f : 1.0f;
}

bool LifeWorld::CanIgniteBody(const CreatureState& body) {
  return !Is(body.species, SpeciesCategory::Objects) || Has(LifeTraits(body.species), MatterTrait::Flammable);
}

bool LifeWorld::PropCounter(int species) {
  switch (species) {
    case 99: case 119: case 152: case 153: case 154: case 165: case 170: return true;
    default: return false;
  }
}

void LifeWorld::BuildTouchMask(const SandWorld& world, int owner, int xs, int xe, int ys, int ye) {
  // Leaves room for pixels one cell outside the rectangle and their sideways spread. With xs = 10
  // and xe = 12 a row has 6 entries; pixels in columns 9 to 12 land on entries 1 to 4 and spread
  // over 0 to 5.
  const int maskW = xe - xs + 4, maskH = ye - ys + 2;
  const std::size_t cells = static_cast<std::size_t>(maskW) * static_cast<std::size_t>(maskH);
  GrowTo(touchMask_, cells);
  GrowTo(touchRowAny_, static_cast<std::size_t>(maskH));
  GrowTo(touchRowLo_, static_cast<std::size_t>(maskH));
  GrowTo(touchRowHi_, static_cast<std::size_t>(maskH));
  std::fill_n(touchMask_.begin(), cells, std::uint8_t{0});
  touchMaskW_ = maskW;
  const int j0 = std::max(0, xs - 1), j1 = std::min(world.Width() - 1, xe);
  for (int i = 0; i < maskH; ++i) {
    const std::size_t r = static_cast<std::size_t>(i);
    touchRowAny_[r] = 0;
    // An empty row keeps these extremes, so taking the minimum and maximum over several rows
    // ignores it.
    touchRowLo_[r] = INT_MAX;
    touchRowHi_[r] = INT_MIN;
    const int gy = ys + i - 1;
    if (gy < 0 || gy >= world.Height()) continue;
    const std::int32_t* owners = world.bodyOwners.data() + world.Id(0, gy);
    std::uint8_t* row = touchMask_.data() + r * static_cast<std::size_t>(maskW);
    for (int j = j0; j <= j1; ++j) {
      if (owners[j] != owner) continue;
      const int m = j - xs + 2;
      // Widens the pixel along x only. The vertical widening happens in ContactBody, which
      // combines three neighbouring mask rows.
      row[m - 1] = row[m] = row[m + 1] = 1;
      if (!touchRowAny_[r]) touchRowLo_[r] = j;
      touchRowAny_[r] = 1;
      touchRowHi_[r] = j;
    }
  }
}

void LifeWorld::BeginBodyWaterContact(const SandWorld& world, const CreatureState& body) {
  if (bodyWaterContacts_.capacity() < static_cast<std::size_t>(Limit)) bodyWaterContacts_.reserve(Limit);
  // Entries hold for one grid and one tick; the first body begun in a new tick drops those of the
  // last.
  if (bodyWaterWorld_ != &world || bodyWaterTick_ != world.Tick) {
    bodyWaterContacts_.clear();
    bodyWaterWorld_ = &world;
    bodyWaterTick_ = world.Tick;
  }
  const BodyWaterContact fresh{&body, body.age, false, false};
  for (std::size_t i = 0; i < bodyWaterContacts_.size(); ++i)
    if (bodyWaterContacts_[i].first == body.id) {
      // Beginning the same body again in a tick resets its entry, so a touch recorded earlier is
      // forgotten.
      bodyWaterContacts_[i].second = fresh;
      bodyWaterLast_ = i;
      return;
    }
  // Holds the list to 150 entries: a further new body empties it first, and earlier bodies of this
  // tick then answer as untouched.
  if (bodyWaterContacts_.size() >= static_cast<std::size_t>(Limit)) bodyWaterContacts_.clear();
  bodyWaterLast_ = bodyWaterContacts_.size();
  bodyWaterContacts_.emplace_back(body.id, fresh);
}

void LifeWorld::RecordBodyWaterContact(const CreatureState& body, int patch) {
  // Usually the body just begun: its entry is the one remembered.
  std::size_t i = bodyWaterLast_;
  if (i >= bodyWaterContacts_.size() || bodyWaterContacts_[i].first != body.id) {
    for (i = 0; i < bodyWaterContacts_.size() && bodyWaterContacts_[i].first != body.id; ++i) {
    }
    // A body that was not begun in this record is ignored rather than added.
    if (i == bodyWaterContacts_.size()) return;
  }
  BodyWaterContact& entry = bodyWaterContacts_[i].second;
  entry.touched = true;
  // Cooling stays set once found. The heat is read as it stands, so the caller must record the
  // contact before it clears the hot patches.
  if (entry.cooled || body.heat.size() != SurfaceN) return;
  // Patch 50 is column 2, row 2, so columns 1 to 3 of rows 1 to 3 are searched; the clamps below
  // keep the block on the surface.
  const int col = patch % SurfaceW, row = patch / SurfaceW;
  for (int r = std::max(0, row - 1); r <= std::min(SurfaceH - 1, row + 1); ++r)
    for (int c = std::max(0, col - 1); c <= std::min(SurfaceW - 1, col + 1); ++c)
      if (body.heat[static_cast<std::size_t>(c + SurfaceW * r)] > 0.4f) entry.cooled = true;
}

const LifeWorld::BodyWaterContact* LifeWorld::CurrentWaterContact(const SandWorld& world,
                                                                   const CreatureState* body) const {
  if (body == nullptr || bodyWaterWorld_ != &world || bodyWaterTick_ != world.Tick) return nullptr;
  // The id alone is not enough: the address and age must also match those stored at the start of
  // contact, so a body that has aged since then, or moved in memory, has no current contact.
  for (const auto& [id, entry] : bodyWaterContacts_)
    if (id == body->id) return entry.body == body && entry.age == body->age && entry.touched ? &entry : nullptr;
  return nullptr;
}

bool LifeWorld::HasCurrentWaterContact(const SandWorld& world, const CreatureState* body) const {
  return CurrentWaterContact(world, body) != nullptr;
}

bool LifeWorld::HasCurrentCoolingWaterContact(const SandWorld& world, const CreatureState* body) const {
  const BodyWaterContact* c = CurrentWaterContact(world, body);
  return c != nullptr && c->cooled;
}

void LifeWorld::ContactBody(CreatureState& body, SandWorld& world, float dt) {
  // Must come before the scan, which records water into the entry made here.
  BeginBodyWaterContact(world, body);
  Surface(body);
  occupiedSurface_.fill(false);
  corrosiveContact_.fill(false);
  wetSurface_.fill(false);
  recordedSurface_.fill(false);
  std::vector<float>& heat = body.heat;
  std::vector<float>& wet = body.wet;
  auto at = [](int patch) { return static_cast<std::size_t>(patch); };

  // The owner map is used only when it covers the whole grid, as it is indexed by cell id without
  // further checks.
  const bool geometry = world.hasBodyGeometry && world.bodyOwners.size() == static_cast<std::size_t>(world.CellCount());
  const CellRect box = ContactBounds(body, geometry);
  const int xs = std::max(0, box.x), xe = std::min(world.Width(), box.x + box.w);
  const int ys = std::max(0, box.y), ye = std::min(world.Height(), box.y + box.h);
  int scanned = 0, contacts = 0, waterContacts = 0, solid = 0;
  bool waterFlag = false, oilFlag = false, acidFlag = false, shockFlag = false, frostFlag = false;
  int pickX = -1, pickY = -1;

  if (xs < xe && ys < ye) {
    const SurfacePose pose(body);
    if (geometry) BuildTouchMask(world, body.id, xs, xe, ys, ye);
    const int W = world.Width(), H = world.Height();
    auto own = [&](int x, int y) { return world.bodyOwners[static_cast<std::size_t>(world.Id(x, y))] == body.id; };
    // Runs of one material are common: the answers for the previous code are kept.
    int lastCode = -1;
    MatterTrait traits = MatterTrait::None;
    bool codeSolid = false;
    for (int y = ys; y < ye; ++y) {
      int x0 = xs, x1 = xe;
      const std::uint8_t* mask[3] = {};
      if (geometry) {
        // Mask rows y - 1, y and y + 1.
        bool any = false;
        int lo = INT_MAX, hi = INT_MIN;
        for (int k = 0; k < 3; ++k) {
          const std::size_t r = static_cast<std::size_t>(y - ys + k);
          mask[k] = touchMask_.data() + r * static_cast<std::size_t>(touchMaskW_);
          if (!touchRowAny_[r]) continue;
          any = true;
          lo = std::min(lo, touchRowLo_[r]);
          hi = std::max(hi, touchRowHi_[r]);
        }
        if (!any) continue;
        // The widest own pixels of the three rows, plus one cell on each side. A single pixel in
        // column 10 gives 9 up to but not including 12.
        x0 = std::max(xs, lo - 1);
        x1 = std::min(xe, hi + 2);
      }
      const int rowBase = world.Id(0, y);
      for (int x = x0; x < x1; ++x) {
        const int m = x - xs + 2;
        if (geometry && !(mask[0][m] | mask[1][m] | mask[2][m])) continue;
        const int cell = rowBase + x;
        const int code = world.cells[static_cast<std::size_t>(cell)];
        if (code != lastCode) {
          lastCode = code;
          traits = InteractionCatalog::Get(InteractionCatalog::ToItemId(code)).Traits;
          codeSolid = Solid(code);
        }

        // The surface point: the cell itself, or the first own pixel beside it.
        int px = x, py = y;
        bool contact = true;
        if (geometry) {
          // A cell under the body's own pixel still sets flags and counts as scanned, but not as a
          // contact, so it stays out of the water share used for dousing.
          if (own(x, y)) {
            contact = false;
          } else {
            static constexpr int kAround[8][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
            // Straight neighbours come before diagonal ones and the first hit wins, which fixes
            // the patch when several own pixels touch the cell.
            for (const auto& d : kAround) {
              const int nx = x + d[0], ny = y + d[1];
              if (nx < 0 || ny < 0 || nx >= W || ny >= H || !own(nx, ny)) continue;
              px = nx;
              py = ny;
              break;
            }
          }
        }
        const int patch = pose.Index(static_cast<float>(px), static_cast<float>(py));
        occupiedSurface_[at(patch)] = true;

        const int temperature = world.temperature[static_cast<std::size_t>(cell)];
        const bool hot = HasAny(traits, MatterTrait::Hot | MatterTrait::Fire) || temperature >= 221;
        if (Has(traits, MatterTrait::Cold) || temperature < -45) frostFlag = true;
        if (Has(traits, MatterTrait::Water)) {
          // Once a patch met water in this call its block stays cold and wet: later water cells
          // on it change nothing more but the flags below.
          if (!wetSurface_[at(patch)] || (code == Code(Element::Water) && !recordedSurface_[at(patch)])) {
            if (code == Code(Element::Water)) {
              // Recorded before the heat is cleared below; afterwards no patch in the block would
              // be hot and the contact would not count as cooling.
              RecordBodyWaterContact(body, patch);
              recordedSurface_[at(patch)] = true;
            }
            // Also needs the old heat: a patch above 0.4 turns the touching cell to steam before
            // it is quenched.
            if (heat[at(patch)] > 0.4f) world.Set(x, y, Element::Steam, 45);
            wet[at(patch)] = 1;
            heat[at(patch)] = 0;
            const int col = patch % SurfaceW, row = patch / SurfaceW;
            for (int r = std::max(0, row - 1); r <= std::min(SurfaceH - 1, row + 1); ++r)
              for (int c = std::max(0, col - 1); c <= std::min(SurfaceW - 1, col + 1); ++c) {
                heat[at(c + SurfaceW * r)] = 0;
                wet[at(c + SurfaceW * r)] = std::max(wet[at(c + SurfaceW * r)], 0.7f);
              }
            wetSurface_[at(patch)] = true;
          }
          if (Has(traits, MatterTrait::Liquid)) {
            pickX = x;
            pickY = y;
          }
          waterFlag = true;
        } else if (hot && wet[at(patch)] < 0.2f) {
          // Lies above the 0.4 at which a patch burns on, but below the 0.82 at which it spreads
          // heat. Cells with the Water trait never get here, so hot ones wet the patch instead.
          heat[at(patch)] = std::max(heat[at(patch)], 0.7f);
        }
        if (code == Code(Element::Oil)) oilFlag = true;
        if (Has(traits, MatterTrait::Corrosive)) {
          corrosiveContact_[at(patch)] = true;
          acidFlag = true;
        }
        if (Has(traits, MatterTrait::Electric) && world.life[static_cast<std::size_t>(cell)] != 0) shockFlag = true;

        ++scanned;
        if (contact) {
          ++contacts;
          if (Has(traits, MatterTrait::Water)) ++waterContacts;
        }
        solid += codeSolid ? 1 : 0;
      }
    }
  }

  if (acidFlag) {
    const float r = BodyAcidResistance(body);
    // Charged once per call, however many corrosive cells touch: 24 per unit of dt for most
    // bodies, 14.4 for an ordinary object and 4.32 for a resistant body. The corrosion map grows
    // only on the touched patches.
    body.health -= 24 * dt * r;
    for (int i = 0; i < SurfaceN; ++i)
      if (corrosiveContact_[at(i)]) body.corrosionMap[at(i)] = std::min(1.0f, body.corrosionMap[at(i)] + 0.32f * dt * r);
  }
  if (shockFlag) {
    body.recoil = 0.2f;
    body.health -= 12 * dt;
  }
  if (frostFlag) {
    // Runs after the shock, so a body meeting both ends with recoil 0.14 while losing health to
    // each.
    body.recoil = 0.14f;
    body.health -= 8 * dt;
    if (body.action != static_cast<int>(BodyAction::Crushed)) {
      body.action = static_cast<int>(BodyAction::Fleeing);
      body.actionTime = std::max(body.actionTime, 0.2f);
    }
  }
  body.oilTime = oilFlag ? 20.0f : std::max(0.0f, body.oilTime - dt);
  // Comes on top of the drain above, so oil wears off five times as fast in water: a full 20 lasts
  // 4 instead of 20.
  if (waterFlag) body.oilTime = std::max(0.0f, body.oilTime - 4 * dt);
  // Douses the whole surface once water dominates. 7 of 10 contacts are enough, 6 of 10 are not,
  // and 4 of 4 fail the minimum of five.
  if (waterContacts >= 5 && static_cast<float>(waterContacts) > 0.65f * static_cast<float>(contacts))
    for (int i = 0; i < SurfaceN; ++i) {
      heat[at(i)] = 0;
      wet[at(i)] = std::max(wet[at(i)], 0.7f);
    }

  // Untouched hot patches next to wet ones cool as if touched by the water.
  const bool wicks = geometry && waterFlag;
  if (wicks)
    for (int i = 0; i < SurfaceN; ++i) {
      const int col = i % SurfaceW, row = i / SurfaceW;
      bool damp = wet[at(i)] > 0.15f;
      // The column and row tests keep the search on the surface: patches 23 and 24 have
      // neighbouring numbers but lie at opposite ends of two rows.
      if (col > 0) damp = damp || wet[at(i - 1)] > 0.15f;
      if (col < SurfaceW - 1) damp = damp || wet[at(i + 1)] > 0.15f;
      if (row > 0) damp = damp || wet[at(i - SurfaceW)] > 0.15f;
      if (row < SurfaceH - 1) damp = damp || wet[at(i + SurfaceW)] > 0.15f;
      hiddenWick_[at(i)] = !occupiedSurface_[at(i)] && heat[at(i)] > 0 && damp;
    }

  const bool ignites = CanIgniteBody(body);
  bool hotSpot = false;
  for (int i = 0; i < SurfaceN; ++i) {
    float& h = heat[at(i)];
    float& w = wet[at(i)];
    // Drying from 1 to 0.15 takes about 9.4 units of dt, and during that time an exposed patch
    // keeps losing heat.
    w = std::max(0.0f, w - 0.09f * dt);
    if (!geometry || occupiedSurface_[at(i)]) {
      if (w > 0.15f) {
        h -= 8 * dt;
      } else if (h > 0.4f) {
        // 0.4 is the tipping point: above it a dry patch heats itself, from 0.7 to 0.82 in 0.75
        // units of dt, while at or below it the heat fades slowly.
        h = std::min(1.0f, h + 0.16f * dt);
        if (ignites) body.charMap[at(i)] = std::min(1.0f, body.charMap[at(i)] + 0.09f * dt);
      } else {
        h -= 0.02f * dt;
      }
      h = std::max(0.0f, h);
      hotSpot = hotSpot || (h > 0.82f && w < 0.15f);
    } else {
      // Patches out of contact never heat themselves here. `hiddenWick_` is filled only when
      // `wicks` is true, hence the test before reading it.
      h = std::max(0.0f, h - (wicks && hiddenWick_[at(i)] ? 8.0f : 0.12f) * dt);
    }
  }
  // Spreading waits until the loop has updated every patch. It lifts cooler patches to 0.85 at
  // most and leaves hotter ones as they are.
  if (hotSpot && QueueSurfaceHeatSources(body, geometry, dt))
    for (int i = 0; i < SurfaceN; ++i)
      if (surfaceHeatSpread_[at(i)] > 0 && heat[at(i)] < 0.85f)
        heat[at(i)] = std::min(0.85f, heat[at(i)] + surfaceHeatSpread_[at(i)]);

  float hottest = 0, wettest = 0;
  int burning = 0;
  for (int i = 0; i < SurfaceN; ++i) {
    hottest = std::max(hottest, heat[at(i)]);
    wettest = std::max(wettest, wet[at(i)]);
    // `hottest` includes hidden patches but this count does not, so a body can burn with a count
    // of 0; the lower clamp below still gives it damage.
    if (heat[at(i)] > 0.4f && (!geometry || occupiedSurface_[at(i)])) ++burning;
  }
  body.wetTime = 6 * wettest;
  if (hottest > 0.4f && !ignites) body.health -= 2 * dt;
  if (hottest > 0.4f && ignites) {
    // Zero marks a new fire, so each one is counted once. The time returns to zero when the
    // hottest patch is at or below 0.4.
    if (body.burnTime == 0) CountUp(Burned);
    body.burnTime += dt;
    // 3 burning patches give the floor of 0.45, or 5.4 health per unit of dt; 24 give the cap of
    // 1.4, or 16.8. Oil doubles both.
    body.health -= dt * (body.oilTime > 0 ? 24.0f : 12.0f) *
                   std::clamp(static_cast<float>(burning) / 12.0f, 0.45f, 1.4f);
  } else if (body.burnTime > 0) {
    body.burnTime = 0;
    CountUp(Extinguished);
  }

  body.surfaceClock += dt;
  body.dripClock += dt;
  if (body.surfaceClock >= 0.1f) {
    // Reset to zero rather than reduced by 0.1, so a long tick emits once and does not catch up.
    body.surfaceClock = 0;
    EmitSurface(body, world, body.id);
  }

  // A wet body carries up to six water cells out of a pool and drips them out beside itself.
  if (!PropCounter(body.species)) {
    if (waterFlag) {
      // Taking and dripping share one clock, so two transfers are more than 0.3 apart. `pickX`
      // stays -1 unless the scan met a liquid with the Water trait.
      if (body.waterHeld <= 5 && body.dripClock > 0.3f && pickX >= 0) {
        world.Set(pickX, pickY, Element::Empty);
        body.dripClock = 0;
        ++body.waterHeld;
      }
    } else if (body.waterHeld >= 1 && body.dripClock > 0.3f) {
      const float h = SpeciesOf(body).Height() * body.growth;
      // The sine changes sign about every 0.45 of age, so the drips alternate between the two
      // sides.
      const int dx = static_cast<int>(body.x + (std::sin(7 * body.age) > 0 ? 0.85f : -0.85f) * h);
      const int dy = static_cast<int>(body.y) - 2;
      // If the spot is off the grid or filled, the water stays held and the clock runs on, so the
      // next dry tick tries again.
      if (world.Inside(dx, dy) && world.Get(dx, dy) == Code(Element::Empty)) {
        world.Set(dx, dy, Element::Water);
        body.dripClock = 0;
        --body.waterHeld;
      }
    }
  }

  // Last of the shared steps, using counts from this scan: 7 solid cells of 10 bury the body, 6 do
  // not, and an empty scan never does.
  UpdateBreathing(body, world, dt, scanned > 0 && static_cast<float>(solid) > 0.62f * static_cast<float>(scanned));
  // Follows the remaining oil time, not the contact, so an oiled fish goes on losing health after
  // it has left the oil.
  if (Is(body.species, SpeciesCategory::Fish) && body.oilTime > 0) body.health -= 5 * dt;
}

}  // namespace Kestrum2D
