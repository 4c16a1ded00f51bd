/*
 * Converts a saved world to JSON text and back. ToJson appends fields to one string through
 * Writer, building Json values only for the smaller structured parts. FromJson drives Reader,
 * whose callbacks store scalars and number arrays straight into the record and collect lists of
 * objects as Json; those become typed entries once the parse has ended. The two directions meet
 * only in the key names, so a new field has to be added to both.
 */
#include "app/session/SavedWorld.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "life/BodyRecords.h"
#include "world/SandWorld.h"
#include "world/WorldErrors.h"

namespace Kestrum2D {

using Json = nlohmann::ordered_json;

namespace {

[[noreturn]] void Invalid() { throw InvalidDataError("Invalid save"); }

// A JSON integer (as the parser reports it) in the range of T.
template <class T>
T Checked(std::int64_t v) {
  // The upper bound is compared as unsigned, and only for positive v, so that a negative value is
  // not turned into a huge one. For uint16_t, -1 fails the first test and 65536 the second.
  if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
      (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
    Invalid();
  return static_cast<T>(v);
}
template <class T>
T Checked(std::uint64_t v) {
  if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) Invalid();
  return static_cast<T>(v);
}

// --- Circuit devices and firework particles: arrays of small objects ----------------------------

Json DevicesJson(const std::optional<std::vector<CircuitDevice>>& devices) {
  // A missing list and an empty one are both written as [], so a record without devices reads back
  // with an empty list. The same holds for the other list builders below.
  Json array = Json::array();
  if (devices)
    for (const CircuitDevice& d : *devices)
      array.push_back(Json{{"type", d.type}, {"x", d.x}, {"y", d.y}, {"closed", d.closed}, {"lit", d.lit}});
  return array;
}

Json FireworksJson(const std::optional<std::vector<PyroParticle>>& particles) {
  Json array = Json::array();
  if (particles)
    for (const PyroParticle& p : *particles)
      array.push_back(Json{{"x", p.x}, {"y", p.y}, {"vx", p.vx}, {"vy", p.vy}, {"time", p.time}, {"color", p.color},
                           {"rocket", p.rocket}});
  return array;
}

Json DebrisJson(const std::optional<std::vector<BlastDebris>>& debris) {
  Json array = Json::array();
  if (debris)
    for (const BlastDebris& d : *debris)
      array.push_back(Json{{"x", d.x}, {"y", d.y}, {"vx", d.vx}, {"vy", d.vy}, {"life", d.life}, {"maxLife", d.maxLife},
                           {"kind", d.kind}});
  return array;
}

Json ChargesJson(const std::optional<std::vector<CircuitWorld::ChargePoint>>& charges) {
  Json array = Json::array();
  if (charges)
    for (const CircuitWorld::ChargePoint& c : *charges) array.push_back(Json{{"x", c.x}, {"y", c.y}, {"seconds", c.seconds}});
  return array;
}

Json PendingBlastsJson(const std::optional<std::vector<PendingBlast>>& blasts) {
  Json array = Json::array();
  if (blasts)
    for (const PendingBlast& b : *blasts)
      array.push_back(Json{{"x", b.x}, {"y", b.y}, {"radius", b.radius}, {"powerful", b.powerful}});
  return array;
}

// Fields of one entry; a missing key keeps the field's default.
template <class T>
void EntryInteger(const Json& entry, const char* key, T& field) {
  auto it = entry.find(key);
  if (it == entry.end()) return;
  // The unsigned test comes first because is_number_integer is also true for unsigned values, and
  // a value above the int64 range would wrap if read as signed. A number written as 3.0 is a float
  // to the parser and is refused.
  if (it->is_number_unsigned()) field = Checked<T>(it->get<std::uint64_t>());
  else if (it->is_number_integer()) field = Checked<T>(it->get<std::int64_t>());
  else Invalid();
}

void EntryBool(const Json& entry, const char* key, bool& field) {
  auto it = entry.find(key);
  if (it == entry.end()) return;
  // The numbers 0 and 1 are not accepted in place of false and true.
  if (!it->is_boolean()) Invalid();
  field = it->get<bool>();
}

// null (how a NaN would be written) reads as NaN and a magnitude beyond the float range as an
// infinity, for the firework layer's own checks to refuse.
void EntryFloat(const Json& entry, const char* key, float& field) {
  auto it = entry.find(key);
  if (it == entry.end()) return;
  // The library writes an infinity as null too, so an infinite value also comes back as NaN.
  if (it->is_null()) {
    field = std::numeric_limits<float>::quiet_NaN();
    return;
  }
  if (!it->is_number()) Invalid();
  const double v = it->get<double>();
  // The range is tested on the double because casting a value outside the float range is
  // undefined. For example, 1e39 becomes infinity.
  if (v > std::numeric_limits<float>::max()) field = std::numeric_limits<float>::infinity();
  else if (v < -std::numeric_limits<float>::max()) field = -std::numeric_limits<float>::infinity();
  else field = static_cast<float>(v);
}

// Each entry must be an object; anything else is the layer's own "invalid entry".
template <class T, class Read>
std::vector<T> Entries(const Json& array, const char* badEntry, Read read) {
  std::vector<T> values;
  values.reserve(array.size());
  for (const Json& entry : array) {
    // badEntry is used only when the entry is not an object, such as a number in the fireworks
    // list. A field of the wrong type inside an entry raises "Invalid save" from the Entry
    // functions instead.
    if (!entry.is_object()) throw InvalidDataError(badEntry);
    values.push_back(read(entry));
  }
  return values;
}

// An empty object yields a default device, and keys not named here are ignored. Type and position
// are checked against their integer types, not against the grid.
std::vector<CircuitDevice> DevicesFrom(const Json& array) {
  return Entries<CircuitDevice>(array, "Invalid circuit component", [](const Json& e) {
    CircuitDevice d;
    EntryInteger(e, "type", d.type);
    EntryInteger(e, "x", d.x);
    EntryInteger(e, "y", d.y);
    EntryBool(e, "closed", d.closed);
    EntryBool(e, "lit", d.lit);
    return d;
  });
}

std::vector<PyroParticle> FireworksFrom(const Json& array) {
  return Entries<PyroParticle>(array, "Invalid firework particle", [](const Json& e) {
    PyroParticle p;
    EntryFloat(e, "x", p.x);
    EntryFloat(e, "y", p.y);
    EntryFloat(e, "vx", p.vx);
    EntryFloat(e, "vy", p.vy);
    EntryFloat(e, "time", p.time);
    EntryInteger(e, "color", p.color);
    EntryBool(e, "rocket", p.rocket);
    return p;
  });
}

std::vector<BlastDebris> DebrisFrom(const Json& array) {
  return Entries<BlastDebris>(array, "Invalid save", [](const Json& e) {
    BlastDebris d;
    EntryFloat(e, "x", d.x);
    EntryFloat(e, "y", d.y);
    EntryFloat(e, "vx", d.vx);
    EntryFloat(e, "vy", d.vy);
    EntryFloat(e, "life", d.life);
    EntryFloat(e, "maxLife", d.maxLife);
    EntryInteger(e, "kind", d.kind);
    return d;
  });
}

std::vector<CircuitWorld::ChargePoint> ChargesFrom(const Json& array) {
  return Entries<CircuitWorld::ChargePoint>(array, "Invalid save", [](const Json& e) {
    CircuitWorld::ChargePoint c;
    EntryFloat(e, "x", c.x);
    EntryFloat(e, "y", c.y);
    EntryFloat(e, "seconds", c.seconds);
    return c;
  });
}

std::vector<PendingBlast> PendingBlastsFrom(const Json& array) {
  return Entries<PendingBlast>(array, "Invalid save", [](const Json& e) {
    PendingBlast b;
    EntryInteger(e, "x", b.x);
    EntryInteger(e, "y", b.y);
    EntryInteger(e, "radius", b.radius);
    EntryBool(e, "powerful", b.powerful);
    return b;
  });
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
  // to_chars ignores the locale and writes the shortest text that reads back as the same float, so
  // 0.1f is written as 0.1. The value must be finite, because inf and nan are not JSON.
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
  // dump raises a library exception when a string in the value is not valid UTF-8, so ToJson can
  // throw.
  void Raw(const char* key, const Json& value) {
    Key(key);
    out_ += value.dump();
  }
  // Closes the record and moves the text out, so the Writer is finished after this call. At least
  // one field must have been written, because the opening brace comes from Key.
  std::string Finish() {
    out_ += '}';
    return std::move(out_);
  }

 private:
  void Key(const char* key) {
    // Empty output marks the first field, which opens the record with a brace; later fields are
    // separated by a comma. Keys are not escaped, so they must be free of quotes and backslashes.
    out_ += out_.empty() ? '{' : ',';
    out_ += '"';
    out_ += key;
    out_ += "\":";
  }
  template <class T>
  void Number(T value) {
    // The longest 64-bit integer takes 20 characters, so the buffer is large enough. An 8-bit
    // value comes out as decimal digits, not as a character.
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out_.append(buffer, end);
  }

  std::string out_;
};

}  // namespace

std::string SavedWorld::ToJson() const {
  // The reserve only limits regrowth and is no cap on the text. A 320 x 240 grid has 76800 cells
  // and reserves 1232896 bytes.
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
  // An absent corrosion or temperature array is left out altogether, so its absence survives a
  // save and load, unlike that of the object lists.
  if (corrosion) w.Array("corrosion", *corrosion);
  w.Array("life", life);
  if (temperature) w.Array("temperature", *temperature);
  w.Raw("creatures", BodyRecords::ToJson(creatures));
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
  // Added after the first records: older files lack them and older readers pass them over.
  w.Raw("debris", DebrisJson(debris));
  w.Raw("charges", ChargesJson(charges));
  w.Raw("pendingBlasts", PendingBlastsJson(pendingBlasts));
  return w.Finish();
}

namespace {

// Reads the record as the parser goes: the cell arrays go straight into their vectors, the
// records kept as JSON (bodies, devices, particles, playground) are built as values, unknown
// keys are skipped. Any value of the wrong kind or out of range is "Invalid save".
class Reader : public nlohmann::json_sax<Json> {
 public:
  explicit Reader(SavedWorld& s) : s_(s) {}

  // The arrays of small objects as read, when the record has them.
  std::optional<Json> creatures;
  std::optional<Json> devices;
  std::optional<Json> fireworks;
  std::optional<Json> debris;
  std::optional<Json> charges;
  std::optional<Json> pendingBlasts;

  // At the top level, null is NaN for playback, leaves corrosion and temperature unset as if the
  // key were missing, and is refused for the other known keys. Inside a built value it is kept for
  // the entry readers to judge.
  bool null() override {
    Scalar();
    if (Building()) return Add(Json());
    if (Top()) {
      if (key_ == "playback") s_.playback = std::numeric_limits<float>::quiet_NaN();
      else if (key_ != "corrosion" && key_ != "temperature" && Known()) Invalid();
      return true;
    }
    return Element();
  }
  bool boolean(bool v) override {
    Scalar();
    if (Building()) return Add(v);
    if (!Top()) return Element();
    if (key_ == "power") s_.power = v;
    else if (key_ == "hasPlayground") s_.hasPlayground = v;
    else if (Known()) Invalid();
    return true;
  }
  bool number_integer(number_integer_t v) override { return Integer(v); }
  bool number_unsigned(number_unsigned_t v) override { return Integer(v); }
  // The parser reports a number with a fraction or exponent here, and also an integer too large
  // for 64 bits. A width of 320.0 is therefore refused, although it is whole.
  bool number_float(number_float_t v, const string_t&) override {
    Scalar();
    if (Building()) return Add(v);
    if (Top()) {
      if (key_ == "playback") s_.playback = static_cast<float>(v);
      else if (Known()) Invalid();
      return true;
    }
    return Element();
  }
  // No field of the record itself is a string, so one is accepted only inside a built value, under
  // an unknown key or within skipped data.
  bool string(string_t& v) override {
    Scalar();
    if (Building()) return Add(v);
    if (Top() && !Known()) return true;
    if (Skipping()) return true;
    Invalid();
  }
  // JSON text cannot hold a binary value; the override exists because the base class demands it.
  bool binary(binary_t&) override { Invalid(); }

  bool start_object(std::size_t) override {
    // The outermost object is the record itself: it gets no mode, and its keys are handled one by
    // one at depth 1.
    if (depth_ == 0) {
      depth_ = 1;
      return true;
    }
    return Open(false);
  }
  bool start_array(std::size_t) override {
    if (depth_ == 0) Invalid();  // the record is an object
    return Open(true);
  }
  bool key(string_t& k) override {
    // Keys of a built object are held apart from key_, which goes on naming the field of the
    // record that contains them. Keys inside skipped data are dropped.
    if (Building()) pendingKey_ = k;
    else if (depth_ == 1) key_ = k;
    return true;
  }
  // The parser has already checked that the brackets match, so both kinds of end can share Close.
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { Invalid(); }

 private:
  // What happens to the contents of the open field: None at the top level, Numbers for a flat
  // number array, Build for a Json tree and Skip for an unknown key. Callbacks look at the mode
  // before key_, because key_ still names the field while its contents arrive.
  enum class Mode { None, Numbers, Build, Skip };
  // The record counts as level one, so an eighth level still opens and a ninth is refused, inside
  // skipped data too.
  static constexpr int MaxDepth = 8;

  bool Top() const { return depth_ == 1; }
  // The record itself must be an object.
  void Scalar() const {
    if (depth_ == 0) Invalid();
  }
  bool Building() const { return mode_ == Mode::Build; }
  bool Skipping() const { return mode_ == Mode::Skip; }
  // Separates a known field with a value of the wrong kind, which is refused, from an unknown key,
  // which is ignored. A field handled by the reader but absent from this list would have its wrong
  // values passed over silently.
  bool Known() const {
    static const char* const keys[] = {"version", "width", "height", "tick", "scene", "galleryPage", "cooled",
                                       "burned", "progress", "explosions", "grown", "corroded", "seed", "power",
                                       "cells", "corrosion", "life", "temperature", "creatures", "lifeStats",
                                       "devices", "fireworks", "launched", "bursts", "playback", "brushRadius",
                                       "hasPlayground", "playground", "debris", "charges", "pendingBlasts"};
    for (const char* k : keys)
      if (key_ == k) return true;
    return false;
  }
  // A scalar inside an array or object that is read as numbers or skipped.
  bool Element() {
    if (Skipping()) return true;
    Invalid();
  }

  // V is the parser's signed or unsigned 64-bit type and selects the matching Checked overload, so
  // values above the int64 range are judged correctly.
  template <class V>
  bool Integer(V v) {
    Scalar();
    if (Building()) return Add(v);
    if (Skipping()) return true;
    if (mode_ == Mode::Numbers) {
      Push(v);
      return true;
    }
    // The nested cases have returned by now, so key_ names a scalar of the record. An integer
    // given for a boolean or an array field matches no branch and is refused through Known.
    if (key_ == "version") s_.version = Checked<std::int32_t>(v);
    else if (key_ == "width") s_.width = Checked<std::int32_t>(v);
    else if (key_ == "height") s_.height = Checked<std::int32_t>(v);
    else if (key_ == "tick") s_.tick = Checked<std::int32_t>(v);
    else if (key_ == "scene") s_.scene = Checked<std::int32_t>(v);
    else if (key_ == "galleryPage") s_.galleryPage = Checked<std::int32_t>(v);
    else if (key_ == "cooled") s_.cooled = Checked<std::int32_t>(v);
    else if (key_ == "burned") s_.burned = Checked<std::int32_t>(v);
    else if (key_ == "progress") s_.progress = Checked<std::int32_t>(v);
    else if (key_ == "explosions") s_.explosions = Checked<std::int32_t>(v);
    else if (key_ == "grown") s_.grown = Checked<std::int32_t>(v);
    else if (key_ == "corroded") s_.corroded = Checked<std::int32_t>(v);
    else if (key_ == "seed") s_.seed = Checked<std::uint32_t>(v);
    else if (key_ == "launched") s_.launched = Checked<std::int32_t>(v);
    else if (key_ == "bursts") s_.bursts = Checked<std::int32_t>(v);
    else if (key_ == "brushRadius") s_.brushRadius = Checked<std::int32_t>(v);
    else if (key_ == "playback") s_.playback = static_cast<float>(v);
    else if (Known()) Invalid();
    return true;
  }

  enum class Target { Cells, Life, LifeStats, Corrosion, Temperature };

  // Starts the target array afresh, so when a key appears twice the last array replaces the first
  // instead of being appended to it. An empty list leaves corrosion or temperature present with no
  // elements, which differs from null.
  void Numbers(Target target) {
    mode_ = Mode::Numbers;
    target_ = target;
    switch (target) {
      case Target::Cells: s_.cells.clear(); break;
      case Target::Life: s_.life.clear(); break;
      case Target::LifeStats: s_.lifeStats.clear(); break;
      case Target::Corrosion: s_.corrosion.emplace(); break;
      case Target::Temperature: s_.temperature.emplace(); break;
    }
  }
  template <class V>
  void Push(V v) {
    switch (target_) {
      case Target::Cells: s_.cells.push_back(Checked<std::uint16_t>(v)); break;
      case Target::Life: s_.life.push_back(Checked<std::uint16_t>(v)); break;
      case Target::LifeStats: s_.lifeStats.push_back(Checked<std::int32_t>(v)); break;
      // Numbers created this optional array when the list opened, so it can be dereferenced here.
      // A value such as 256 or -1 is refused.
      case Target::Corrosion: s_.corrosion->push_back(Checked<std::uint8_t>(v)); break;
      case Target::Temperature: s_.temperature->push_back(Checked<std::int16_t>(v)); break;
    }
  }

  bool Open(bool array) {
    // The game writes at most four levels (record, bodies, a body, its surface maps); a deeper
    // value is refused before anything copies or prints it recursively.
    if (depth_ >= MaxDepth) Invalid();
    if (Building()) {
      // The child is stored in its parent before it is filled, and the stack keeps a pointer to
      // it. That pointer stays valid because only the innermost open container grows; the parent
      // is not touched again until the child has closed and been popped.
      Json& child = Put(array ? Json::array() : Json::object());
      stack_.push_back(&child);
      ++depth_;
      return true;
    }
    if (mode_ == Mode::Numbers) Invalid();  // a list where a number belongs
    if (Skipping() || depth_ > 1) {
      mode_ = Mode::Skip;
      ++depth_;
      return true;
    }
    // A value of the record itself.
    ++depth_;
    // Stays null for number arrays and skipped values. A field of the wrong shape, such as an
    // object for cells or an array for playground, matches no branch and is refused through Known.
    Json* built = nullptr;
    if (array && key_ == "cells") Numbers(Target::Cells);
    else if (array && key_ == "life") Numbers(Target::Life);
    else if (array && key_ == "lifeStats") Numbers(Target::LifeStats);
    else if (array && key_ == "corrosion") Numbers(Target::Corrosion);
    else if (array && key_ == "temperature") Numbers(Target::Temperature);
    else if (array && key_ == "creatures") built = &creatures.emplace();
    else if (array && key_ == "devices") built = &devices.emplace();
    else if (array && key_ == "fireworks") built = &fireworks.emplace();
    else if (array && key_ == "debris") built = &debris.emplace();
    else if (array && key_ == "charges") built = &charges.emplace();
    else if (array && key_ == "pendingBlasts") built = &pendingBlasts.emplace();
    else if (!array && key_ == "playground") built = &s_.playground;
    else if (Known()) Invalid();
    else mode_ = Mode::Skip;
    if (built) {
      *built = array ? Json::array() : Json::object();
      // The stack is the path from this root to the innermost open container. Close pops it, and
      // building ends when the root itself is popped.
      stack_.assign(1, built);
      mode_ = Mode::Build;
    }
    return true;
  }

  bool Close() {
    // The depth drops first, so a value of 1 means that a field of the record has just ended. For
    // an unknown key holding [[1]] the depth goes 1, 2, 3, 2, 1, and skipping stops only at the
    // outer bracket.
    --depth_;
    if (Building()) {
      stack_.pop_back();
      if (stack_.empty()) mode_ = Mode::None;
    } else if (depth_ <= 1) {
      mode_ = Mode::None;
    }
    return true;
  }

  // Adds a value to the record being built; returns it.
  Json& Put(Json value) {
    Json& parent = *stack_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return parent.back();
    }
    // A repeated key overwrites the earlier value. The key is used as soon as a nested container
    // opens, before that container's own keys replace pendingKey_.
    Json& slot = parent[pendingKey_];
    slot = std::move(value);
    return slot;
  }
  template <class V>
  bool Add(V value) {
    Put(Json(std::move(value)));
    return true;
  }

  SavedWorld& s_;
  int depth_ = 0;
  std::string key_;
  std::string pendingKey_;
  Mode mode_ = Mode::None;
  std::vector<Json*> stack_;
  Target target_ = Target::Cells;
};

}  // namespace

// Returns a record only when the whole text was accepted; on an error the partly filled one is
// discarded with the exception. Apart from the size, a field missing from the text keeps its
// default.
SavedWorld SavedWorld::FromJson(const std::string& text) {
  SavedWorld s;
  // A record that does not give its size has the size of the grid in use.
  s.width = SandWorld::W;
  s.height = SandWorld::H;
  Reader reader(s);
  try {
    // By default sax_parse also demands the end of the text after the record, so trailing
    // characters are refused.
    if (!Json::sax_parse(text, &reader)) Invalid();
  } catch (const nlohmann::json::exception&) {
    Invalid();
  }
  // Typed entries are made only after the text has parsed completely, so a syntax error anywhere
  // is reported ahead of a bad entry. A list absent from the text leaves its member at the
  // default.
  if (reader.creatures) s.creatures = BodyRecords::FromJson(*reader.creatures);
  if (reader.devices) s.devices = DevicesFrom(*reader.devices);
  if (reader.fireworks) s.fireworks = FireworksFrom(*reader.fireworks);
  if (reader.debris) s.debris = DebrisFrom(*reader.debris);
  if (reader.charges) s.charges = ChargesFrom(*reader.charges);
  if (reader.pendingBlasts) s.pendingBlasts = PendingBlastsFrom(*reader.pendingBlasts);
  return s;
}

}  // namespace Kestrum2D
