/*
 * Builds the vehicle registry from one constant table and answers queries by species index. The
 * flags and base profiles are made on first use and stay fixed, while a second set of slots holds
 * tuned copies that take precedence. Mass reads the profile in force for a vehicle and estimates
 * other bodies from their height. Validate stands apart and checks the physical state of a single
 * body.
 */
#include "life/vehicles/DynamicProps.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "life/CreatureState.h"
#include "life/vehicles/VehicleTuning.h"
#include "world/WorldErrors.h"

namespace Kestrum2D {

namespace {

// The species is used unchecked as an array index by VehicleFlags and Profiles, so it must lie in
// 0..171. A row here is what makes a species a vehicle.
struct BaseRow {
  int species;
  float mass, friction, restitution, toughness, width, axle, speed;  // speed -1: the species' own
};

// The parked city car has speed 0: it only moves when pushed, blasted or dropped.
constexpr std::array<BaseRow, 14> kBase = {{
    {22, 1.1f, 0.84f, 0.12f, 300, 1.5f, 1.02f, 0},      // City car
    {61, 2.8f, 0.88f, 0.08f, 470, 1.5f, 1.02f, -1},     // Delivery truck
    {62, 3.9f, 1.1f, 0.06f, 650, 1.55f, 1.0f, -1},      // Farm tractor
    {63, 6.5f, 0.9f, 0.06f, 760, 1.78f, 1.32f, -1},     // City bus
    {64, 5.8f, 0.91f, 0.05f, 800, 1.74f, 1.26f, -1},    // Fire engine
    {77, 2.4f, 0.86f, 0.08f, 490, 1.5f, 1.02f, -1},     // Ambulance
    {78, 7.2f, 1.12f, 0.03f, 1050, 1.64f, 1.1f, -1},    // Bulldozer
    {96, 1.3f, 0.91f, 0.1f, 360, 1.5f, 1.02f, -1},      // Police car
    {97, 8.2f, 1.1f, 0.03f, 1120, 1.67f, 1.03f, -1},    // Excavator
    {98, 12.5f, 0.67f, 0.04f, 1400, 1.83f, 1.27f, -1},  // Steam locomotive
    {119, 7.5f, 0.85f, 0.06f, 920, 1.78f, 1.24f, -1},   // Fuel tanker
    {134, 0.48f, 1.0f, 0.05f, 220, 1.43f, 0.98f, -1},   // Bomb disposal robot
    {139, 5.4f, 0.94f, 0.05f, 780, 1.75f, 1.24f, -1},   // Wildfire water tender
    {148, 3.5f, 1.22f, 0.18f, 630, 1.45f, 1.0f, -1},    // Monster truck
}};

}  // namespace

const std::array<bool, SpeciesTable::Count>& DynamicProps::VehicleFlags() {
  static const std::array<bool, SpeciesTable::Count> flags = [] {
    std::array<bool, SpeciesTable::Count> f{};
    for (const BaseRow& r : kBase) f[static_cast<std::size_t>(r.species)] = true;
    return f;
  }();
  return flags;
}

// Sized from the authored height and speed, so the profiles never depend on the body scale in
// force when the registry is first used.
const DynamicProps::ProfileSlots& DynamicProps::Profiles() {
  // Slots of species without a row stay null, which is how Vehicle reports that there is no
  // profile. The profiles are const, so tuning has to make a copy.
  static const ProfileSlots slots = [] {
    ProfileSlots s{};
    for (const BaseRow& r : kBase) {
      const Species& sp = SpeciesTable::At(r.species);
      s[static_cast<std::size_t>(r.species)] = std::make_shared<const VehiclePhysicsProfile>(
          sp.height, sp.speed, r.mass, r.friction, r.restitution, r.toughness, r.width, r.axle, r.speed);
    }
    return s;
  }();
  return slots;
}

DynamicProps::ProfileSlots& DynamicProps::TunedSlots() {
  static ProfileSlots slots{};
  return slots;
}

// The pointer is borrowed. A tuned profile can be freed by the next SetTuning or ClearTuning, so
// callers should fetch it again rather than keep it.
const VehiclePhysicsProfile* DynamicProps::Vehicle(int species) {
  if (!SpeciesTable::Valid(species)) return nullptr;
  const auto i = static_cast<std::size_t>(species);
  if (const auto& t = TunedSlots()[i]) return t.get();
  return Profiles()[i].get();
}

float DynamicProps::Mass(const CreatureState& body) {
  if (const VehiclePhysicsProfile* p = IsVehicle(body.species) ? Vehicle(body.species) : nullptr) return p->Mass;
  // The cube of the height stands in for volume: height 50 gives 8e-6 * 125000 = 1. Height 10
  // would give 0.008 and is raised to 0.025. The floor keeps the result above zero, which matters
  // because the blast and contact code divides by it.
  const float h = SpeciesTable::Valid(body.species) ? SpeciesTable::At(body.species).Height() : 0.0f;
  const float k = body.species == 6 ? 2.0f : body.species == 12 ? 4.0f : body.species == 14 ? 2.0f : 1.0f;
  return std::max(0.025f, 8e-6f * h * h * h) * k;
}

// All exponent bits set marks an infinity or NaN. Testing the bits also works where fast-math lets
// the compiler assume that NaN never occurs.
bool DynamicProps::Finite(float v) {
  return (std::bit_cast<std::uint32_t>(v) & 0x7f800000u) != 0x7f800000u;
}

void DynamicProps::SetTuning(int species, int engineLevel, int gripLevel, int armourLevel) {
  if (!IsVehicle(species)) return;
  auto& slot = TunedSlots()[static_cast<std::size_t>(species)];
  // The copy is made from the base profile, not from the tuned one in the slot, so repeated calls
  // replace the levels instead of adding them up.
  if (engineLevel > 0 || gripLevel > 0 || armourLevel > 0)
    slot = Profiles()[static_cast<std::size_t>(species)]->Tuned(
        VehicleTuning::Engine(engineLevel), VehicleTuning::Grip(gripLevel), VehicleTuning::Armour(armourLevel));
  else
    slot.reset();
}

void DynamicProps::ClearTuning() {
  for (auto& slot : TunedSlots()) slot.reset();
}

void DynamicProps::Validate(CreatureState& body) {
  // Raising the remaining time comes before the checks, so it happens even when the body is then
  // rejected.
  if (body.action == static_cast<int>(BodyAction::Crushed) && IsVehicle(body.species))
    body.actionTime = std::max(body.actionTime, 100000.0f);
  const float fields[] = {body.vx,          body.vy,          body.bodyTilt,        body.angularVelocity,
                          body.chassisDamage, body.damageFront, body.damageRear,    body.suspensionFront,
                          body.suspensionRear, body.impactTime};
  // Finiteness is tested first for all ten fields. The impact time has no further bound, while the
  // others must also fit their ranges, such as a tilt within half a turn either way and damage
  // within 0..1.
  bool ok = true;
  for (float v : fields) ok = ok && Finite(v);
  auto unit = [](float v) { return v >= 0 && v <= 1; };
  ok = ok && std::abs(body.vx) <= 300 && std::abs(body.vy) <= 300 && std::abs(body.bodyTilt) <= 3.1415927f &&
       std::abs(body.angularVelocity) <= 20 && unit(body.chassisDamage) && unit(body.damageFront) &&
       unit(body.damageRear) && std::abs(body.suspensionFront) <= 20 && std::abs(body.suspensionRear) <= 20;
  if (!ok) throw InvalidDataError("Invalid physical body state");
}

}  // namespace Kestrum2D
