/*
 * Writes records to JSON text and reads them back, using structs that list their fields through
 * ENGINE_JSON_FIELDS or a JsonFields method of their own. Reading starts from a record's present
 * values and replaces those the text names. A text that cannot be read raises JsonError and
 * changes nothing in the target. The limits on numbers, array lengths and nesting depth are
 * checked from both sides.
 */
#include "engine/storage/Json.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Rect.h"

using namespace Engine;

namespace {

// Stored as its number, so Busy becomes 2 in the text; changing these values changes what saved
// text means.
enum class Mood : int8_t { Calm = 0, Busy = 2 };

struct Inner {
  int x = 7;
  std::string label = "in";
  ENGINE_JSON_FIELDS(x, label)
};

// Holds one field of each kind under test. The defaults matter: the expected text and the
// missing-key test both spell them out.
struct Record {
  int version = 3;
  bool enabled = true;
  float speed = 0.1f;
  double exact = 1.0 / 3.0;
  int64_t big = -9000000000LL;
  uint16_t code = 65535;
  std::string name = "sand";
  Mood mood = Mood::Busy;
  std::vector<uint8_t> bytes{1, 2, 255};
  std::vector<int16_t> temps{-40, 20};
  std::vector<float> weights{0.5f, 0.25f};
  std::vector<uint32_t> ids;
  std::array<int, 3> triple{1, 2, 3};
  std::optional<int> maybe;
  Inner inner;
  std::vector<Inner> list{{1, "a"}};
  ENGINE_JSON_FIELDS(version, enabled, speed, exact, big, code, name, mood, bytes, temps, weights, ids, triple, maybe,
                     inner, list)
};

struct Renamed {
  int version = 1;
  // Self is a template parameter so that one function can serve a const record being written and a
  // mutable one being read. The visited name is the key, so version is stored as v.
  template <class Self, class Visit>
  static void JsonFields(Self& self, Visit& visit) {
    visit("v", self.version);
  }
};

}  // namespace

TEST(Json, WritesKeysInDeclarationOrderCompactly) {
  Record r;
  // The float 0.1f is written as 0.1, not as the longer digits it has when widened to double,
  // while the double keeps its sixteen digits.
  EXPECT_EQ(Json::Write(r),
            R"({"version":3,"enabled":true,"speed":0.1,"exact":0.3333333333333333,"big":-9000000000,"code":65535,)"
            R"("name":"sand","mood":2,"bytes":[1,2,255],"temps":[-40,20],"weights":[0.5,0.25],"ids":[],)"
            R"("triple":[1,2,3],"maybe":null,"inner":{"x":7,"label":"in"},"list":[{"x":1,"label":"a"}]})");
  EXPECT_EQ(Json::Write(Renamed{}), R"({"v":1})");
  EXPECT_NE(Json::Write(Inner{}, true).find("\n    \"x\": 7"), std::string::npos);
}

TEST(Json, RoundTripsEveryFieldKind) {
  Record r;
  r.version = -5;
  r.enabled = false;
  r.speed = 1.0f / 3.0f;
  r.exact = 0.1;
  r.big = 1LL << 50;
  r.code = 12;
  r.name = "w\"ater\n\xC3\xA9";
  r.mood = Mood::Calm;
  r.bytes = {0, 128};
  r.temps = {-32768, 32767};
  r.weights = {1e-20f, 3.4e38f, -0.0f};
  r.ids = {4000000000u};
  r.triple = {9, 8, 7};
  r.maybe = 4;
  r.inner = {-1, "deep"};
  r.list = {{2, "b"}, {3, "c"}};
  Record back = Json::Read<Record>(Json::Write(r));
  // Record has no equality operator, so the two are compared through their text. The direct checks
  // below catch digits lost in writing, which would look the same in both texts.
  EXPECT_EQ(Json::Write(back), Json::Write(r));
  EXPECT_EQ(back.speed, r.speed);  // bit-exact float
  EXPECT_EQ(back.weights, r.weights);
  EXPECT_EQ(back.name, r.name);
  EXPECT_EQ(back.list.size(), 2u);
}

TEST(Json, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  // The inner object is merged too: label is replaced while x keeps its 7. A null is accepted for
  // a vector and leaves ids empty.
  Record r = Json::Read<Record>(R"({"name":"lava","inner":{"label":"x"},"extra":[1,{"y":2}],"ids":null})");
  EXPECT_EQ(r.name, "lava");
  EXPECT_EQ(r.version, 3);
  EXPECT_EQ(r.inner.x, 7);
  EXPECT_EQ(r.inner.label, "x");
  EXPECT_EQ(r.bytes, (std::vector<uint8_t>{1, 2, 255}));
  EXPECT_TRUE(r.ids.empty());

  Record target;
  target.version = 42;
  Json::ReadInto(R"({"code":5})", target);  // reading over a record keeps what the text lacks
  EXPECT_EQ(target.version, 42);
  EXPECT_EQ(target.code, 5);
}

// JSON has no NaN or infinity, so both are written as null, and a null read into a float gives
// NaN. Infinity therefore comes back as NaN.
TEST(Json, NanIsWrittenAsNullAndReadBack) {
  Record r;
  r.speed = std::nanf("");
  r.weights = {INFINITY};
  std::string text = Json::Write(r);
  EXPECT_NE(text.find(R"("speed":null)"), std::string::npos);
  Record back = Json::Read<Record>(text);
  EXPECT_TRUE(std::isnan(back.speed));
  EXPECT_TRUE(std::isnan(back.weights[0]));
}

TEST(Json, MalformedTextRaisesAndLeavesTheTargetUntouched) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"version":3)", "Invalid JSON"},
      {"", "Invalid JSON"},
      {R"({"version":1} trailing)", "Invalid JSON"},
      {R"({"version":"three"})", "version: expected a number"},
      {R"({"version":1.5})", "version: expected a whole number"},
      {R"({"code":70000})", "code: number out of range"},
      {R"({"code":-1})", "code: number out of range"},
      {R"({"bytes":[1,2,256]})", "bytes[2]: number out of range"},
      {R"({"enabled":1})", "enabled: expected true or false"},
      {R"({"list":[{"x":1},{"x":"no"}]})", "list[1].x: expected a number"},
      {R"({"triple":[1,2]})", "triple: expected an array of 3"},
      {R"({"inner":5})", "inner: expected an object"},
      {R"([1,2])", "expected an object"},
  };
  // Each message names the path to the bad value, such as list[1].x for the second element. The
  // target starts with values that differ from the defaults, so a partial read or a reset would
  // show.
  for (const auto& c : cases) {
    Record target;
    target.name = "kept";
    target.version = 99;
    try {
      Json::ReadInto(c.text, target);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const JsonError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << " -> " << e.what();
    }
    EXPECT_EQ(target.name, "kept") << c.text;
    EXPECT_EQ(target.version, 99) << c.text;
  }
}

TEST(Json, NestingDeeperThanAnyRecordIsRefused) {
  // Deep enough to exhaust the stack of a parser that recurses once per bracket, so the depth has
  // to be refused with an error.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_THROW(Json::Parse(deep), JsonError);
  EXPECT_THROW(Json::Read<Record>(R"({"name":"a","inner":)" + deep + "}"), JsonError);
  const std::string limit = std::string(Json::MaxDepth, '[') + std::string(Json::MaxDepth, ']');
  EXPECT_TRUE(Json::Parse(limit).is_array());
  // Brackets inside text are no nesting.
  EXPECT_EQ(Json::Read<Record>(R"({"name":")" + std::string(100, '[') + R"(\"{"})").name.size(), 102u);
}

namespace {
struct Wide {
  int64_t s = 1;
  uint64_t u = 1;
  ENGINE_JSON_FIELDS(s, u)
};
}  // namespace

// 2^63 and 2^64 round to the doubles that the types' maxima round to; they are still refused.
TEST(Json, SixtyFourBitFieldsRefuseValuesJustPastTheirRange) {
  // INT64_MAX turned into a double is 2^63 itself, so a plain comparison in doubles would let
  // 9223372036854775808 through.
  const char* refused[] = {
      R"({"s":9223372036854775808})", R"({"s":9.223372036854775808e18})", R"({"s":-9.3e18})",
      R"({"u":18446744073709551616})", R"({"u":1.8446744073709551616e19})", R"({"u":-1})",
  };
  for (const char* text : refused) {
    Wide target;
    EXPECT_THROW(Json::ReadInto(text, target), JsonError) << text;
    EXPECT_EQ(target.s, 1);
    EXPECT_EQ(target.u, 1u);
  }
  Wide edge = Json::Read<Wide>(R"({"s":-9223372036854775808,"u":18446744073709551615})");
  EXPECT_EQ(edge.s, INT64_MIN);
  EXPECT_EQ(edge.u, UINT64_MAX);
  // -2^63 is exactly a double, so the lower limit is also accepted in exponent form; 1.8e19 lies
  // below 2^64, about 1.845e19.
  EXPECT_EQ(Json::Read<Wide>(R"({"s":-9.223372036854775808e18,"u":1.8e19})").u, 18000000000000000000ull);
}

namespace {
struct View {
  Engine::Vec2 center{160, 150};
  Engine::Rect field{12, 106, 426, 399.375f};
  // A vector of bool hands out proxies instead of bool references, so it cannot be read element by
  // element like the other vectors.
  std::vector<bool> flags{true, false};
  ENGINE_JSON_FIELDS(center, field, flags)
};
}  // namespace

TEST(Json, EngineValueTypesAndFlagArrays) {
  View v;
  EXPECT_EQ(Json::Write(v),
            R"({"center":{"x":160.0,"y":150.0},"field":{"x":12.0,"y":106.0,"width":426.0,"height":399.375},)"
            R"("flags":[true,false]})");
  // Objects merge but arrays are replaced: center keeps its x of 160, while three flags take the
  // place of two.
  View back = Json::Read<View>(R"({"center":{"y":2},"flags":[false,false,true]})");
  EXPECT_EQ(back.center, (Engine::Vec2{160, 2}));
  EXPECT_EQ(back.flags, (std::vector<bool>{false, false, true}));
  EXPECT_THROW(Json::Read<View>(R"({"flags":[1]})"), JsonError);
}
