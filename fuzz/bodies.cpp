// Saved bodies and life counters as a world file holds them, some with every number pushed to
// an extreme, restored onto a small grid and stepped: nothing may turn into NaN or infinity, no
// counter may go negative, and the bodies must save again.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>
#include <vector>

#include "FuzzInput.h"
#include "life/BodyRecords.h"
#include "life/LifeWorld.h"
#include "world/SandWorld.h"

using namespace Kestrum2D;

namespace {

// Sets every number of a saved body to one extreme value (the first input byte picks which).
void PushToExtremes(Engine::JsonValue& body, std::uint8_t pick) {
  const double extremes[] = {3.4e38, -3.4e38, 1e30, 1e9, 2147483647.0, 1.0e-40, 4e6, 0.8};
  const double value = extremes[pick % 8];
  for (auto& [key, field] : body.items())
    if (field.is_number_float() || (key != "species" && key != "id" && field.is_number())) field = value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::uint8_t flags = data[0];
  Engine::JsonValue json;
  try {
    json = Engine::JsonValue::parse(FuzzInput::Text(data + 1, size - 1));
  } catch (const std::exception&) {
    return 0;
  }
  if (!json.is_object()) return 0;
  Engine::JsonValue bodies = json.value("creatures", Engine::JsonValue::array());
  if ((flags & 1) && bodies.is_array())
    for (Engine::JsonValue& b : bodies)
      if (b.is_object()) PushToExtremes(b, flags >> 1);
  std::vector<std::int32_t> stats;
  if (json.contains("lifeStats") && json["lifeStats"].is_array())
    for (const auto& v : json["lifeStats"])
      if (v.is_number_integer()) stats.push_back(v.get<std::int32_t>());
  if (flags & 2) stats.assign(13, std::numeric_limits<std::int32_t>::max());

  SandWorld::Configure(160, 120);
  SandWorld world;
  world.Rect(0, 0, 160, 8, Element::Stone);
  LifeWorld life;
  try {
    const std::vector<CreatureState> records = BodyRecords::FromJson(bodies);
    life.Restore(&records, world);
    life.RestoreStats(&stats);
  } catch (const std::exception&) {
    SandWorld::Configure(320, 300);
    return 0;
  }
  for (int k = 0; k < 40; ++k) life.Step(world, 0.025f);
  for (const CreatureState& c : life.Creatures())
    if (!BodyRecords::AllFinite(c)) std::abort();
  for (std::int32_t n : life.SaveStats())
    if (n < 0) std::abort();
  BodyRecords::FromJson(BodyRecords::ToJson(life.Snapshot()));
  SandWorld::Configure(320, 300);
  return 0;
}
