#pragma once
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/storage/JsonFieldList.h"

// Declares a record's JSON fields once, in key order. Inside the record:
//   struct Progress {
//     int version = 1;
//     std::vector<int> stars;
//     ENGINE_JSON_FIELDS(version, stars)
//   };
// Keys are the field names. Records are namespace-scope classes (a member template cannot live
// in a class local to a function). To use other keys, write the member by hand:
//   template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
//     visit("v", self.version);
//   }
#define ENGINE_JSON_FIELDS(...)                                       \
  template <class Self, class Visit>                                  \
  static void JsonFields(Self& self, Visit& visit) {                  \
    ENGINE_JSON_FOR_EACH_(__VA_ARGS__)                                \
  }

namespace Engine {

// Text that is not valid JSON, or JSON whose values do not fit the record. The message names
// the field ("stars[2]: expected a number").
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using JsonValue = nlohmann::ordered_json;

// How one C++ type maps to JSON. Specialise for types of your own.
template <class T, class = void>
struct JsonCodec;

namespace JsonDetail {

template <class T, class = void>
struct IsRecord : std::false_type {};
struct ProbeVisit {
  template <class F>
  void operator()(const char*, F&) {}
};
template <class T>
struct IsRecord<T, std::void_t<decltype(T::JsonFields(std::declval<T&>(), std::declval<ProbeVisit&>()))>>
    : std::true_type {};

[[noreturn]] inline void Fail(const std::string& message) { throw JsonError(message); }

// Adds a field name in front of an error message from below.
template <class F>
void Within(const std::string& name, F&& f) {
  try {
    f();
  } catch (const JsonError& e) {
    if (name.empty()) throw;
    std::string inner = e.what();
    throw JsonError(name + (inner.empty() || inner[0] == '[' || inner[0] == ':' ? "" : ".") + inner);
  }
}

inline const char* TypeName(const JsonValue& j) { return j.type_name(); }

}  // namespace JsonDetail

template <>
struct JsonCodec<bool> {
  static void Write(JsonValue& j, bool v) { j = v; }
  static void Read(const JsonValue& j, bool& v) {
    if (!j.is_boolean()) JsonDetail::Fail(std::string(": expected true or false, found ") + j.type_name());
    v = j.get<bool>();
  }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Write(JsonValue& j, T v) { j = v; }
  static void Read(const JsonValue& j, T& v) {
    using L = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
      auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(L::max())) JsonDetail::Fail(": number out of range");
      v = static_cast<T>(u);
    } else if (j.is_number_integer()) {
      auto s = j.get<int64_t>();
      if constexpr (std::is_unsigned_v<T>) {
        if (s < 0) JsonDetail::Fail(": number out of range");
        if (static_cast<uint64_t>(s) > static_cast<uint64_t>(L::max())) JsonDetail::Fail(": number out of range");
      } else {
        if (s < static_cast<int64_t>(L::min()) || s > static_cast<int64_t>(L::max())) JsonDetail::Fail(": number out of range");
      }
      v = static_cast<T>(s);
    } else if (j.is_number_float()) {
      double d = j.get<double>();
      // L::max() rounds up to 2^digits as a double; that value itself is out of range.
      if (!(d == std::floor(d)) || d < double(L::min()) || d >= std::ldexp(1.0, L::digits))
        JsonDetail::Fail(": expected a whole number");
      v = static_cast<T>(d);
    } else {
      JsonDetail::Fail(std::string(": expected a number, found ") + j.type_name());
    }
  }
};

// Floats are written in their shortest exact form; NaN and infinities are written as null,
// and null reads back as NaN.
template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Write(JsonValue& j, T v) {
    if (!std::isfinite(v)) {
      j = nullptr;
    } else if constexpr (std::is_same_v<T, float>) {
      char text[32];
      auto end = std::to_chars(text, text + sizeof text, v).ptr;
      double d = 0;
      std::from_chars(text, end, d);
      j = d;
    } else {
      j = static_cast<double>(v);
    }
  }
  static void Read(const JsonValue& j, T& v) {
    if (j.is_null()) {
      v = std::numeric_limits<T>::quiet_NaN();
      return;
    }
    if (!j.is_number()) JsonDetail::Fail(std::string(": expected a number, found ") + j.type_name());
    v = static_cast<T>(j.get<double>());
  }
};

template <>
struct JsonCodec<std::string> {
  static void Write(JsonValue& j, const std::string& v) { j = v; }
  static void Read(const JsonValue& j, std::string& v) {
    if (!j.is_string()) JsonDetail::Fail(std::string(": expected text, found ") + j.type_name());
    v = j.get<std::string>();
  }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  using U = std::underlying_type_t<T>;
  static void Write(JsonValue& j, T v) { JsonCodec<U>::Write(j, static_cast<U>(v)); }
  static void Read(const JsonValue& j, T& v) {
    U u{};
    JsonCodec<U>::Read(j, u);
    v = static_cast<T>(u);
  }
};

// Arrays: null reads as empty.
template <class T>
struct JsonCodec<std::vector<T>> {
  static void Write(JsonValue& j, const std::vector<T>& v) {
    j = JsonValue::array();
    for (const auto& item : v) {
      JsonValue e;
      JsonCodec<T>::Write(e, item);
      j.push_back(std::move(e));
    }
  }
  static void Read(const JsonValue& j, std::vector<T>& v) {
    if (j.is_null()) {
      v.clear();
      return;
    }
    if (!j.is_array()) JsonDetail::Fail(std::string(": expected an array, found ") + j.type_name());
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      JsonDetail::Within("[" + std::to_string(i) + "]", [&] { JsonCodec<T>::Read(j[i], out[i]); });
    v = std::move(out);
  }
};

template <>
struct JsonCodec<std::vector<bool>> {
  static void Write(JsonValue& j, const std::vector<bool>& v) {
    j = JsonValue::array();
    for (bool b : v) j.push_back(b);
  }
  static void Read(const JsonValue& j, std::vector<bool>& v) {
    if (j.is_null()) {
      v.clear();
      return;
    }
    if (!j.is_array()) JsonDetail::Fail(std::string(": expected an array, found ") + j.type_name());
    std::vector<bool> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      bool b = false;
      JsonDetail::Within("[" + std::to_string(i) + "]", [&] { JsonCodec<bool>::Read(j[i], b); });
      out[i] = b;
    }
    v = std::move(out);
  }
};

template <class T, size_t N>
struct JsonCodec<std::array<T, N>> {
  static void Write(JsonValue& j, const std::array<T, N>& v) {
    j = JsonValue::array();
    for (const auto& item : v) {
      JsonValue e;
      JsonCodec<T>::Write(e, item);
      j.push_back(std::move(e));
    }
  }
  static void Read(const JsonValue& j, std::array<T, N>& v) {
    if (!j.is_array() || j.size() != N) JsonDetail::Fail(": expected an array of " + std::to_string(N));
    std::array<T, N> out = v;
    for (size_t i = 0; i < N; ++i)
      JsonDetail::Within("[" + std::to_string(i) + "]", [&] { JsonCodec<T>::Read(j[i], out[i]); });
    v = out;
  }
};

template <class T>
struct JsonCodec<std::optional<T>> {
  static void Write(JsonValue& j, const std::optional<T>& v) {
    if (v) JsonCodec<T>::Write(j, *v);
    else j = nullptr;
  }
  static void Read(const JsonValue& j, std::optional<T>& v) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    T value = v ? *v : T{};
    JsonCodec<T>::Read(j, value);
    v = std::move(value);
  }
};

template <class T>
struct JsonCodec<std::map<std::string, T>> {
  static void Write(JsonValue& j, const std::map<std::string, T>& v) {
    j = JsonValue::object();
    for (const auto& [k, item] : v) JsonCodec<T>::Write(j[k], item);
  }
  static void Read(const JsonValue& j, std::map<std::string, T>& v) {
    if (j.is_null()) {
      v.clear();
      return;
    }
    if (!j.is_object()) JsonDetail::Fail(std::string(": expected an object, found ") + j.type_name());
    std::map<std::string, T> out;
    for (auto it = j.begin(); it != j.end(); ++it)
      JsonDetail::Within(it.key(), [&] { JsonCodec<T>::Read(it.value(), out[it.key()]); });
    v = std::move(out);
  }
};

// Records: every field is written; on reading, missing keys keep the field's value, unknown
// keys are ignored and null keeps the whole record as it is.
template <class T>
struct JsonCodec<T, std::enable_if_t<JsonDetail::IsRecord<T>::value>> {
  struct Writer {
    JsonValue& j;
    template <class F>
    void operator()(const char* key, const F& field) {
      JsonCodec<std::remove_cv_t<F>>::Write(j[key], field);
    }
  };
  struct Reader {
    const JsonValue& j;
    template <class F>
    void operator()(const char* key, F& field) {
      auto it = j.find(key);
      if (it == j.end()) return;
      JsonDetail::Within(key, [&] { JsonCodec<F>::Read(*it, field); });
    }
  };
  static void Write(JsonValue& j, const T& v) {
    j = JsonValue::object();
    Writer w{j};
    T::JsonFields(v, w);
  }
  static void Read(const JsonValue& j, T& v) {
    if (j.is_null()) return;
    if (!j.is_object()) JsonDetail::Fail(std::string(": expected an object, found ") + j.type_name());
    Reader r{j};
    T::JsonFields(v, r);
  }
};

// JSON text of plain records by field name.
class Json {
 public:
  // Compact by default; pretty output indents by 4 spaces.
  template <class T>
  static std::string Write(const T& value, bool pretty = false) {
    return Dump(ToJson(value), pretty);
  }
  // A fresh T with the text's values over its defaults.
  template <class T>
  static T Read(std::string_view text) {
    T value{};
    ReadInto(text, value);
    return value;
  }
  // The text's values over the target's current ones; on any error the target is untouched.
  template <class T>
  static void ReadInto(std::string_view text, T& target) {
    JsonValue j = Parse(text);
    FromJson(j, target);
  }

  template <class T>
  static JsonValue ToJson(const T& value) {
    JsonValue j;
    JsonCodec<T>::Write(j, value);
    return j;
  }
  template <class T>
  static void FromJson(const JsonValue& j, T& target) {
    T copy = target;
    try {
      JsonCodec<T>::Read(j, copy);
    } catch (const JsonError& e) {
      std::string_view m = e.what();
      if (m.substr(0, 2) == ": ") throw JsonError(std::string(m.substr(2)));
      throw;
    }
    target = std::move(copy);
  }

  // No record nests this deep; deeper text is refused before it is built.
  static constexpr int MaxDepth = 32;
  // Throws JsonError for text that is not one whole JSON value.
  static JsonValue Parse(std::string_view text);
  // Invalid UTF-8 in strings is replaced rather than failing.
  static std::string Dump(const JsonValue& value, bool pretty = false);
};

}  // namespace Engine
