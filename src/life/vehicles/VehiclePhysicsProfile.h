#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Vec2.h"

namespace Kestrum2D {

// Physical constants of one wheeled vehicle species. Never changed after construction; a tuned
// copy shares the outline arrays of its base. Lengths are sized at body scale 1; the life world
// reads them through `LifeWorld::ProfileLength`.
class VehiclePhysicsProfile {
public:
  using Vec2 = Engine::Vec2;
  using Outline = std::array<Vec2, 6>;

  // H and S: the species' height and speed the profile is sized from; speed < 0 drives at S.
  VehiclePhysicsProfile(float height, float ownSpeed, float mass, float friction, float restitution, float toughness,
                        float width, float axle, float speed);

  // A new profile with grip, armour and engine applied; outlines shared with this one.
  std::shared_ptr<const VehiclePhysicsProfile> Tuned(float engine, float grip, float armour) const;

  float Mass = 0;
  float Friction = 0;
  float Restitution = 0;
  float Toughness = 0;
  float HalfWidth = 0;
  float AxleHalfWidth = 0;
  float Top = 0;
  float Bottom = 0;
  float Acceleration = 0;
  float Cruise = 0;
  std::shared_ptr<const Outline> Vertices;          // hull corners, x forward, y up
  std::shared_ptr<const std::vector<Vec2>> Hull;    // the same outline, at most 0.7 cells apart

private:
  VehiclePhysicsProfile() = default;
};

}  // namespace Kestrum2D
