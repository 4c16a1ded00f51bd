#pragma once

namespace Kestrum2D {

// What a model reads of the body it draws: a few fields of the body record under their record
// names, and the pose values the life world computes for it (vehicle flag, squash, head turn).
// The renderer fills one per body before drawing; models never keep it.
struct ModelBody {
  int species = 0;
  float age = 0;
  float feedTime = 0;
  float roarTime = 0;
  float strikeTime = 0;
  int mealId = 0;
  // Vehicle dents and chassis bend, 0..1.
  float damageFront = 0;
  float damageRear = 0;
  float chassisDamage = 0;

  // From the life world's pose of the body.
  bool vehicle = false;
  float squash = 1;
  float headArticulation = 0;
};

}  // namespace Kestrum2D
