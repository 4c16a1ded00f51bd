/*
 * Converts between Image pixels and PNG bytes in memory, through a backend picked at compile time:
 * the stb headers when QUILLORY_STB_CODECS is nonzero, otherwise libpng's simplified API. Both
 * backends flip the rows and report failures as PngError. Decoding checks the signature, the
 * header, the side limits and then the amount of compressed data before it allocates pixels, so
 * these cheap checks must stay ahead of the full decode.
 */
#include "engine/storage/Png.h"

#if QUILLORY_STB_CODECS
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// Takes effect only when defined before the include. It equals Png::MaxSide, so change the two
// together.
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#else
#include <png.h>
#endif

#include <cstring>
#include <limits>
#include <string>

namespace Engine {

namespace {

// PNG integers have the most significant byte first: 00 00 01 00 gives 256. The casts come before
// the shifts because a byte promoted to int can overflow when shifted by 24.
uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Deflate cannot shrink data by more than about 1032 to 1; with some room for the stream's
// own overhead, this is the most image data `compressed` bytes can hold.
constexpr uint64_t MaxInflation = 1032;

// False when the file's image data (its IDAT chunks) is too small to hold the image its header
// claims: such a file would only fail after the whole image was allocated.
bool DataCanHoldImage(const uint8_t* data, size_t size) {
  uint64_t width = 0, height = 0, bitsPerPixel = 0, compressed = 0;
  bool interlaced = false;
  // Starts after the 8-byte signature. A chunk has 12 bytes besides its body (length, type,
  // checksum), so the condition keeps the reads of length and type in bounds.
  for (size_t pos = 8; pos + 12 <= size;) {
    const uint64_t length = Be32(data + pos);
    const uint8_t* type = data + pos + 4;
    const uint8_t* body = data + pos + 8;
    // Written as a subtraction, which the loop condition keeps from wrapping. A chunk cut off by
    // the end of the data ends the scan uncounted.
    if (length > size - pos - 12) break;
    if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
      width = Be32(body);
      height = Be32(body + 4);
      const unsigned depth = body[8];
      const unsigned colour = body[9];
      // Samples per pixel: RGB has 3, grey with alpha 2, RGBA 4; grey and palette images have 1.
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
  // A 100x50 RGBA image at 8 bits has rows of 401 bytes, so raw is 20050. Ten IDAT bytes allow 10
  // * 1032 + 1024 = 11344 and fail; twenty allow 21664 and pass.
  const uint64_t raw = rowBytes * height + (interlaced ? 7 * (rowBytes + height) : 0);
  return raw <= compressed * MaxInflation + 1024;
}

}  // namespace

std::vector<uint8_t> Png::Encode(const Image& image) {
  if (image.width <= 0 || image.height <= 0 || image.width > MaxSide || image.height > MaxSide)
    throw PngError("Cannot encode an image of " + std::to_string(image.width) + "x" + std::to_string(image.height));
  // Both encoders get a bare pointer and rely on width and height, so a shorter vector would be
  // read past its end.
  if (image.pixels.size() != size_t(image.width) * size_t(image.height)) throw PngError("Image pixels do not match its size");
#if QUILLORY_STB_CODECS
  // The last row first, with a negative stride: Image row 0 becomes the PNG's last row.
  const int stride = image.width * 4;
  const auto* last = reinterpret_cast<const unsigned char*>(image.pixels.data()) + size_t(stride) * (image.height - 1);
  int size = 0;
  unsigned char* png = stbi_write_png_to_mem(last, -stride, image.width, image.height, 4, &size);
  if (!png) throw PngError("PNG encode failed: out of memory");
  std::vector<uint8_t> bytes(png, png + size);
  // The buffer belongs to stb's allocator, so it is copied into the vector and released here.
  STBIW_FREE(png);
  return bytes;
#else
  png_image png;
  // libpng expects a zeroed struct with its version set before the first call.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  // A negative stride walks the rows bottom-up: Image row 0 becomes the PNG's last row.
  const png_int_32 stride = -static_cast<png_int_32>(image.width * 4);
  // Unlike stb, libpng takes the start of the buffer even when the stride is negative.
  const void* pixels = image.pixels.data();
  png_alloc_size_t size = 0;
  // With a null buffer this call only measures, leaving the needed byte count in size for the
  // allocation below.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels, stride, nullptr))
    throw PngError(std::string("PNG encode failed: ") + png.message);
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels, stride, nullptr))
    throw PngError(std::string("PNG encode failed: ") + png.message);
  bytes.resize(size);
  return bytes;
#endif
}

Image Png::Decode(const std::vector<uint8_t>& bytes) { return Decode(bytes.data(), bytes.size()); }

Image Png::Decode(const uint8_t* data, size_t size) {
#if QUILLORY_STB_CODECS
  if (size < 8 || std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) != 0) throw PngError("Not a PNG file");
  // stb takes the length as an int, so a larger size would be mangled by the casts below.
  if (size > size_t(std::numeric_limits<int>::max())) throw PngError("PNG too large");
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels)) throw PngError(std::string("Invalid PNG: ") + stbi_failure_reason());
  if (w <= 0 || h <= 0 || w > MaxSide || h > MaxSide) throw PngError("PNG too large");
  if (!DataCanHoldImage(data, size)) throw PngError("Invalid PNG: image data missing");
  unsigned char* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!rgba) throw PngError(std::string("Invalid PNG: ") + stbi_failure_reason());
  Image image(w, h);
  const size_t stride = size_t(w) * 4;
  // PNG row 0 goes to Image row h - 1: with h = 3, rows 0, 1, 2 land in 2, 1, 0.
  for (int y = 0; y < h; ++y)
    std::memcpy(&image.pixels[size_t(h - 1 - y) * w], rgba + stride * y, stride);
  stbi_image_free(rgba);
  return image;
#else
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) throw PngError("Not a PNG file");
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) throw PngError(std::string("Invalid PNG: ") + png.message);
  if (png.width == 0 || png.height == 0 || png.width > MaxSide || png.height > MaxSide) {
    // A successful begin_read holds decoder state until the read finishes, so each early exit has
    // to free it before throwing.
    png_image_free(&png);
    throw PngError("PNG too large");
  }
  if (!DataCanHoldImage(data, size)) {
    png_image_free(&png);
    throw PngError("Invalid PNG: image data missing");
  }
  // Set after begin_read, which fills in the file's own format; the override makes libpng convert
  // to RGBA8.
  png.format = PNG_FORMAT_RGBA;
  Image image(static_cast<int>(png.width), static_cast<int>(png.height));
  const png_int_32 stride = -static_cast<png_int_32>(png.width * 4);
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), stride, nullptr)) {
    std::string message = png.message;
    png_image_free(&png);
    throw PngError("Invalid PNG: " + message);
  }
  return image;
#endif
}

}  // namespace Engine
