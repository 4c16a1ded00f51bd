/*
 * Builds the constants and collision outline of a vehicle species from its height and a few
 * ratios, and derives tuned copies from a finished profile.
 */
#include "life/vehicles/VehiclePhysicsProfile.h"

#include <algorithm>
#include <cmath>

namespace Kestrum2D {

VehiclePhysicsProfile::VehiclePhysicsProfile(float height, float ownSpeed, float mass, float friction,
                                             float restitution, float toughness, float width, float axle,
                                             float speed)
    : Mass(mass), Friction(friction), Restitution(restitution), Toughness(toughness) {
  HalfWidth = 0.5f * width * height;
  AxleHalfWidth = 0.5f * axle * height;
  Top = 0.84f * height;
  Bottom = 0.18f * height;
  // Heavier vehicles pick up speed more slowly: mass 4 gives 9. Mass must be above 0.
  Acceleration = 18.0f / std::sqrt(mass);
  // A speed of 0 is kept and gives a vehicle that does not drive itself.
  Cruise = speed >= 0 ? speed : ownSpeed;

  const float w = HalfWidth;
  auto corners = std::make_shared<Outline>(Outline{{{-w, Bottom},
                                                    {w, Bottom},
                                                    {0.88f * w, 0.7f * Top},
                                                    {0.48f * w, Top},
                                                    {-0.55f * w, Top},
                                                    {-w, 0.67f * Top}}});
  auto hull = std::make_shared<std::vector<Vec2>>();
  for (std::size_t i = 0; i < corners->size(); ++i) {
    const Vec2 a = (*corners)[i];
    const Vec2 b = (*corners)[(i + 1) % corners->size()];
    // The end corner is left to the next edge, which starts with it, so no point is doubled. An
    // edge of length 3 gets 5 points, 0.6 apart.
    const int n = static_cast<int>(std::ceil(Vec2::Distance(a, b) / 0.7f));
    for (int j = 0; j < n; ++j)
      hull->push_back(a + (b - a) * std::clamp(static_cast<float>(j) / static_cast<float>(n), 0.0f, 1.0f));
  }
  Vertices = std::move(corners);
  Hull = std::move(hull);
}

std::shared_ptr<const VehiclePhysicsProfile> VehiclePhysicsProfile::Tuned(float engine, float grip,
                                                                          float armour) const {
  // The copy shares the outline pointers, so the base stays unchanged and tuning cannot alter the
  // shape. Engine scales both acceleration and cruise speed.
  std::shared_ptr<VehiclePhysicsProfile> t(new VehiclePhysicsProfile(*this));
  t->Friction = Friction * grip;
  t->Toughness = Toughness * armour;
  t->Acceleration = Acceleration * engine;
  t->Cruise = Cruise * engine;
  return t;
}

}  // namespace Kestrum2D
