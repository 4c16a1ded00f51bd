#pragma once
#include <span>

#include "world/Element.h"

namespace Kestrum2D {

// A named material's density: g/cm³ for liquids and solids, molar mass in g/mol for gases.
struct DensityRow {
  Element code;
  float value;
};

// The named materials (112 rows).
std::span<const DensityRow> NamedDensityRows();
// Densities of the chemical elements by atomic number, index 0 holding 0 (119 values; the gases
// as molar masses).
std::span<const float> ElementDensityRows();

}  // namespace Kestrum2D
