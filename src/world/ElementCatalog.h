#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "world/Element.h"
#include "world/RgbaF.h"

namespace Kestrum2D {

// One chemical element that can be painted as a sample.
struct Chemical {
  int Number = 0;       // atomic number, 1 to 118
  std::string Symbol;   // "H", "He", ...
  std::string Name;     // English name
  std::string State;    // "Gas", "Liquid", "Solid" or "Unknown" at room temperature
  RgbaF Color;          // display colour, alpha 1

  // The sample's material code: 32 + atomic number.
  int Code() const { return Number + 32; }
  // Behaviour kind of the sample: Gas, LiquidSample or Mineral by state of matter.
  Element Kind() const;
  bool Playable() const { return true; }
  // "80 / Hg / Liquid. Uses its authored game-chemistry reaction profile."
  std::string Description() const;
};

// The 118 chemical elements, built once on first use.
class ElementCatalog {
 public:
  static constexpr int Count = 118;

  // The records in atomic-number order (index = Number - 1).
  static const std::vector<Chemical>& All();
  // The element of a sample code 33..150, else null.
  static const Chemical* ByCode(int code);
  // The colour of six hexadecimal digits (red, green, blue; alpha 1). Throws std::invalid_argument
  // when the text does not start with six hexadecimal digits.
  static RgbaF Hex(std::string_view text);
  // Builds the records afresh from the stored rows.
  static std::vector<Chemical> Create();
};

}  // namespace Kestrum2D
