#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "services/IAdsProvider.h"
#include "services/PrivacyState.h"

namespace Morrowick::GameServices {

// A value handed to analytics before cleaning. Whole numbers up to 64 bits (and bools) become a
// 64-bit integer, floats a double, an enumeration value its lower-cased name, anything else its
// text; a default-made argument is missing.
class AnalyticsArg {
 public:
  struct EnumName {
    std::string name;
  };
  using Raw = std::variant<std::monostate, int64_t, double, EnumName, std::string>;

  AnalyticsArg() = default;
  AnalyticsArg(std::nullopt_t) {}
  template <std::integral T>
  AnalyticsArg(T value) {
    if constexpr (std::is_same_v<T, bool>) m_Raw = int64_t{value ? 1 : 0};
    else if constexpr (std::is_unsigned_v<T> && sizeof(T) == 8) m_Raw = std::to_string(value);
    else m_Raw = static_cast<int64_t>(value);
  }
  template <std::floating_point T>
  AnalyticsArg(T value) : m_Raw(static_cast<double>(value)) {}
  AnalyticsArg(const char* text) {
    if (text) m_Raw = std::string(text);
  }
  AnalyticsArg(std::string text) : m_Raw(std::move(text)) {}
  AnalyticsArg(std::string_view text) : m_Raw(std::string(text)) {}
  AnalyticsArg(ConsentValue value) : m_Raw(EnumName{ConsentValueName(value)}) {}
  AnalyticsArg(AdResult value);
  static AnalyticsArg Enum(std::string name) {
    AnalyticsArg a;
    a.m_Raw = EnumName{std::move(name)};
    return a;
  }

  bool Missing() const { return std::holds_alternative<std::monostate>(m_Raw); }
  const Raw& Get() const { return m_Raw; }

 private:
  Raw m_Raw;
};

// One parameter of an event call, before cleaning.
struct AnalyticsArgument {
  std::string name;
  AnalyticsArg value;
};

// The lower-case result name used by "ad_show".
const char* AdResultName(AdResult result);

}  // namespace Morrowick::GameServices
