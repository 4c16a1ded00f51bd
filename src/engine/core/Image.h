#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

// One RGBA8 pixel as display bytes.
struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// A rectangle of pixels [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A CPU-side RGBA8 picture. Row 0 is the bottom row (y up), pixel (x, y) is element y * width + x.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgba8> pixels;

  Image() = default;
  Image(int w, int h, Rgba8 fill = {}) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

  Rgba8& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Rgba8& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

}  // namespace Engine
