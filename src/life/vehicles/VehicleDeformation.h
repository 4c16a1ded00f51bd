#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/Vec2.h"
#include "life/CreatureState.h"

namespace Kestrum2D {

// Dents and a bent chassis applied to one vehicle outline point in model units (100 = the
// species height, x forward, y up). The physics outline and the drawn model both read the body's
// damage fields through this, so what is drawn is what collides.
inline Engine::Vec2 DeformVehiclePoint(const CreatureState& b, float lx, float ly) {
  const float dmg = lx > 0 ? b.damageFront : b.damageRear;
  const float k = std::clamp((std::fabs(lx) - 32.0f) / 55.0f, 0.0f, 1.0f);
  ly -= std::max(ly - 19.0f, 0.0f) * dmg * k * 0.36f;
  lx -= (lx >= 0 ? 1.0f : -1.0f) * dmg * k * 19.0f;
  if (b.chassisDamage > 0.25f) ly += b.chassisDamage * std::sin(-0.13f * lx) * 1.7f;
  return {lx, ly};
}

}  // namespace Kestrum2D
