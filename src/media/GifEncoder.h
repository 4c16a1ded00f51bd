#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Image.h"

namespace Kestrum2D {

// Turns captured frames into an endlessly looping animated GIF (GIF89a) with one global palette
// of 256 colours for the whole clip. A pure function of its inputs: safe on any thread.
class GifEncoder {
 public:
  // width x height RGBA pixels, bottom row first (alpha is ignored).
  using Frame = std::vector<Engine::Rgba8>;

  struct Palette {
    std::array<Engine::Rgba8, 256> colours{};  // unused entries black
    // The palette index of every pixel of every frame in turn, each frame top row first.
    std::vector<std::uint8_t> indices;
  };

  // The file's bytes; raises std::invalid_argument for a frame of the wrong size or a size a GIF
  // cannot hold, std::runtime_error when the library fails.
  static std::vector<std::uint8_t> Encode(const std::vector<Frame>& frames, int width, int height,
                                          int delayCentiseconds);

  // giflib's median cut over all frames together, refined: the entries move to the mean of their
  // pixels, every pixel goes to its nearest entry and the entries move to their means again.
  static Palette BuildPalette(const std::vector<Frame>& frames, int width, int height);
};

}  // namespace Kestrum2D
