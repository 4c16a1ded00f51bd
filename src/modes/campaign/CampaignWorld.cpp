/*
 * Builds a campaign room in the shared grid and life world and counts cells in it. Start checks
 * the grid size, fixes the horizontal offset, wipes the previous attempt, lays the floor and lets
 * BuildRoom draw the room for the level id, then records starting values and returns a fresh run.
 * The drawing helpers take room coordinates and work through world_ and life_, which are set only
 * while Start builds. Later shapes overwrite earlier ones, so the order of calls inside a room
 * matters.
 */
#include "modes/campaign/CampaignWorld.h"

#include <algorithm>
#include <stdexcept>

#include "life/LifeWorld.h"
#include "modes/campaign/CampaignCatalog.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {
constexpr int Empty = Code(Element::Empty);
constexpr int Water = Code(Element::Water);
constexpr int Stone = Code(Element::Stone);
constexpr int Wood = Code(Element::Wood);
constexpr int Lava = Code(Element::Lava);
constexpr int Oil = Code(Element::Oil);
constexpr int Copper = Code(Element::Copper);
constexpr int Soil = Code(Element::Soil);
constexpr int Acid = Code(Element::Acid);
constexpr int Sand = Code(Element::Sand);
constexpr int Glass = Code(Element::Glass);
constexpr int Fuse = Code(Element::Fuse);
constexpr int Firework = Code(Element::Firework);
constexpr int Fire = Code(Element::Fire);
constexpr int Battery = Code(Element::Battery);
constexpr int Lamp = Code(Element::Lamp);
constexpr int Switch = Code(Element::Switch);

// Species of the rooms.
constexpr int Wildflowers = 16, Sunflower = 17, Honeybee = 19, CityCar = 22, Rose = 24, Tulip = 25;
constexpr int DeliveryTruck = 61, PoliceCar = 96, MonsterTruck = 148;
}  // namespace

CampaignWorld::CampaignWorld(const CampaignLevel* level) : level_(level) {
  if (level == nullptr) throw std::invalid_argument("value");
}

// Works on a copy, so the level keeps its room coordinates. On a grid 400 wide the offset is 40
// and a region at x 118 becomes 158. Before Start the offset is still 0.
CellBox CampaignWorld::GoalRegion() const {
  CellBox r = level_->Region;
  r.x += offsetX_;
  return r;
}

CampaignRun CampaignWorld::Start(SandWorld& world, LifeWorld& life, bool hard) {
  if (world.Width() < 320 || world.Height() < 240)
    throw std::logic_error("Campaign rooms require at least 320 \u00d7 240 world units.");
  // Set before any drawing, because R, Spawn, Ignite and Device all add it.
  offsetX_ = OffsetFor(world.Width());
  world.Clear();
  life.Restore(nullptr, world);
  life.RestoreStats(nullptr);
  // The same object can be started again; without these resets, body ids and input flags of the
  // last attempt would count in the new one.
  targets_.clear();
  protectedBodies_.clear();
  coolantAdded_ = coolantContact_ = rootsRequested_ = beeAdded_ = pollinationHelped_ = false;
  world_ = &world;
  life_ = &life;
  // The stone floor comes first so that a room can replace it with soil, as levels 4 to 6 do, or
  // cut through it, as level 12 does for the road gap.
  Floor(Stone);
  BuildRoom();
  world_ = nullptr;
  life_ = nullptr;
  // Taken after building, as the starting amounts to compare with later. Level 2 starts with 8 x
  // 28 = 224 wood cells in its region.
  initialGate_ = Count(world, GoalRegion(), Wood);
  initialPollination_ = life.Pollinated;
  return CampaignRun(level_, hard);
}

void CampaignWorld::R(int x, int y, int w, int h, int code) { world_->Rect(x + offsetX_, y, w, h, code); }

// Spans the whole grid without the offset, so on a wide grid the ground continues past both sides
// of the room. It fills y 0 to 9, which is why things standing on it are placed at y 10.
void CampaignWorld::Floor(int code) { world_->Rect(0, 0, world_->Width(), 10, code); }

// The sizes are outer ones and the top stays open. The inside starts at x + 3 and y + 2 and is w -
// 6 wide.
void CampaignWorld::Basin(int x, int y, int w, int h) {
  R(x, y, w, 2, Glass);
  R(x, y, 3, h, Glass);
  R(x + w - 3, y, 3, h, Glass);
}

// Water fills the inside up to two rows below the rim. The 14-cell outlet is cut last, through the
// 3-cell floor: for x 142 and width 40 it starts at 142 + 20 - 7 = 155, where level 0 puts its
// stopper. Level 20 adds no stopper, so its outlet starts open.
void CampaignWorld::Reservoir(int x, int y, int w, int h) {
  R(x, y, w, 3, Glass);
  R(x, y, 3, h, Glass);
  R(x + w - 3, y, 3, h, Glass);
  R(x + 3, y + 3, w - 6, h - 5, Water);
  R(x + w / 2 - 7, y, 14, 3, Empty);
}

// Cuts two trenches, 17 wide and 5 deep, into the top of the floor and leaves six columns standing
// under the plant. For x 160 they cover 140 to 156 and 163 to 179. Call it after Floor, which
// would fill them again.
void CampaignWorld::RootBed(int x) {
  R(x - 20, 5, 17, 5, Empty);
  R(x + 3, 5, 17, 5, Empty);
}

// An unchanged body count means nothing was spawned, and then no id is recorded. Otherwise the new
// body is taken to be the last in the list. Ids are stored instead of references, so later changes
// to that list cannot leave them dangling.
void CampaignWorld::Spawn(int species, int x, int y, bool target) {
  const int before = life_->Count();
  life_->Spawn(species, static_cast<float>(x + offsetX_), static_cast<float>(y), *world_);
  if (life_->Count() == before) return;
  CreatureState& body = life_->Creatures().back();
  body.direction = 1;
  (target ? targets_ : protectedBodies_).push_back(body.id);
}

// Acts on the most recently spawned body, so it must directly follow the Spawn it belongs to.
// Local heating warms a 3 x 3 patch of the body's surface around the given point; otherwise the
// whole surface is heated. The fire cell is placed even when there is no body.
void CampaignWorld::Ignite(int x, int y, bool local) {
  if (life_->Count() > 0) {
    CreatureState& body = life_->Creatures().back();
    body.burnTime = 4;
    LifeWorld::Surface(body);
    if (local) {
      const int at = LifeWorld::SurfaceIndex(body, static_cast<float>(x + offsetX_), static_cast<float>(y));
      const int u = at % LifeWorld::SurfaceW, v = at / LifeWorld::SurfaceW;
      for (int dv = -1; dv <= 1; ++dv)
        for (int du = -1; du <= 1; ++du) {
          // At an edge the clamp folds the patch onto the border: u = 0 gives columns 0, 0 and 1
          // instead of an index in a neighbouring row.
          const int cu = std::clamp(u + du, 0, LifeWorld::SurfaceW - 1);
          const int cv = std::clamp(v + dv, 0, LifeWorld::SurfaceH - 1);
          body.heat[static_cast<std::size_t>(cu + cv * LifeWorld::SurfaceW)] = 0.7f;
        }
    } else {
      std::fill(body.heat.begin(), body.heat.end(), 0.7f);
    }
  }
  world_->Set(x + offsetX_, y, Fire, 160);
}

void CampaignWorld::Device(int type, int x, int y) { world_->Circuits.Place(*world_, type, x + offsetX_, y); }

// Draws one closed loop: battery, switch and lamps along the top wire at y 79, then down at x 279
// and back along y 20. The wire stops around each device; for the switch at 104 it ends at 98 and
// resumes at 110. A second lamp sits on the same loop.
void CampaignWorld::Circuit(int lamps, bool gap) {
  Device(Battery, 46, 35);
  Device(Switch, 104, 75);
  Device(Lamp, 184, 75);
  R(52, 39, 10, 1, Copper);
  R(61, 39, 1, 41, Copper);
  R(61, 79, 38, 1, Copper);
  R(110, 79, 69, 1, Copper);
  if (lamps == 2) {
    Device(Lamp, 250, 75);
    R(190, 79, 55, 1, Copper);
    R(256, 79, 24, 1, Copper);
  } else {
    R(190, 79, 90, 1, Copper);
  }
  R(279, 20, 1, 60, Copper);
  R(40, 20, 240, 1, Copper);
  R(40, 20, 1, 20, Copper);
  // Cut after the copper is drawn, removing x 137 to 146 from the run between switch and lamp.
  if (gap) R(137, 79, 10, 1, Empty);
}

void CampaignWorld::BuildRoom() {
  switch (level_->Id) {
    case 0:
      Basin(116, 10, 90, 42);
      Reservoir(142, 90, 40, 28);
      R(155, 90, 14, 3, Wood);
      break;
    case 1:
      Basin(112, 10, 96, 42);
      R(116, 12, 88, 8, Lava);
      break;
    case 2:
      Basin(112, 10, 96, 42);
      R(150, 12, 8, 28, Wood);
      break;
    case 3:
      Basin(110, 10, 100, 42);
      R(113, 12, 94, 18, Water);
      break;
    case 4:
      Floor(Soil);
      RootBed(160);
      Spawn(Sunflower, 160, 10, true);
      Ignite(160, 41, false);
      break;
    case 5:
      Floor(Soil);
      RootBed(160);
      Spawn(Wildflowers, 160, 10, true);
      Spawn(Honeybee, 183, 28, false);
      break;
    case 6:
      Floor(Soil);
      RootBed(112);
      RootBed(208);
      Spawn(Wildflowers, 112, 10, true);
      Spawn(Tulip, 208, 10, true);
      break;
    case 7:
      Basin(87, 10, 146, 44);
      Reservoir(134, 98, 52, 31);
      R(151, 98, 18, 3, Wood);
      break;
    case 8: Circuit(1, true); break;
    case 9:
      Circuit(1, false);
      R(130, 79, 26, 1, Empty);
      R(140, 69, 7, 22, Glass);
      break;
    case 10:
      Circuit(2, false);
      R(111, 79, 67, 1, Empty);
      R(132, 118, 3, 30, Glass);
      R(155, 118, 3, 30, Glass);
      R(135, 130, 18, 14, Acid);
      R(122, 24, 48, 2, Glass);
      R(122, 24, 3, 30, Glass);
      R(167, 24, 3, 30, Glass);
      break;
    case 11:
      R(54, 22, 212, 3, Glass);
      R(56, 25, 208, 1, Fuse);
      for (int x : {64, 160, 256}) world_->Set(x + offsetX_, 26, Firework, 0);
      R(50, 10, 3, 48, Glass);
      R(267, 10, 3, 48, Glass);
      Spawn(Sunflower, 40, 10, false);
      Spawn(Rose, 280, 10, false);
      break;
    case 12:
      R(132, 0, 46, 10, Empty);
      Spawn(DeliveryTruck, 57, 10, true);
      break;
    case 13:
      R(145, 10, 7, 38, Wood);
      Spawn(PoliceCar, 57, 10, true);
      break;
    case 14:
      Spawn(CityCar, 160, 10, true);
      Ignite(160, 25, true);
      break;
    case 15:
      R(136, 12, 6, 18, Glass);
      R(136, 50, 6, 18, Glass);
      R(157, 10, 5, 90, Stone);
      R(157, 18, 5, 27, Empty);
      // Recorded as a protected body although the level's row names this species as its target
      // species; the goal is the glass.
      Spawn(MonsterTruck, 183, 10, false);
      break;
    case 16:
      Basin(58, 10, 204, 44);
      R(61, 12, 198, 10, Lava);
      break;
    case 17:
      Basin(110, 10, 100, 40);
      R(113, 12, 94, 25, Water);
      R(113, 37, 94, 3, Oil);
      R(150, 37, 6, 8, Glass);
      // Opens the oil film beside the panel at x 156 to 163, leaving the water below uncovered
      // there.
      R(156, 37, 8, 3, Empty);
      break;
    case 18:
      R(140, 10, 3, 70, Glass);
      R(171, 10, 3, 70, Glass);
      R(150, 12, 14, 40, Wood);
      R(143, 12, 7, 2, Glass);
      R(164, 12, 7, 2, Glass);
      break;
    case 19:
      R(24, 22, 272, 3, Glass);
      R(26, 25, 268, 1, Fuse);
      for (int x : {44, 100, 160, 220, 276}) world_->Set(x + offsetX_, 26, Firework, 0);
      break;
    case 20:
      Reservoir(190, 90, 40, 28);
      Basin(180, 10, 60, 30);
      R(140, 10, 20, 36, Stone);
      break;
    case 21:
      R(150, 10, 8, 30, Wood);
      R(178, 10, 3, 44, Glass);
      Spawn(Sunflower, 205, 10, false);
      break;
    case 22: {
      const int iron = CampaignCatalog::IronFilings();
      // Two patches of 24 x 6 cells in a checkerboard, so each holds 72 filings and 72 sand. They
      // end at x 135 and start at x 184, leaving the goal region at 145 to 174 empty at the start.
      for (int x0 : {112, 184})
        for (int y = 10; y <= 15; ++y)
          for (int x = x0; x < x0 + 24; ++x) R(x, y, 1, 1, (x + y) % 2 == 0 ? iron : Sand);
      break;
    }
    case 23:
      R(116, 10, 26, 22, Wood);
      // Hollows the solid block into a crate before the filings go in; the other order would erase
      // them. The 20 x 8 fill gives 160 filings for a target of 60.
      R(119, 12, 20, 17, Empty);
      R(119, 12, 20, 8, CampaignCatalog::IronFilings());
      break;
    case 24:
      R(150, 10, 8, 60, Stone);
      R(134, 70, 40, 2, Stone);
      R(134, 70, 3, 22, Stone);
      R(171, 70, 3, 22, Stone);
      break;
    case 25:
      R(200, 108, 60, 4, Stone);
      Device(Lamp, 230, 112);
      R(190, 116, 34, 1, Copper);
      R(190, 60, 1, 57, Copper);
      R(120, 10, 2, 30, Copper);
      break;
    case 26:
      R(150, 10, 8, 30, Wood);
      Spawn(Sunflower, 215, 10, false);
      break;
    case 27:
      R(40, 108, 60, 4, Stone);
      R(220, 108, 60, 4, Stone);
      Device(Lamp, 70, 112);
      Device(Lamp, 250, 112);
      R(76, 116, 34, 1, Copper);
      R(110, 60, 1, 57, Copper);
      R(210, 116, 34, 1, Copper);
      R(210, 60, 1, 57, Copper);
      R(159, 10, 3, 36, Copper);
      break;
    default: break;
  }
}

namespace {
// Cells of the rectangle (clipped to the grid, negative sizes normalised) at whose index pred holds.
template <class Pred>
std::int32_t CountWhere(const SandWorld& world, CellBox r, Pred pred) {
  // A negative size extends left or down from the given corner: x 10 with width -4 becomes x 6
  // with width 4, the cells 6 to 9.
  if (r.w < 0) {
    r.x += r.w;
    r.w = -r.w;
  }
  if (r.h < 0) {
    r.y += r.h;
    r.h = -r.h;
  }
  const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  const int x1 = std::min(world.Width(), r.x + r.w), y1 = std::min(world.Height(), r.y + r.h);
  std::int32_t n = 0;
  // Cell ids run on along a row, so the id at x1 serves as the exclusive end even when x1 equals
  // the grid width. A rectangle wholly outside the grid runs no iterations and counts 0.
  for (int y = y0; y < y1; ++y)
    for (int i = world.Id(x0, y), end = world.Id(x1, y); i < end; ++i) n += pred(static_cast<std::size_t>(i)) ? 1 : 0;
  return n;
}
}  // namespace

std::int32_t CampaignWorld::Count(const SandWorld& world, CellBox rect, int code) {
  const std::uint16_t* cells = world.cells.data();
  return CountWhere(world, rect, [&](std::size_t i) { return cells[i] == code; });
}

std::int32_t CampaignWorld::CountUnburntWood(const SandWorld& world, CellBox rect) {
  const std::uint16_t* cells = world.cells.data();
  const std::uint16_t* life = world.life.data();
  return CountWhere(world, rect, [&](std::size_t i) { return cells[i] == Wood && life[i] == 0; });
}

const CreatureState* CampaignWorld::Find(const LifeWorld& life, int id) { return life.Find(id); }

}  // namespace Kestrum2D
