#pragma once
#include <cstdint>

namespace Kestrum2D {

// Fine texture of a lit body region.
enum class SurfaceStyle : std::uint8_t { None = 0, Fur = 1, Scales = 2, Skin = 3, Paint = 4, Plant = 5 };

}  // namespace Kestrum2D
