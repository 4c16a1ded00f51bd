/*
 * Reads and writes the creations index as JSON and advances it by one snap. Parse checks types but
 * not slot ranges, which are left to Tidy; Keep clamps and resizes for itself, so it also works on
 * an index that was never tidied.
 */
#include "app/worlds/CreationIndex.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "world/WorldErrors.h"

namespace Kestrum2D {

namespace {

[[noreturn]] void Refuse() { throw InvalidDataError("Invalid creations index"); }

std::int32_t Int32(const nlohmann::json& v) {
  if (!v.is_number_integer()) Refuse();
  const auto n = v.get<std::int64_t>();
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) Refuse();
  return static_cast<std::int32_t>(n);
}

}  // namespace

CreationIndex CreationIndex::Parse(const std::string& text) {
  // With exceptions switched off, broken text comes back as a discarded value and raises the same
  // error as a wrong shape.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) Refuse();
  CreationIndex index;
  index.version = j.contains("version") ? Int32(j["version"]) : 0;
  if (index.version <= 0) Refuse();
  if (j.contains("next")) index.next = Int32(j["next"]);
  if (!j.contains("order") || !j["order"].is_array() || !j.contains("days") || !j["days"].is_array()) Refuse();
  for (const auto& v : j["order"]) index.order.push_back(Int32(v));
  for (const auto& v : j["days"]) {
    if (v.is_null()) index.days.emplace_back();
    else if (v.is_string()) index.days.push_back(v.get<std::string>());
    else Refuse();
  }
  return index;
}

std::string CreationIndex::ToJson() const {
  nlohmann::ordered_json j;
  j["version"] = version;
  j["next"] = next;
  j["days"] = nlohmann::ordered_json::array();
  // An empty day is written as null, which Parse turns back into an empty string.
  for (const std::string& d : days) j["days"].push_back(d.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(d));
  j["order"] = order;
  return j.dump();
}

int CreationIndex::Keep(const std::string& today) {
  const int slot = std::clamp(next, 0, Slots - 1);
  // Removing the slot first keeps it from being listed twice: order 2, 1, 0 with next 1 becomes 1,
  // 2, 0, and next becomes 2.
  order.erase(std::remove(order.begin(), order.end(), slot), order.end());
  order.insert(order.begin(), slot);
  days.resize(Slots);
  days[static_cast<size_t>(slot)] = today;
  next = (slot + 1) % Slots;
  return slot;
}

}  // namespace Kestrum2D
