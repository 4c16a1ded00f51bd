#pragma once
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/core/Image.h"

namespace Engine {

// PNG data that cannot be decoded or an image that cannot be encoded.
class PngError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// PNG encode and decode of RGBA8 images. PNG stores the top row first; Image row 0 is the
// bottom, so rows are flipped both ways. Any PNG colour type decodes to RGBA8.
class Png {
 public:
  static constexpr int MaxSide = 16384;

  static std::vector<uint8_t> Encode(const Image& image);
  // Throws PngError for data that is not a whole, valid PNG or is larger than MaxSide a side.
  static Image Decode(const std::vector<uint8_t>& bytes);
  static Image Decode(const uint8_t* data, size_t size);
};

}  // namespace Engine
