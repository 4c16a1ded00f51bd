#pragma once
#include <array>
#include <map>

#include "world/Element.h"
#include "world/MaterialCodes.h"

namespace Kestrum2D {

// One number per material code that decides what sinks through what and which gases fall.
// Liquids and solids carry their density in g/cm³ (water 1), gases their molar mass in g/mol
// (air 29). The two scales are never compared with each other.
class MatterDensity {
 public:
  MatterDensity() = delete;

  static constexpr float Air = 29.0f;           // molar mass given to plain Gas
  static constexpr float HeavyGasAbove = 31.0f; // gases above this sink

  // The named materials, by code.
  static const std::map<Element, float>& Named();
  // Element densities by atomic number (index 0 holds 0).
  static const std::array<float, 119>& ByNumber();

  // The value of a code; 1 for any code outside the catalogue.
  static float Of(int code);
  // The value of a code computed afresh: element samples by atomic number, then the named value
  // of the code's kind, then 2 for powder kinds, Air for Gas and 1 for the rest.
  static float Compute(int code);
  // Whether a gas cell of this code at this temperature moves down instead of up.
  static bool HeavyGas(int code, int temperature) {
    return code == Code(Element::Gas) ? temperature < 15 : HeavyOther(code, temperature);
  }

 private:
  static bool HeavyOther(int code, int temperature);
};

}  // namespace Kestrum2D
