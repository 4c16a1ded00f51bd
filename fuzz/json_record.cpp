// A JSON record read by field name, with a field of every kind the records use.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "engine/storage/Json.h"

namespace {

struct Inner {
  int x = 0;
  std::string label;
  std::vector<float> weights;
  ENGINE_JSON_FIELDS(x, label, weights)
};

struct Record {
  int version = 1;
  bool enabled = false;
  float speed = 0;
  double exact = 0;
  int64_t big = 0;
  uint64_t wide = 0;
  uint16_t code = 0;
  // Holds -128 to 127, so a number such as 300 is valid JSON but does not fit here.
  int8_t small = 0;
  std::string name;
  std::vector<uint8_t> bytes;
  std::vector<bool> flags;
  std::array<int, 3> triple{};
  std::optional<int> maybe;
  std::map<std::string, int> counts;
  Inner inner;
  std::vector<Inner> list;
  ENGINE_JSON_FIELDS(version, enabled, speed, exact, big, wide, code, small, name, bytes, flags, triple, maybe, counts,
                     inner, list)
};

}  // namespace

// Only JsonError counts as a refusal; an exception of another type leaves the function and
// libFuzzer reports it as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    Record r = Engine::Json::Read<Record>(FuzzInput::Text(data, size));
    // Runs the writer on whatever was accepted and the reader on its output; the values are not
    // compared.
    Engine::Json::Read<Record>(Engine::Json::Write(r));
  } catch (const Engine::JsonError&) {
  }
  return 0;
}
