#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/storage/Json.h"

namespace Kestrum2D {

// Life state of a body (`reaction`).
enum class BodyReaction : std::int32_t { Alive = 0, Caught = 1, Dying = 2, Removed = 3 };

// What a body is doing (`action`). Bodies store 0..10 and 13..16; 11 and 12 are drawing poses of
// caught and dying bodies, 17 (burning) and 18 (struggling) are drawing poses only.
enum class BodyAction : std::int32_t {
  Roaming = 0,
  Chasing = 1,
  Fleeing = 2,
  Swatting = 3,
  Fighting = 4,
  Roaring = 5,
  Stomping = 6,
  Pollinating = 7,
  BreakingOut = 8,
  Crushed = 9,
  Feeding = 10,
  CaughtPose = 11,
  DyingPose = 12,
  Spraying = 13,
  Braking = 14,
  Working = 15,
  Launching = 16,
  BurningPose = 17,
  StrugglingPose = 18,
};

// Upper-case label of an action code; codes outside 1..16 read "ROAMING".
std::string_view BodyActionLabel(int action);

// One placed body. The field names are the keys of a saved body, in declaration order. Times are
// seconds, lengths cells, (x, y) the bottom centre. A surface map is empty until `Surface` gives
// it 480 values.
struct CreatureState {
  std::int32_t species = 0;
  float x = 0;
  float y = 0;
  float direction = 1;
  float age = 0;
  float health = 100;
  float vy = 0;
  float growth = 1;
  float burnTime = 0;
  float feedTime = 0;
  float homeX = 0;
  float homeY = 0;
  float trappedTime = 0;
  float wetTime = 0;
  float oilTime = 0;
  float air = 12;
  bool trapped = false;
  float cooldown = 0;
  float actionTime = 0;
  float stress = 0;
  float pollen = 0;
  std::int32_t action = 0;
  float gaitDistance = 0;
  std::int32_t id = 0;
  std::int32_t reaction = 0;
  std::int32_t captorId = 0;
  std::int32_t mealId = 0;
  std::int32_t strikeTarget = 0;
  std::int32_t waterHeld = 0;
  float reactionTime = 0;
  float strikeTime = 0;
  float recoil = 0;
  float roarTime = 0;
  float surfaceClock = 0;
  float dripClock = 0;
  bool strikeHit = false;
  float immersion = 0;
  float waterDepth = 0;
  float submergedTime = 0;
  float struggle = 0;
  float gaspTime = 0;
  bool headSubmerged = false;
  bool drowned = false;
  float vx = 0;
  float bodyTilt = 0;
  float angularVelocity = 0;
  float chassisDamage = 0;
  float damageFront = 0;
  float damageRear = 0;
  float suspensionFront = 0;
  float suspensionRear = 0;
  float impactTime = 0;
  bool wheelsSupported = false;
  // The bump cool-down: the body ignores collisions while the life world's collision clock
  // (`bumpClock`) is below `bumpUntil`. Filled in saved copies only (the life world keeps the
  // live values); `bumpUntil` is 0 without a cool-down, and both are 0 in older files.
  float bumpUntil = 0;
  float bumpClock = 0;
  std::vector<float> heat;
  std::vector<float> wet;
  std::vector<float> charMap;
  std::vector<float> corrosionMap;

  ENGINE_JSON_FIELDS(species, x, y, direction, age, health, vy, growth, burnTime, feedTime, homeX, homeY,
                     trappedTime, wetTime, oilTime, air, trapped, cooldown, actionTime, stress, pollen, action,
                     gaitDistance, id, reaction, captorId, mealId, strikeTarget, waterHeld, reactionTime, strikeTime,
                     recoil, roarTime, surfaceClock, dripClock, strikeHit, immersion, waterDepth, submergedTime,
                     struggle, gaspTime, headSubmerged, drowned, vx, bodyTilt, angularVelocity, chassisDamage,
                     damageFront, damageRear, suspensionFront, suspensionRear, impactTime, wheelsSupported, bumpUntil,
                     bumpClock, heat, wet, charMap, corrosionMap)

  // Deep copy that always holds four maps: existing maps are cloned, missing ones become zeros.
  CreatureState Copy() const;

  friend bool operator==(const CreatureState&, const CreatureState&) = default;

  BodyReaction Reaction() const { return static_cast<BodyReaction>(reaction); }
  bool Is(BodyReaction r) const { return reaction == static_cast<std::int32_t>(r); }
};

}  // namespace Kestrum2D
