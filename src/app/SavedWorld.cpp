/*
 * Turns a SavedWorld into JSON text and back. ToJson writes the fields one after another through
 * Writer, while FromJson parses the whole text and copies the known keys over the defaults of a
 * new SavedWorld, so a missing key keeps its default and an unknown one is ignored. Wrong types
 * and integers that don't fit their field end in InvalidDataError; whether the array lengths match
 * the width and height isn't checked here. A new field needs its key on both sides, or it is lost
 * on reload.
 */
#include "app/SavedWorld.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "world/WorldErrors.h"

namespace Kestrum2D {

using Json = nlohmann::ordered_json;

namespace {

// Marked noreturn, so the readers can use a value right after the check that guards it.
[[noreturn]] void Invalid() { throw InvalidDataError("Invalid save"); }

// Reads an integer and refuses one that T can't hold, instead of letting the cast wrap it. For an
// 8-bit unsigned T, 300 fails against 255 and -1 fails against 0. A number written as 3.0 is a
// floating-point value to the parser and is refused too.
template <class T>
T Integer(const Json& value) {
  if (!value.is_number_integer()) Invalid();
  if (value.is_number_unsigned()) {
    auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) Invalid();
    return static_cast<T>(v);
  }
  auto v = value.get<std::int64_t>();
  // The v > 0 test comes first because a negative v cast to unsigned would become huge and be
  // refused even where T allows it.
  if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
      (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
    Invalid();
  return static_cast<T>(v);
}

// An absent key leaves the field as it was; a null is not an integer and is refused.
template <class T>
void ReadInteger(const Json& record, const char* key, T& field) {
  auto it = record.find(key);
  if (it != record.end()) field = Integer<T>(*it);
}

void ReadBool(const Json& record, const char* key, bool& field) {
  auto it = record.find(key);
  if (it == record.end()) return;
  if (!it->is_boolean()) Invalid();
  field = it->get<bool>();
}

template <class T>
void ReadArray(const Json& record, const char* key, std::vector<T>& field) {
  auto it = record.find(key);
  if (it == record.end()) return;
  if (!it->is_array()) Invalid();
  std::vector<T> values;
  // The values are gathered aside, so a bad element throws before the field is touched.
  values.reserve(it->size());
  for (const Json& v : *it) values.push_back(Integer<T>(v));
  field = std::move(values);
}

// Absent and null both leave the field without a value, while an empty array gives it an empty
// vector.
template <class T>
void ReadOptionalArray(const Json& record, const char* key, std::optional<std::vector<T>>& field) {
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return;
  std::vector<T> values;
  ReadArray(record, key, values);
  field = std::move(values);
}

// A JSON number as a float; null (how a NaN would be written) reads as NaN, and a magnitude
// beyond the float range as an infinity, for the layers' own checks to refuse.
float Float(const Json& value) {
  if (value.is_null()) return std::numeric_limits<float>::quiet_NaN();
  if (!value.is_number()) Invalid();
  const double v = value.get<double>();
  // Casting a double beyond the float range is undefined, so a value such as 1e39 has to be caught
  // before the cast.
  if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

void ReadFloat(const Json& record, const char* key, float& field) {
  auto it = record.find(key);
  if (it != record.end()) field = Float(*it);
}

// An array of records under key, each entry an object read by read; absent or null: left absent.
template <class T, class Read>
void ReadRecords(const Json& record, const char* key, std::optional<std::vector<T>>& field, const char* badEntry,
                 Read read) {
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return;
  if (!it->is_array()) Invalid();
  std::vector<T> values;
  values.reserve(it->size());
  for (const Json& entry : *it) {
    // An entry that isn't an object gets the caller's own message; a key that isn't an array gets
    // the general one.
    if (!entry.is_object()) throw InvalidDataError(badEntry);
    values.push_back(read(entry));
  }
  field = std::move(values);
}

// Absent devices are written as an empty array, so they load back as a present but empty list.
// ToJson treats corrosion and temperature differently and leaves their keys out.
Json DevicesJson(const std::optional<std::vector<CircuitDevice>>& devices) {
  Json array = Json::array();
  if (devices)
    for (const CircuitDevice& d : *devices)
      array.push_back(Json{{"type", d.type}, {"x", d.x}, {"y", d.y}, {"closed", d.closed}, {"lit", d.lit}});
  return array;
}

// The library writes a NaN or an infinity here as null, which ReadFloat turns into NaN on loading.
Json FireworksJson(const std::optional<std::vector<PyroParticle>>& particles) {
  Json array = Json::array();
  if (particles)
    for (const PyroParticle& p : *particles)
      array.push_back(Json{{"x", p.x}, {"y", p.y}, {"vx", p.vx}, {"vy", p.vy}, {"time", p.time}, {"color", p.color},
                           {"rocket", p.rocket}});
  return array;
}

// Only the outer kind is checked, array or object as the flag says; the contents are kept as they
// are for whoever reads them later.
void ReadJson(const Json& record, const char* key, Json& field, bool array) {
  auto it = record.find(key);
  if (it == record.end()) return;
  if (array ? !it->is_array() : !it->is_object()) Invalid();
  field = *it;
}

}  // namespace

namespace {

// Writes the record by hand: the cell arrays are millions of numbers, and building them as
// JSON values first would cost many times the text itself.
class Writer {
 public:
  explicit Writer(size_t reserve) { out_.reserve(reserve); }

  template <class T>
  void Int(const char* key, T value) {
    Key(key);
    Number(value);
  }
  void Bool(const char* key, bool value) {
    Key(key);
    out_ += value ? "true" : "false";
  }
  // to_chars gives the shortest text that reads back as the same float. It would write a NaN or an
  // infinity as a word that JSON can't hold, so the caller must pass a finite value.
  void Float(const char* key, float value) {
    Key(key);
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out_.append(buffer, end);
  }
  template <class T>
  void Array(const char* key, const std::vector<T>& values) {
    Key(key);
    out_ += '[';
    for (size_t i = 0; i < values.size(); ++i) {
      if (i) out_ += ',';
      Number(values[i]);
    }
    out_ += ']';
  }
  void Raw(const char* key, const Json& value) {
    Key(key);
    out_ += value.dump();
  }
  // Moves the text out, so it is the last call on a Writer, and at least one key must have been
  // written to open the object.
  std::string Finish() {
    out_ += '}';
    return std::move(out_);
  }

 private:
  // Empty output marks the first key, which opens the object; later keys start with a comma. Width
  // 4 and height 3 give {"width":4,"height":3 until Finish adds the brace. Keys aren't escaped, so
  // they must be plain names.
  void Key(const char* key) {
    out_ += out_.empty() ? '{' : ',';
    out_ += '"';
    out_ += key;
    out_ += "\":";
  }
  template <class T>
  void Number(T value) {
    // The longest 64-bit integer takes 20 characters, so 24 are enough and the result needs no
    // error check.
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out_.append(buffer, end);
  }

  std::string out_;
};

}  // namespace

std::string SavedWorld::ToJson() const {
  // A first guess at the size, to save repeated growth: 1000 cells reserve 20096 characters. A
  // longer text still fits, as the string grows.
  Writer w(cells.size() * 16 + 4096);
  w.Int("version", version);
  w.Int("width", width);
  w.Int("height", height);
  w.Int("tick", tick);
  w.Int("scene", scene);
  w.Int("galleryPage", galleryPage);
  w.Int("cooled", cooled);
  w.Int("burned", burned);
  w.Int("progress", progress);
  w.Int("explosions", explosions);
  w.Int("grown", grown);
  w.Int("corroded", corroded);
  w.Int("seed", seed);
  w.Bool("power", power);
  w.Array("cells", cells);
  if (corrosion) w.Array("corrosion", *corrosion);
  w.Array("life", life);
  if (temperature) w.Array("temperature", *temperature);
  w.Raw("creatures", creatures);
  w.Array("lifeStats", lifeStats);
  w.Raw("devices", DevicesJson(devices));
  w.Raw("fireworks", FireworksJson(fireworks));
  w.Int("launched", launched);
  w.Int("bursts", bursts);
  // JSON has no NaN; an unusable speed is written as 0, which loads as 1.
  w.Float("playback", std::isfinite(playback) ? playback : 0.0f);
  w.Int("brushRadius", brushRadius);
  w.Bool("hasPlayground", hasPlayground);
  w.Raw("playground", playground);
  return w.Finish();
}

SavedWorld SavedWorld::FromJson(const std::string& text) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // line refuses along with a top level that isn't an object.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) Invalid();
  SavedWorld s;
  try {
    ReadInteger(j, "version", s.version);
    ReadInteger(j, "width", s.width);
    ReadInteger(j, "height", s.height);
    ReadInteger(j, "tick", s.tick);
    ReadInteger(j, "scene", s.scene);
    ReadInteger(j, "galleryPage", s.galleryPage);
    ReadInteger(j, "cooled", s.cooled);
    ReadInteger(j, "burned", s.burned);
    ReadInteger(j, "progress", s.progress);
    ReadInteger(j, "explosions", s.explosions);
    ReadInteger(j, "grown", s.grown);
    ReadInteger(j, "corroded", s.corroded);
    ReadInteger(j, "seed", s.seed);
    ReadBool(j, "power", s.power);
    ReadArray(j, "cells", s.cells);
    ReadOptionalArray(j, "corrosion", s.corrosion);
    ReadArray(j, "life", s.life);
    ReadOptionalArray(j, "temperature", s.temperature);
    ReadJson(j, "creatures", s.creatures, true);
    ReadArray(j, "lifeStats", s.lifeStats);
    ReadRecords(j, "devices", s.devices, "Invalid circuit component", [](const Json& e) {
      CircuitDevice d;
      ReadInteger(e, "type", d.type);
      ReadInteger(e, "x", d.x);
      ReadInteger(e, "y", d.y);
      ReadBool(e, "closed", d.closed);
      ReadBool(e, "lit", d.lit);
      return d;
    });
    ReadRecords(j, "fireworks", s.fireworks, "Invalid firework particle", [](const Json& e) {
      PyroParticle p;
      ReadFloat(e, "x", p.x);
      ReadFloat(e, "y", p.y);
      ReadFloat(e, "vx", p.vx);
      ReadFloat(e, "vy", p.vy);
      ReadFloat(e, "time", p.time);
      ReadInteger(e, "color", p.color);
      ReadBool(e, "rocket", p.rocket);
      return p;
    });
    ReadInteger(j, "launched", s.launched);
    ReadInteger(j, "bursts", s.bursts);
    if (auto it = j.find("playback"); it != j.end()) {
      if (it->is_number()) s.playback = it->get<float>();
      else if (it->is_null()) s.playback = std::numeric_limits<float>::quiet_NaN();
      else Invalid();
    }
    ReadInteger(j, "brushRadius", s.brushRadius);
    ReadBool(j, "hasPlayground", s.hasPlayground);
    ReadJson(j, "playground", s.playground, false);
  } catch (const nlohmann::json::exception&) {
    // Library errors become the same InvalidDataError as the readers' own. Those thrown by the
    // readers aren't caught here, so the messages for bad devices and particles get through.
    Invalid();
  }
  return s;
}

}  // namespace Kestrum2D
