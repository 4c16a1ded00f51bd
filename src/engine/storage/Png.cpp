#include "engine/storage/Png.h"

#include <png.h>

#include <cstring>
#include <string>

namespace Engine {

std::vector<uint8_t> Png::Encode(const Image& image) {
  if (image.width <= 0 || image.height <= 0 || image.width > MaxSide || image.height > MaxSide)
    throw PngError("Cannot encode an image of " + std::to_string(image.width) + "x" + std::to_string(image.height));
  if (image.pixels.size() != size_t(image.width) * size_t(image.height)) throw PngError("Image pixels do not match its size");
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  // A negative stride walks the rows bottom-up: Image row 0 becomes the PNG's last row.
  const png_int_32 stride = -static_cast<png_int_32>(image.width * 4);
  const void* pixels = image.pixels.data();
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels, stride, nullptr))
    throw PngError(std::string("PNG encode failed: ") + png.message);
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels, stride, nullptr))
    throw PngError(std::string("PNG encode failed: ") + png.message);
  bytes.resize(size);
  return bytes;
}

Image Png::Decode(const std::vector<uint8_t>& bytes) { return Decode(bytes.data(), bytes.size()); }

Image Png::Decode(const uint8_t* data, size_t size) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) throw PngError("Not a PNG file");
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) throw PngError(std::string("Invalid PNG: ") + png.message);
  if (png.width == 0 || png.height == 0 || png.width > MaxSide || png.height > MaxSide) {
    png_image_free(&png);
    throw PngError("PNG too large");
  }
  png.format = PNG_FORMAT_RGBA;
  Image image(static_cast<int>(png.width), static_cast<int>(png.height));
  const png_int_32 stride = -static_cast<png_int_32>(png.width * 4);
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), stride, nullptr)) {
    std::string message = png.message;
    png_image_free(&png);
    throw PngError("Invalid PNG: " + message);
  }
  return image;
}

}  // namespace Engine
