/*
 * Runs one turn of a ground creature: swatting, rival fights, work on the terrain, pursuit or
 * flight, trampling, and at last falling or walking. LandBehaviour calls these stages in that
 * order, and an earlier one may end the turn or change the speed that Walk receives. The choosing
 * stages set direction and Walk moves along it, turning back at walls, drops and hazards. One
 * cooldown is shared by strikes, terrain work, grazing, wall breaking and roaring, so using one
 * delays the others. The Playground functions are read-only queries by creature id.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "life/LifeWorld.h"
#include "life/tables/FoodWeb.h"
#include "world/InteractionCatalog.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

constexpr int kCodes = 65536;

int Trunc(float v) { return static_cast<int>(v); }

bool Dinosaur(int species) { return LifeWorld::Is(species, SpeciesCategory::Dinosaurs); }

bool KindIs(int code, Element e) { return SandWorld::Kind(code) == e; }

// Equal positions give 1, so a direction set from this is never zero.
float Toward(float from, float to) { return to >= from ? 1.0f : -1.0f; }

// Sets a cell only when it lies inside the grid and is Empty.
void FillEmpty(SandWorld& world, int x, int y, Element e) {
  if (world.Inside(x, y) && world.Get(x, y) == Code(Element::Empty)) world.Set(x, y, e);
}

float CatchReach(int species) {
  switch (species) {
    case 6: return 42;
    case 11: return 30;
    case 57: case 122: return 26;
    default: return 14;
  }
}

float PursuitSpeed(int species, bool grazing) {
  switch (species) {
    case 6: return 19;
    case 49: return 25;
    case 120: return 31;
    default: return grazing ? 11.0f : 18.0f;
  }
}

}  // namespace

// Needs a barrier on both sides at half the body's height, between 8 and 65 cells away. Anything
// closer than 8 cells is not looked at.
bool LifeWorld::Caged(const SandWorld& world, const CreatureState& body) {
  const int row = Trunc(body.y + 0.5f * SpeciesOf(body).Height());
  const int col = Trunc(body.x);
  auto side = [&](int sign) {
    for (int k = 8; k <= 65; ++k)
      if (Barrier(world.Get(col + sign * k, row))) return true;
    return false;
  };
  return side(-1) && side(1);
}

bool LifeWorld::Hazard(int code) {
  static const std::vector<std::uint8_t> table = [] {
    std::vector<std::uint8_t> t(kCodes, 0);
    for (int c = 0; c < MaterialCodes::Count; ++c) {
      const MatterTrait traits = InteractionCatalog::Get(InteractionCatalog::ToItemId(c)).Traits;
      // Any one of the three traits is enough to make a code a hazard.
      t[static_cast<std::size_t>(c)] = HasAny(traits, MatterTrait::Hot | MatterTrait::Fire | MatterTrait::Corrosive);
    }
    return t;
  }();
  return table[static_cast<std::uint16_t>(code)] != 0;
}

float LifeWorld::WormCrawlSpeed(const CreatureState& body) {
  // The negative half of the sine is cut to zero, so the worm moves in pulses and rests for half
  // of each cycle.
  return body.growth * std::max(0.0f, std::sin(WormRate * body.age)) * WormReach * 0.5f * WormRate *
         SpeciesOf(body).Height() / 100;
}

// Looks for a barrier ahead of the cells the body really occupies, row by row, and reports its
// column in wallX. It applies to species 6 and 14 and needs the owner grid; otherwise it returns
// false and Walk uses its own scan by height.
bool LifeWorld::DinosaurForwardWall(const CreatureState& body, const SandWorld& world, float nextX, int& wallX) {
  wallX = 0;
  if ((body.species != 6 && body.species != 14) || !world.hasBodyGeometry) return false;
  const int W = world.Width(), H = world.Height();
  if (world.bodyOwners.size() < static_cast<std::size_t>(W) * static_cast<std::size_t>(H)) return false;
  const CellRect r = ContactBounds(body, true);
  const int dir = body.direction >= 0 ? 1 : -1;
  const int front = dir > 0 ? std::min(r.x + r.w - 1, W - 1) : std::max(r.x, 0);
  const int bodyCol = std::clamp(Trunc(body.x), 0, W - 1);
  // Rows less than 4 above the feet are left out so that low steps do not count as walls, matching
  // the first offset in Walk.
  const int first = std::max(0, static_cast<int>(std::ceil(body.y + 4)));
  const int last = std::min(r.y + r.h - 1, H - 1);
  // Covers the coming move plus two cells: a move of 0.4 rounds up to 1 and gives a reach of 3.
  const int reach = static_cast<int>(std::ceil(std::abs(nextX - body.x))) + 2;
  for (int row = first; row <= last; ++row) {
    int px = -1;
    // Goes inward from the front of the contact box to the first cell this body owns. Stopping at
    // the body's own column keeps its rear half from being taken for its front.
    for (int c = front;; c -= dir) {
      if (c >= 0 && c < W && world.bodyOwners[static_cast<std::size_t>(world.Id(c, row))] == body.id) {
        px = c;
        break;
      }
      if (c == bodyCol || c < 0 || c >= W) break;
    }
    if (px < 0) continue;
    for (int j = 1; j <= reach; ++j) {
      const int c = px + dir * j;
      if (c < 0 || c >= W) break;
      // The rows just above and below are checked too, though never below the first row, so the
      // ground underfoot stays out.
      for (int y = std::max(first, row - 1); y <= std::min(H - 1, row + 1); ++y)
        if (Barrier(world.Get(c, y))) {
          wallX = c;
          return true;
        }
    }
  }
  return false;
}

// Gives the row just above the highest cell the body owns, found by scanning from the top down.
// The result is -1 without a world, body or owner grid, or when no cell in the box is owned.
int LifeWorld::PlaygroundBodyTop(const SandWorld* world, int id) const {
  const CreatureState* body = Find(id);
  if (world == nullptr || body == nullptr || !world->hasBodyGeometry) return -1;
  const int W = world->Width(), H = world->Height();
  if (world->bodyOwners.size() < static_cast<std::size_t>(W) * static_cast<std::size_t>(H)) return -1;
  const CellRect r = ContactBounds(*body, true);
  const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, W);
  const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.h, H);
  for (int y = y1 - 1; y >= y0; --y)
    for (int x = x0; x < x1; ++x)
      if (world->bodyOwners[static_cast<std::size_t>(world->Id(x, y))] == id) return y + 1;
  return -1;
}

std::optional<LifeWorld::Vec2> LifeWorld::PlaygroundAttackPoint(int id) const {
  const CreatureState* body = Find(id);
  if (body == nullptr) return std::nullopt;
  return Centre(*body);
}

bool LifeWorld::PlaygroundAttackRayClear(const SandWorld* world, int left, int right) const {
  const CreatureState* a = Find(left);
  const CreatureState* b = Find(right);
  return world != nullptr && a != nullptr && b != nullptr && Reach(*world, *a, *b);
}

// Tries the species' own work first and then a response to a predator; true means the turn is used
// up. A case that finds nothing to work on breaks out to the predator search.
bool LifeWorld::NewestGroundInteractions(CreatureState& b, SandWorld& world) {
  if (b.cooldown > 0) return false;
  const int W = world.Width(), H = world.Height();
  const float h = SpeciesOf(b).Height();
  const int dir = Trunc(b.direction);
  const int bx = Trunc(b.x), by = Trunc(b.y);
  // The work column lies at least 5 cells ahead, or 0.42 of the height if that is more: a height
  // of 50 gives 21. The clamp keeps it off the outermost columns.
  const int c = std::clamp(bx + Trunc(b.direction * std::max(5.0f, 0.42f * h)), 1, W - 2);
  auto behind = [&](int k) { return std::clamp(bx - k * dir, 1, W - 2); };
  auto done = [&](BodyAction a, float seconds, float cooldown) {
    Act(b, static_cast<int>(a), seconds);
    b.cooldown = cooldown;
    return true;
  };
  auto firstIn = [&](Element e, int from, int to) {
    for (int y = from; y <= to; ++y)
      if (world.Inside(c, y) && KindIs(world.Get(c, y), e)) return y;
    return -1;
  };
  auto reachable = [&](const CreatureState& o, float range) {
    return &o != &b && o.health > 0 && Vec2::Distance(Centre(o), Centre(b)) < range * BodyScale && Reach(world, b, o);
  };

  switch (b.species) {
    case 106:
    case 125: {
      // This is the row directly beneath the feet.
      const int row = std::max(0, by - 1);
      if (!KindIs(world.Get(c, row), Element::Soil)) break;
      world.Set(c, row, Element::Compost);
      return b.species == 106 ? done(BodyAction::Working, 0.7f, 2.2f) : done(BodyAction::Working, 0.45f, 3.2f);
    }
    case 109:
    case 136: {
      const bool badger = b.species == 109;
      const int row = firstIn(badger ? Element::Soil : Element::Wood, by + 2, by + (badger ? 11 : 17));
      if (row < 0) break;
      world.Set(c, row, badger ? Element::Empty : Element::WoodChips);
      // What was dug or chipped also appears behind the body, but only if that cell is empty.
      FillEmpty(world, behind(7), by + 2, badger ? Element::Soil : Element::WoodChips);
      return badger ? done(BodyAction::Working, 0.65f, 1.4f) : done(BodyAction::Working, 0.8f, 1.2f);
    }
    case 110:
    case 121:
    case 140:
      for (CreatureState& t : creatures_) {
        const bool tree = t.species == 30 || t.species == 31 || (b.species == 140 && t.species == 34);
        // The limit lies above the floor used below, so a tree nibbled down to 0.58 is left alone
        // until it has regrown past 0.62.
        if (!tree || t.growth <= 0.62f || !reachable(t, 32)) continue;
        t.growth = std::max(0.58f, t.growth - 0.08f);
        b.feedTime = 0.7f;
        b.health = std::min(100.0f, b.health + 4);
        return done(BodyAction::Feeding, 0.7f, 2);
      }
      break;
    case 145:
      for (CreatureState& p : creatures_) {
        if (!Is(p.species, SpeciesCategory::Plants) || p.growth <= 0.58f || !reachable(p, 18)) continue;
        p.growth = std::max(0.52f, p.growth - 0.035f);
        FillEmpty(world, behind(5), std::clamp(by, 0, H - 1), Element::Compost);
        return done(BodyAction::Working, 0.6f, 1.8f);
      }
      break;
    case 128: {
      // The starting value is 58 squared, so a fire 58 or more cells away is not chosen.
      int fx = -1, fy = -1, best = 3364;
      for (int y = std::max(1, by - 4); y < std::min(H - 1, by + 48); ++y)
        for (int x = std::max(1, bx - 58); x < std::min(W - 1, bx + 58); ++x) {
          if (!KindIs(world.Get(x, y), Element::Fire)) continue;
          const int d2 = (x - bx) * (x - bx) + (y - by) * (y - by);
          if (d2 < best) {
            best = d2;
            fx = x;
            fy = y;
          }
        }
      if (fx < 0) break;
      b.direction = Toward(b.x, static_cast<float>(fx));
      // Three water cells go four rows above the fire, at its column and two to either side,
      // wherever there is room.
      for (int dx = -2; dx <= 2; dx += 2) FillEmpty(world, fx + dx, fy + 4, Element::Water);
      return done(BodyAction::Spraying, 0.7f, 0.25f);
    }
    default:
      break;
  }

  CreatureState* threat = nullptr;
  float best = 58;
  const Vec2 centre = Centre(b);
  for (CreatureState& o : creatures_) {
    if (&o == &b || o.health <= 0 || !o.Is(BodyReaction::Alive) || std::abs(o.x - b.x) > 58.01f) continue;
    // Only creatures that eat this species count as threats here; the nearest one in clear line is
    // kept.
    if (!FoodWeb::Eats(o.species, b.species)) continue;
    const float d = Vec2::Distance(Centre(o), centre);
    if (d >= best || !Reach(world, b, o)) continue;
    best = d;
    threat = &o;
  }
  if (threat == nullptr) return false;
  // The body turns to face the threat even when the range check below then returns false, and
  // later stages start from that direction.
  b.direction = Toward(b.x, threat->x);
  if (b.species == 104) {
    // The water goes 72 percent of the way to the threat: from x = 100 to a threat at 150 that is
    // column 136.
    const int col = Trunc(b.x + 0.72f * (threat->x - b.x));
    const int row = Trunc(threat->y + 0.55f * SpeciesOf(*threat).Height());
    for (int dy = -1; dy <= 1; ++dy) FillEmpty(world, col, row + dy, Element::Water);
    threat->recoil = 0.25f;
    return done(BodyAction::Spraying, 0.55f, 2.4f);
  }
  if (b.species == 102 || b.species == 103 || b.species == 107) {
    const bool donkey = b.species == 107;
    if (best >= (donkey ? 25.0f : 38.0f)) return false;
    threat->recoil = 0.7f;
    // Points from the defender to the threat, which turns the threat away.
    threat->direction = Toward(b.x, threat->x);
    threat->health -= b.species == 102 ? 14.0f : b.species == 103 ? 16.0f : 10.0f;
    CountUp(Fights);
    return done(donkey ? BodyAction::Stomping : BodyAction::Fighting, 0.75f, 1.8f);
  }
  return false;
}

void LifeWorld::LandBehaviour(CreatureState& b, SandWorld& world, float dt) {
  // Stands still while a strike is playing out; AdvanceStrike counts it down and lands the blow.
  if (b.strikeTime > 0) return;
  const Species& sp = SpeciesOf(b);
  const float h = sp.Height();
  float speed = sp.Speed() * (b.burnTime > 0 ? 1.35f : 1.0f);
  const Vec2 centre = Centre(b);

  // A researcher swats one fly within reach.
  if (b.species == 7 && b.cooldown <= 0) {
    for (CreatureState& fly : creatures_) {
      if (fly.species != 9 || fly.health <= 0 || std::abs(fly.x - b.x) > 19.01f * BodyScale + 0.01f) continue;
      if (Vec2::Distance(Centre(fly), centre) >= 19 * BodyScale || !Reach(world, b, fly)) continue;
      // Health below zero is enough here, as Step and AdvanceReaction turn such a body to Dying.
      fly.health = -1;
      CountUp(Swatted);
      b.cooldown = 0.9f;
      Act(b, static_cast<int>(BodyAction::Swatting), 0.8f);
      break;
    }
  }

  // Rival dinosaurs face off and strike.
  bool rivalFound = false;
  if (Dinosaur(b.species)) {
    int caged = -1;
    for (CreatureState& r : creatures_) {
      if (&r == &b || r.health <= 0 || !Dinosaur(r.species) || std::abs(r.y - b.y) >= 22) continue;
      const float dx = std::abs(r.x - b.x);
      // Rivals closer than 75 cells always face off. Between 75 and 110 they do so only if this
      // body is caged, which is worked out at most once per turn because it scans many cells.
      if (dx >= 75) {
        if (dx >= 110) continue;
        if (caged < 0) caged = Caged(world, b) ? 1 : 0;
        if (caged == 0) continue;
      }
      rivalFound = true;
      b.direction = Toward(b.x, r.x);
      Act(b, static_cast<int>(BodyAction::Fighting), 0.8f);
      // Heights of 50 and 40 put the striking distance at 72 cells. Inside it the body stands its
      // ground even while the cooldown prevents a strike.
      if (dx < 0.8f * (h + SpeciesOf(r).Height())) {
        if (b.cooldown <= 0 && Reach(world, b, r)) {
          b.strikeTime = 0.8f;
          b.strikeHit = false;
          b.cooldown = 1.25f;
          b.strikeTarget = r.id;
        }
        speed = 0;
      } else {
        speed = 17;
      }
      // The first rival in creature order is taken, not the nearest.
      break;
    }
  }

  if (NewestGroundInteractions(b, world)) return;

  // Skipped during a face-off, as choosing prey would overwrite the direction and speed just set.
  if (!rivalFound) ChooseAndPursue(b, world, speed);

  if (b.species == 12) Trample(b, world);

  const float g = Ground(world, b.x, b.y);
  // A body more than 0.3 above the ground falls and does not walk; Walk resets the vertical speed
  // once it is down.
  if (b.y > g + 0.3f) {
    b.vy -= 65 * dt;
    b.y = std::max(g, b.y + b.vy * dt);
    return;
  }
  Walk(b, world, b.species == 125 ? WormCrawlSpeed(b) : speed, dt);
}

// Picks the nearest prey or threat, or something to graze on when there is neither, and sets
// direction and speed to suit. The speed argument is left unchanged when no target is found.
void LifeWorld::ChooseAndPursue(CreatureState& b, SandWorld& world, float& speed) {
  const float h = SpeciesOf(b).Height();
  const bool neverFlees = b.species == 102 || b.species == 103;
  CreatureState* pursuit = nullptr;
  CreatureState* graze = nullptr;
  float pursuitD = 100, grazeD = 100;
  bool prey = false, threat = false;
  for (CreatureState& o : creatures_) {
    if (&o == &b || o.health <= 0 || std::abs(o.x - b.x) > 100.01f) continue;
    // Species 2 chases species 1, and 1 flees 2, whatever the food web says about the pair.
    const bool isPrey = FoodWeb::Eats(b.species, o.species) || (b.species == 2 && o.species == 1);
    const bool isThreat = (!neverFlees && FoodWeb::Eats(o.species, b.species)) || (b.species == 1 && o.species == 2);
    const float d = std::hypot(o.x - b.x, o.y - b.y);
    if (isPrey || isThreat) {
      if (d >= pursuitD || !Reach(world, b, o)) continue;
      pursuitD = d;
      pursuit = &o;
      prey = isPrey;
      threat = isThreat;
    } else if (pursuit == nullptr && d < grazeD && Grazes(b.species, o.species) &&
               (!NibbleOnly(o.species) || o.growth > 0.6f) && Reach(world, b, o)) {
      grazeD = d;
      graze = &o;
    }
  }
  CreatureState* target = pursuit != nullptr ? pursuit : graze;
  const float d = pursuit != nullptr ? pursuitD : grazeD;
  // At zero distance there is no side to turn to, so the current heading stays.
  if (target == nullptr || d <= 0) return;

  // If the two would eat each other, hunting wins over fleeing.
  const bool flee = threat && !prey;
  b.direction = flee ? -Toward(b.x, target->x) : Toward(b.x, target->x);
  speed = std::max(SpeciesOf(b).Speed(), PursuitSpeed(b.species, pursuit == nullptr) * BodyScale);
  if (b.species == 2 && target->species == 1) {
    if (d < 23 * BodyScale) speed = 0;
    // Must come before Act below sets Chasing, so that a chase is counted when it starts and not
    // on each turn it lasts.
    if (b.action != static_cast<int>(BodyAction::Chasing)) CountUp(Chases);
  }
  Act(b, static_cast<int>(flee ? BodyAction::Fleeing : BodyAction::Chasing), 0.4f);
  if (pursuit != nullptr) {
    // The food web is asked again because species 2 may chase species 1 without eating it.
    if (prey && FoodWeb::Eats(b.species, target->species) && d < CatchReach(b.species) &&
        std::abs(target->y - b.y) < 30)
      Eat(b, *target);
  } else if (d < 0.9f * h + 6 && b.cooldown <= 0) {
    Graze(b, *target);
  }
}

void LifeWorld::Trample(CreatureState& e, SandWorld& world) {
  const float h = SpeciesOf(e).Height();
  for (CreatureState& o : creatures_) {
    if (&o == &e || o.health <= 0) continue;
    const bool object = Is(o.species, SpeciesCategory::Objects);
    if (!object && o.species != 7) continue;
    // Skips objects already flattened; otherwise each pass would count another stomp and raise
    // more smoke.
    if (o.action == static_cast<int>(BodyAction::Crushed)) continue;
    // A trampler of height 60 reaches an object of height 20 at 27 + 15 + 2 = 44 cells.
    const float reach = 0.45f * h + (object ? 0.75f : 0.18f) * SpeciesOf(o).Height() + 2;
    if (std::abs(o.x - e.x) >= reach || std::abs(o.y - e.y) >= 15 || !Reach(world, e, o)) continue;
    CountUp(Stomps);
    Act(e, static_cast<int>(BodyAction::Stomping), 1);
    e.cooldown = 1;
    if (object) {
      o.health = 20;
      // So long a time keeps the object flat in practice, and for vehicles Step does not count it
      // down.
      Act(o, static_cast<int>(BodyAction::Crushed), 100000);
      const int cx = Trunc(e.x), cy = Trunc(e.y) + 8;
      // Fills a disc of radius 3 with smoke, touching only empty cells.
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
          if (dx * dx + dy * dy <= 9) FillEmpty(world, cx + dx, cy + dy, Element::Smoke);
    } else {
      o.health = -1;
    }
  }
}

void LifeWorld::Walk(CreatureState& b, SandWorld& world, float speed, float dt) {
  const float h = SpeciesOf(b).Height();
  b.vy = 0;
  const float nx = b.x + speed * b.direction * dt;
  // Column probed for hazards on open ground; when a wall is found it becomes the column BreakWall
  // works around.
  int look = Trunc(nx + b.direction * 0.8f * h);
  int wallX = 0;
  bool wall = DinosaurForwardWall(b, world, nx, wallX);
  if (wall) {
    look = wallX;
  } else if (h * 1.1f > 4) {
    const int steps = static_cast<int>(std::ceil(0.8f * h));
    for (int i = 1; i <= steps && !wall; ++i) {
      const int col = Trunc(nx + b.direction * static_cast<float>(i));
      for (int off = 4; static_cast<float>(off) < 1.1f * h; off += 3)
        if (Barrier(world.Get(col, Trunc(b.y) + off))) {
          wall = true;
          look = col;
          break;
        }
    }
  }

  const bool breaker = b.species == 11 || b.species == 12 || Dinosaur(b.species);
  if (wall) {
    // Stress grows by one per second against a wall and fades at a quarter of that rate on open
    // ground, so short gaps do not undo it.
    b.stress += dt;
    if (!breaker) {
      b.direction = -b.direction;
    } else if (b.cooldown <= 0) {
      if (b.species == 11) {
        CountUp(Roars);
        b.roarTime = 1.5f;
        Act(b, static_cast<int>(BodyAction::Roaring), 1.5f);
      } else {
        Act(b, static_cast<int>(BodyAction::BreakingOut), 0.8f);
      }
      // Set before the attempt, so a failed break also has to wait before the next one.
      b.cooldown = 1.2f;
      if (b.stress > 0.7f && BreakWall(b, world, look)) {
        CountUp(Escapes);
        Act(b, static_cast<int>(BodyAction::BreakingOut), 0.8f);
      }
    }
  } else {
    b.stress = std::max(0.0f, b.stress - 0.25f * dt);
    // Searching from 4 above the feet lets the body climb small steps. A rise of more than 4, a
    // drop of more than 12 or a hazard ahead turns it back.
    const float g = Ground(world, nx, b.y + 4);
    if (g > b.y + 4 || g < b.y - 12 || Hazard(world.Get(look, Trunc(b.y) + 2))) {
      b.direction = -b.direction;
      Act(b, static_cast<int>(BodyAction::Fleeing), 0.5f);
    } else {
      b.x = nx;
      b.y = g;
      if ((b.species == 20 || b.species == 18) && std::sin(5 * b.age) > 0.92f) {
        b.vy = 13;
        // The lift of 0.6 is more than the 0.3 tolerance in LandBehaviour, so on its next walking
        // turn it takes the falling branch and the upward speed carries the hop.
        b.y = g + 0.6f;
        return;
      }
    }
  }
  // Uncaged, the roar is allowed in one second out of nine, when the whole seconds of age divide
  // by 9.
  if (b.species == 11 && b.cooldown <= 0 && (Caged(world, b) || Trunc(b.age) % 9 == 0)) LionRoar(b);
}

// Clears a strip five columns wide around look, from the feet to a little above the head, and
// returns true if any cell went. Wood and glass give way at once, stone once stress passes 6 and
// copper once it passes 10.
bool LifeWorld::BreakWall(const CreatureState& b, SandWorld& world, int look) {
  const float h = SpeciesOf(b).Height();
  bool broke = false;
  for (int y = Trunc(b.y); static_cast<float>(y) < b.y + 1.3f * h + 2; ++y)
    for (int x = look - 2; x <= look + 2; ++x) {
      if (!world.Inside(x, y)) continue;
      const Element k = SandWorld::Kind(world.Get(x, y));
      const bool breaks = k == Element::Wood || k == Element::Glass || (k == Element::Stone && b.stress > 6) ||
                          (k == Element::Copper && b.stress > 10);
      if (!breaks) continue;
      world.Set(x, y, Element::Empty);
      broke = true;
    }
  return broke;
}

void LifeWorld::LionRoar(CreatureState& lion) {
  CountUp(Roars);
  lion.roarTime = 1.5f;
  Act(lion, static_cast<int>(BodyAction::Roaring), 1.5f);
  lion.cooldown = 5;
  const Vec2 c = Centre(lion);
  for (CreatureState& o : creatures_) {
    if (&o == &lion || !Walking(o.species) || Vec2::Distance(Centre(o), c) >= 70 * BodyScale) continue;
    // Turns each walking creature in range away from the roar; the next Walk carries it off unless
    // it picks a target first.
    o.direction = -Toward(o.x, lion.x);
    Act(o, static_cast<int>(BodyAction::Fleeing), 1);
  }
}

}  // namespace Kestrum2D
