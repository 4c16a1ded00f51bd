/*
 * Turns the raw density rows into one value per material code and answers which gases sink. Of
 * reads a cache that its first call fills by running Compute over the material codes. Compute
 * draws on the two lazily built tables and on the kind and flag tables of SandTables.
 */
#include "world/MatterDensity.h"

#include "world/ElementCatalog.h"
#include "world/MatterDensityTable.h"
#include "world/SandTables.h"

namespace Kestrum2D {

const std::map<Element, float>& MatterDensity::Named() {
  static const std::map<Element, float> named = [] {
    std::map<Element, float> m;
    for (const DensityRow& row : NamedDensityRows()) m.emplace(row.code, row.value);
    return m;
  }();
  return named;
}

const std::array<float, 119>& MatterDensity::ByNumber() {
  static const std::array<float, 119> byNumber = [] {
    std::array<float, 119> a{};
    std::span<const float> rows = ElementDensityRows();
    for (size_t i = 0; i < a.size() && i < rows.size(); ++i) a[i] = rows[i];
    return a;
  }();
  return byNumber;
}

float MatterDensity::Of(int code) {
  static const std::array<float, MaterialCodes::Count> cache = [] {
    std::array<float, MaterialCodes::Count> c{};
    for (int i = 0; i < MaterialCodes::Count; ++i) c[static_cast<size_t>(i)] = Compute(i);
    return c;
  }();
  if (code < 0 || code >= MaterialCodes::Count) return 1.0f;
  return cache[static_cast<size_t>(code)];
}

float MatterDensity::Compute(int code) {
  if (code < 0 || code >= SandTables::Size) return 1.0f;
  // Samples must be caught before the kind look-up, because their kind is a shared one: a gas
  // sample would otherwise get the 29 of plain Gas. The range 1 to 118 keeps the index inside the
  // 119 values.
  if (const Chemical* element = ElementCatalog::ByCode(code); element && element->Number >= 1 && element->Number <= 118) {
    return ByNumber()[static_cast<size_t>(element->Number)];
  }
  Element kind = SandTables::KindOf(static_cast<uint16_t>(code));
  const auto& named = Named();
  if (auto it = named.find(kind); it != named.end()) return it->second;
  if (SandTables::FlagsOf(static_cast<uint16_t>(kind)) & SandTables::PowderBit) return 2.0f;
  if (kind == Element::Gas) return Air;
  return 1.0f;
}

bool MatterDensity::HeavyOther(int code, int temperature) {
  // At 64 sulfur dioxide is above the limit of 31, so without this case it would count as heavy
  // even when hot.
  if (SandTables::KindOf(static_cast<uint16_t>(code)) == Element::SulfurDioxide && temperature >= 120) return false;
  return Of(code) > HeavyGasAbove;
}

}  // namespace Kestrum2D
