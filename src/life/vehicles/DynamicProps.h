#pragma once
#include <array>
#include <memory>

#include "life/tables/SpeciesTable.h"
#include "life/vehicles/VehiclePhysicsProfile.h"

namespace Kestrum2D {

struct CreatureState;

// The registry of wheeled vehicles: base profiles by species, garage-tuned copies, body masses
// and the check of the vehicle fields of restored bodies. Main thread only.
class DynamicProps {
public:
  // The tuned profile when the garage set one, else the base profile, else null.
  static const VehiclePhysicsProfile* Vehicle(int species);
  static bool IsVehicle(int species) { return SpeciesTable::Valid(species) && VehicleFlags()[species]; }
  static float Mass(const CreatureState& body);
  // False for an infinity or NaN.
  static bool Finite(float v);

  // Any level above 0 installs a tuned copy; all levels 0 or below remove it.
  static void SetTuning(int species, int engineLevel, int gripLevel, int armourLevel);
  static void ClearTuning();

  // Vehicle and motion fields of a restored body; InvalidDataError("Invalid physical body
  // state") when one is not finite or out of bounds. A crushed vehicle stays crushed.
  static void Validate(CreatureState& body);

private:
  using ProfileSlots = std::array<std::shared_ptr<const VehiclePhysicsProfile>, SpeciesTable::Count>;
  static const std::array<bool, SpeciesTable::Count>& VehicleFlags();
  static const ProfileSlots& Profiles();
  static ProfileSlots& TunedSlots();
};

}  // namespace Kestrum2D
