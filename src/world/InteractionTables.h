#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string_view>

#include "world/ContactResult.h"
#include "world/Element.h"
#include "world/MatterTrait.h"

namespace Kestrum2D {

// A short list of material codes or species indices, usable in constant tables.
struct CodeList {
  static constexpr int Max = 9;

  int count = 0;
  std::array<std::int16_t, Max> items{};

  constexpr CodeList() = default;
  constexpr CodeList(std::initializer_list<int> list) {
    if (list.size() > Max) throw std::logic_error("Code list too long");
    for (int v : list) items[static_cast<std::size_t>(count++)] = static_cast<std::int16_t>(v);
  }
  constexpr CodeList(std::initializer_list<Element> list) {
    if (list.size() > Max) throw std::logic_error("Code list too long");
    for (Element v : list) items[static_cast<std::size_t>(count++)] = static_cast<std::int16_t>(v);
  }
  constexpr bool Contains(int v) const {
    for (int i = 0; i < count; ++i)
      if (items[static_cast<std::size_t>(i)] == v) return true;
    return false;
  }
  constexpr std::span<const std::int16_t> Items() const {
    return std::span<const std::int16_t>(items.data(), static_cast<std::size_t>(count));
  }
};

struct CoreMaterialRow {
  int code;
  std::string_view name;
  MatterTrait traits;
};

// Traits of the listed "Objects" species.
struct ObjectTraitRow {
  CodeList species;
  MatterTrait traits;
};

// A specific pair of the pair rule: any code of one side against any code of the other,
// in either order. Rows written as several pairs appear once per pair with the same number.
struct PairRuleRow {
  int number;
  CodeList first;
  CodeList second;
  ContactResult result;

  constexpr bool Matches(int a, int b) const {
    return (first.Contains(a) && second.Contains(b)) || (first.Contains(b) && second.Contains(a));
  }
};

// The static data of the interaction catalogue.
class InteractionTables {
public:
  static std::span<const CoreMaterialRow> CoreMaterials();  // codes 0..32 in order
  static std::span<const ObjectTraitRow> ObjectTraits();
  static std::span<const PairRuleRow> SpecificPairs();      // pair rows 2..57 in order
  static std::span<const int> Conductors();                 // atomic numbers of conducting samples
};

}  // namespace Kestrum2D
