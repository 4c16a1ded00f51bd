/*
 * Gives action codes their labels and makes body copies with their surface maps filled in.
 */
#include "life/CreatureState.h"

#include <array>

#include "life/LifeWorld.h"

namespace Kestrum2D {

std::string_view BodyActionLabel(int action) {
  static constexpr std::array<std::string_view, 17> kLabels = {
      "ROAMING", "CHASING",  "FLEEING", "SWATTING", "FIGHTING", "ROARING",  "STOMPING", "POLLINATING", "BREAKING OUT",
      "CRUSHED", "FEEDING",  "ROAMING", "ROAMING",  "SPRAYING", "BRAKING",  "WORKING",  "LAUNCHING"};
  // The bounds must match the table's 17 entries; checking before the cast keeps a negative code
  // from becoming a huge index.
  if (action < 1 || action > 16) return kLabels[0];
  return kLabels[static_cast<std::size_t>(action)];
}

CreatureState CreatureState::Copy() const {
  CreatureState c = *this;
  LifeWorld::Surface(c);
  return c;
}

}  // namespace Kestrum2D
