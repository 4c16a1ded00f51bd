/*
 * Copies the creatures and counters out for saving and takes them back in with checks. Loading
 * works on a separate list and replaces the live one after the last check has passed, so refused
 * data throws and leaves the world as it was. Both restoring methods may raise the identity
 * counter but do not lower it, which keeps ids from being reused.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "life/LifeWorld.h"
#include "life/vehicles/DynamicProps.h"
#include "world/SandWorld.h"
#include "world/WorldErrors.h"

namespace Kestrum2D {

namespace {

constexpr std::int32_t kMaxIdentity = std::numeric_limits<std::int32_t>::max();

[[noreturn]] void Refuse(const char* message) { throw InvalidDataError(message); }

bool Finite(float v) { return DynamicProps::Finite(v); }

// The largest magnitude a float of a body reaches in play: a timer counted up by ticks stops
// growing below 2^20 s, and everything else stays far inside it. Loaded values are held to it,
// so no later step overflows to an infinity or casts a value beyond int.
constexpr float kReach = 1048576.0f;

// A visitor for the body's field list: the float overload limits the value, and the template lets
// fields of other types pass unchanged.
struct Bound {
  void operator()(const char*, float& v) const { v = std::clamp(v, -kReach, kReach); }
  template <class F>
  void operator()(const char*, F&) const {}
};

}  // namespace

std::vector<CreatureState> LifeWorld::Snapshot() const {
  std::vector<CreatureState> out;
  out.reserve(creatures_.size());
  for (const CreatureState& c : creatures_) {
    if (c.Is(BodyReaction::Removed)) continue;
    CreatureState& copy = out.emplace_back(c.Copy());
    const auto bump = bumpUntil_.find(c.id);
    // The cool-downs live in a map beside the bodies, so each copy carries its own end time and
    // the clock to measure it by. With the clock at 12, an end of 15 is saved and an end of 11 is
    // written as 0.
    const bool cooling = bump != bumpUntil_.end() && bump->second > bumpClock_;
    copy.bumpUntil = cooling ? bump->second : 0;
    copy.bumpClock = bumpClock_;
  }
  return out;
}

void LifeWorld::ValidateReactionState(CreatureState& c, const SandWorld& world) {
  // Finiteness has to be checked before the timers, because a NaN is not below 0 and would pass
  // that test.
  const float finite[] = {c.x,           c.y,          c.direction,    c.age,         c.health,      c.growth,
                          c.burnTime,    c.feedTime,   c.homeX,        c.homeY,       c.trappedTime, c.wetTime,
                          c.oilTime,     c.air,        c.cooldown,     c.actionTime,  c.stress,      c.pollen,
                          c.reactionTime, c.strikeTime, c.recoil,      c.roarTime,    c.surfaceClock, c.dripClock,
                          c.immersion,   c.waterDepth, c.submergedTime, c.struggle,   c.gaspTime,    c.gaitDistance,
                          c.bumpUntil,   c.bumpClock};
  for (float v : finite)
    if (!Finite(v)) Refuse("Invalid body reaction state");

  // The small tolerances let rounded values through. The air limit depends on the species, so
  // Restore checks that the species is valid before it calls this.
  const bool inBounds = c.x >= 0 && c.x <= static_cast<float>(world.Width()) && c.y >= 0 &&
                        c.y <= static_cast<float>(world.Height()) && std::abs(std::abs(c.direction) - 1) <= 0.0001f &&
                        c.growth > 0 && c.growth <= 4 && c.health <= 100.0001f && c.air >= 0 &&
                        c.air <= AirCapacity(c.species) + 0.0001f && c.immersion >= 0 && c.immersion <= 1.0001f &&
                        c.struggle >= 0 && c.struggle <= 1.0001f && c.reaction >= 0 && c.reaction <= 3 &&
                        c.id >= 0 && c.captorId >= 0 && c.mealId >= 0;
  if (!inBounds) Refuse("Body reaction state is outside supported bounds");

  const float timers[] = {c.age,        c.burnTime,   c.feedTime,     c.trappedTime, c.wetTime,      c.oilTime,
                          c.cooldown,   c.actionTime, c.stress,       c.pollen,      c.reactionTime, c.strikeTime,
                          c.recoil,     c.roarTime,   c.surfaceClock, c.dripClock,   c.submergedTime, c.gaspTime,
                          c.gaitDistance, c.bumpUntil, c.bumpClock};
  for (float v : timers)
    if (v < 0) Refuse("Invalid body reaction timer");

  for (const std::vector<float>* map : {&c.heat, &c.wet, &c.charMap, &c.corrosionMap}) {
    // An empty map is legal and is filled in later by Surface. Any other size is refused, since
    // Index assumes the full grid.
    if (map->empty()) continue;
    if (map->size() != static_cast<std::size_t>(SurfaceN)) Refuse("Invalid body surface");
    for (float v : *map)
      if (!Finite(v) || v < 0 || v > 1.0001f) Refuse("Invalid body surface value");
  }

  DynamicProps::Validate(c);
  // Limiting comes last and changes the body instead of refusing it: a finite value of 2000000 in
  // a visited float field becomes 1048576.
  Bound bound;
  CreatureState::JsonFields(c, bound);
}

void LifeWorld::Restore(const std::vector<CreatureState>* bodies, const SandWorld& world) {
  // A null list means no creatures. The identity counter keeps its value.
  if (bodies == nullptr) {
    creatures_.clear();
    return;
  }
  if (bodies->size() > static_cast<std::size_t>(Limit)) Refuse("Too many creatures");
  std::vector<CreatureState> list;
  list.reserve(bodies->size());
  std::unordered_set<std::int32_t> seen;
  for (const CreatureState& entry : *bodies) {
    if (!ValidSpecies(entry.species)) Refuse("Invalid creature");
    CreatureState c = entry.Copy();
    ValidateReactionState(c, world);
    // Id 0 stands for "not assigned yet", so it may occur many times, while a real id must be
    // unique.
    if (c.id > 0 && !seen.insert(c.id).second) Refuse("Duplicate creature identity");
    list.push_back(std::move(c));
  }
  // New ids start above the loaded ones and the present counter. With the counter at 3, the ids 0,
  // 7, 0 become 8, 7, 9 and the counter ends at 10.
  std::int32_t next = IdentityFloor(list, nextIdentity_);
  for (CreatureState& c : list) {
    if (c.id != 0) continue;
    // Stopping here keeps the increment below from overflowing.
    if (next == kMaxIdentity) Refuse("Creature identities are exhausted");
    c.id = next++;
  }
  creatures_ = std::move(list);
  nextIdentity_ = next;
  // The bump cool-downs carry on where the saved world left them.
  bumpUntil_.clear();
  bumpClock_ = 0;
  // The latest clock among the bodies becomes the world's clock. It must be known in full before
  // the next loop decides which cool-downs are still running, so the two loops cannot be merged.
  for (const CreatureState& c : creatures_) bumpClock_ = std::max(bumpClock_, c.bumpClock);
  for (CreatureState& c : creatures_) {
    if (c.bumpUntil > bumpClock_) bumpUntil_[c.id] = c.bumpUntil;
    // From here on the map holds the live values, so the fields that carried them are emptied.
    c.bumpUntil = c.bumpClock = 0;
  }
}

std::vector<std::int32_t> LifeWorld::SaveStats() const {
  // RestoreStats reads these by position, so the order is part of the save format: twelve
  // counters, then the next free id.
  return {Eaten,  Burned, Extinguished, Swatted,  Chases,  Fights,
          Stomps, Roars,  Escapes,      Pollinated, PhysicalCollisions, MaterialBreaks,
          IdentityFloor(creatures_, nextIdentity_)};
}

void LifeWorld::RestoreStats(const std::vector<std::int32_t>* stats) {
  static const std::vector<std::int32_t> kZeros(12, 0);
  const std::size_t n = stats ? stats->size() : 0;
  // Ten entries carry the first ten counters, twelve add collisions and breaks, and thirteen add
  // the identity counter. A missing list or any other length is read as zeros, not refused.
  const std::vector<std::int32_t>& s = (n == 10 || n == 12 || n == 13) ? *stats : kZeros;
  std::int32_t a = IdentityFloor(creatures_, nextIdentity_);
  if (s.size() == 13) {
    if (s[12] <= 0) Refuse("Invalid saved creature identity counter");
    // The saved counter can raise the floor but not pull it below an id in use.
    a = std::max(a, s[12]);
  }
  std::int32_t* counters[] = {&Eaten, &Burned, &Extinguished, &Swatted, &Chases,
                              &Fights, &Stomps, &Roars, &Escapes, &Pollinated};
  // A counter only ever grows from 0.
  for (std::size_t i = 0; i < 10; ++i) *counters[i] = std::max(0, s[i]);
  PhysicalCollisions = s.size() >= 12 ? std::max(0, s[10]) : 0;
  MaterialBreaks = s.size() >= 12 ? std::max(0, s[11]) : 0;
  nextIdentity_ = a;
  // Impacts still queued come from before the load and must not be delivered after it.
  impactEvents_.clear();
}

}  // namespace Kestrum2D
