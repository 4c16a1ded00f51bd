#include "engine/storage/Png.h"

#include <png.h>

#include <cstring>
#include <string>

namespace Engine {

namespace {

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Deflate cannot shrink data by more than about 1032 to 1; with some room for the stream's
// own overhead, this is the most image data `compressed` bytes can hold.
constexpr uint64_t MaxInflation = 1032;

// False when the file's image data (its IDAT chunks) is too small to hold the image its header
// claims: such a file would only fail after the whole image was allocated.
bool DataCanHoldImage(const uint8_t* data, size_t size) {
  uint64_t width = 0, height = 0, bitsPerPixel = 0, compressed = 0;
  bool interlaced = false;
  for (size_t pos = 8; pos + 12 <= size;) {
    const uint64_t length = Be32(data + pos);
    const uint8_t* type = data + pos + 4;
    const uint8_t* body = data + pos + 8;
    if (length > size - pos - 12) break;
    if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
      width = Be32(body);
      height = Be32(body + 4);
      const unsigned depth = body[8];
      const unsigned colour = body[9];
      const unsigned channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
      bitsPerPixel = uint64_t(depth) * channels;
      interlaced = body[12] != 0;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      compressed += length;
    }
    pos += 12 + static_cast<size_t>(length);
  }
  // One filter byte per row; interlacing adds at most one more row and byte per pass.
  const uint64_t rowBytes = (width * bitsPerPixel + 7) / 8 + 1;
  const uint64_t raw = rowBytes * height + (interlaced ? 7 * (rowBytes + height) : 0);
  return raw <= compressed * MaxInflation + 1024;
}

}  // namespace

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
  if (!DataCanHoldImage(data, size)) {
    png_image_free(&png);
    throw PngError("Invalid PNG: image data missing");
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
