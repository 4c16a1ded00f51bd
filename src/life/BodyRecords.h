#pragma once
#include <span>
#include <vector>

#include "engine/storage/Json.h"
#include "life/CreatureState.h"

namespace Kestrum2D {

// The saved form of bodies: the world record's "creatures", one object per body keyed by field
// name. Reading fails with InvalidDataError: an entry that is no object is "Invalid creature", a
// field of the wrong kind "Invalid save". null reads as NaN and a number beyond the float range
// as an infinity, both refused when the bodies are restored.
struct BodyRecords {
  // Raises InvalidDataError("Invalid body reaction state") for a body holding a NaN or an
  // infinity: JSON cannot hold them, and the saved world would not load again.
  static Engine::JsonValue ToJson(std::span<const CreatureState> bodies);
  static std::vector<CreatureState> FromJson(const Engine::JsonValue& array);
  static bool AllFinite(const CreatureState& body);
};

}  // namespace Kestrum2D
