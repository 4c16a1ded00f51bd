/*
 * Turns bodies into a JSON array and back, driven by the field list that CreatureState declares.
 * Reading visits that list with FieldReader, which picks a Read overload by the field's type;
 * writing first visits it with FiniteCheck. A failure throws, so the caller gets the whole list or
 * nothing.
 */
#include "life/BodyRecords.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "world/WorldErrors.h"

namespace Kestrum2D {

using Engine::JsonValue;

namespace {

[[noreturn]] void WrongKind() { throw InvalidDataError("Invalid save"); }

void Read(const JsonValue& j, bool& v) {
  if (!j.is_boolean()) WrongKind();
  v = j.get<bool>();
}

void Read(const JsonValue& j, std::int32_t& v) {
  std::int64_t n = 0;
  // Handled before the signed case because a value of 2^63 or more would turn negative in an int64
  // and could slip past the range test.
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) WrongKind();
    n = static_cast<std::int64_t>(u);
  } else if (j.is_number_integer()) {
    n = j.get<std::int64_t>();
  } else if (j.is_number_float()) {
    const double d = j.get<double>();
    // Whole numbers stored as floats pass: 3.0 reads as 3, while 3.5 is refused. The negated
    // comparison also refuses NaN.
    if (!(d == std::floor(d))) WrongKind();
    // Must come before the cast, which is undefined for a double outside the target's range;
    // infinities stop here too.
    if (d < std::numeric_limits<std::int32_t>::min() || d > std::numeric_limits<std::int32_t>::max()) WrongKind();
    n = static_cast<std::int64_t>(d);
  } else {
    WrongKind();
  }
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) WrongKind();
  v = static_cast<std::int32_t>(n);
}

void Read(const JsonValue& j, float& v) {
  if (j.is_null()) {
    v = std::numeric_limits<float>::quiet_NaN();
    return;
  }
  if (!j.is_number()) WrongKind();
  const double d = j.get<double>();
  // Out-of-range values are mapped by hand because casting them to float is undefined.
  if (d > std::numeric_limits<float>::max()) v = std::numeric_limits<float>::infinity();
  else if (d < -std::numeric_limits<float>::max()) v = -std::numeric_limits<float>::infinity();
  else v = static_cast<float>(d);
}

void Read(const JsonValue& j, std::vector<float>& v) {
  v.clear();
  if (j.is_null()) return;  // a missing map
  if (!j.is_array()) WrongKind();
  v.resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) Read(j[i], v[i]);
}

struct FieldReader {
  const JsonValue& object;
  template <class F>
  void operator()(const char* key, F& field) {
    // A missing key leaves the field's default, so files written before a field existed still
    // load; unknown keys are ignored.
    auto it = object.find(key);
    if (it != object.end()) Read(*it, field);
  }
};

struct FiniteCheck {
  bool ok = true;
  void operator()(const char*, const float& v) { ok = ok && std::isfinite(v); }
  void operator()(const char*, const std::vector<float>& map) {
    for (float v : map) ok = ok && std::isfinite(v);
  }
  // Takes the integers and flags, which cannot be non-finite. For floats and maps the non-template
  // overloads win.
  template <class F>
  void operator()(const char*, const F&) {}
};

}  // namespace

bool BodyRecords::AllFinite(const CreatureState& body) {
  FiniteCheck check;
  CreatureState::JsonFields(body, check);
  return check.ok;
}

JsonValue BodyRecords::ToJson(std::span<const CreatureState> bodies) {
  JsonValue array = JsonValue::array();
  for (const CreatureState& c : bodies) {
    if (!AllFinite(c)) throw InvalidDataError("Invalid body reaction state");
    array.push_back(Engine::Json::ToJson(c));
  }
  return array;
}

std::vector<CreatureState> BodyRecords::FromJson(const JsonValue& array) {
  std::vector<CreatureState> bodies;
  if (array.is_null()) return bodies;
  if (!array.is_array()) WrongKind();
  bodies.reserve(array.size());
  for (const JsonValue& entry : array) {
    if (!entry.is_object()) throw InvalidDataError("Invalid creature");
    CreatureState c;
    FieldReader reader{entry};
    CreatureState::JsonFields(c, reader);
    bodies.push_back(std::move(c));
  }
  return bodies;
}

}  // namespace Kestrum2D
