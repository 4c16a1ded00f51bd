#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "render/PixelPainter.h"
#include "render/SurfaceStyle.h"

namespace Kestrum2D {

// Gives painted regions a rounded, lit look: a distance field from each region's edge becomes a
// dome, lit from one direction, with a fine texture by surface style. Works in place.
class BodyLighting {
 public:
  static inline bool Enabled = true;
  static constexpr std::array<float, 3> Light = {-0.42075804f, 0.621119f, 0.6611912f};

  static SurfaceStyle StyleFor(int species);
  static SurfaceStyle ComputeStyle(int species);
  static uint32_t Hash(int x, int y, int seed);

  // Lights every owner slot of p with an id above 0 and a style, by slot.
  static void ApplyOwners(PixelPainter& p, std::span<const SurfaceStyle> styles, std::span<const float> radii);
  // Serial form: label(pixel) is each pixel's region (0 none).
  static void Apply(PixelPainter& p, const std::function<int(int)>& label, const std::function<SurfaceStyle(int)>& style,
                    const std::function<float(int)>& radiusFor);

  // The region buffer (for tests: zero region everywhere between calls).
  static const std::vector<int32_t>& RegionBuffer() { return region; }

 private:
  static void Grow(size_t n);

  static inline std::vector<int32_t> region;
};

}  // namespace Kestrum2D
