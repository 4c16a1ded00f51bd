#pragma once
// Helpers for drawing models into a scratch painter and measuring what they drew.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/storage/Files.h"
#include "engine/storage/Png.h"
#include "models/kit/BodyModels.h"
#include "render/PixelPainter.h"

namespace Kestrum2D::Testing {

inline std::filesystem::path SheetDir() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::temp_directory_path() : exe.parent_path();
}

// Pixel box of everything drawn with alpha above `minAlpha`; empty when x1 < x0.
inline PixelPainter::Box PaintedBox(const PixelPainter& p, int minAlpha = 0) {
  PixelPainter::Box box;
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x)
      if (p.Pixels[static_cast<size_t>(y) * p.Width + x].a > minAlpha) {
        box.x0 = std::min(box.x0, x);
        box.x1 = std::max(box.x1, x);
        box.y0 = std::min(box.y0, y);
        box.y1 = std::max(box.y1, y);
      }
  return box;
}

// FNV-1a over the pixel bytes.
inline uint64_t PixelHash(const PixelPainter& p) {
  uint64_t h = 1469598103934665603ull;
  for (const auto& px : p.Pixels)
    for (uint8_t v : {px.r, px.g, px.b, px.a}) h = (h ^ v) * 1099511628211ull;
  return h;
}

// The painter's pixels laid over a plain background.
inline Engine::Image Composite(const PixelPainter& p, Engine::Rgba8 background) {
  Engine::Image out(p.Width, p.Height, background);
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) {
      auto px = p.Pixels[static_cast<size_t>(y) * p.Width + x];
      auto& o = out.At(x, y);
      float a = px.a / 255.0f;
      o.r = static_cast<uint8_t>(px.r * a + o.r * (1 - a));
      o.g = static_cast<uint8_t>(px.g * a + o.g * (1 - a));
      o.b = static_cast<uint8_t>(px.b * a + o.b * (1 - a));
    }
  return out;
}

inline void WritePng(const std::filesystem::path& file, const Engine::Image& image) {
  auto bytes = Engine::Png::Encode(image);
  Engine::Files::WriteAllBytes(file, bytes);
}

}  // namespace Kestrum2D::Testing
