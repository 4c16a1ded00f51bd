#pragma once
#include <algorithm>

namespace Kestrum2D {

// Garage upgrade multipliers of a vehicle, levels 0..5 (others are clamped).
struct VehicleTuning {
  static float Engine(int level) { return 1.0f + 0.05f * static_cast<float>(std::clamp(level, 0, 5)); }
  static float Grip(int level) { return 1.0f + 0.06f * static_cast<float>(std::clamp(level, 0, 5)); }
  static float Armour(int level) { return 1.0f + 0.08f * static_cast<float>(std::clamp(level, 0, 5)); }
};

}  // namespace Kestrum2D
