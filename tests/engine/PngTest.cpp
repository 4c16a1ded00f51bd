#include "engine/storage/Png.h"

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

using namespace Engine;

namespace {
Image Pattern(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.At(x, y) = {uint8_t(x * 37 + y), uint8_t(y * 91), uint8_t((x ^ y) * 13), uint8_t(x * 255 / (w - 1 ? w - 1 : 1))};
  return img;
}
}  // namespace

TEST(Png, RoundTripsEveryPixelExactly) {
  for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {64, 65}}) {
    Image img = Pattern(w, h);
    Image back = Png::Decode(Png::Encode(img));
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.pixels, img.pixels) << w << "x" << h;
  }
}

TEST(Png, TopRowOfTheFileIsTheImagesLastRow) {
  Image img(2, 2, {0, 0, 0, 255});
  img.At(0, 1) = {255, 0, 0, 255};  // top-left on screen
  auto bytes = Png::Encode(img);
  // Read with libpng directly: row 0 of the file must be the red one.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()));
  png.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rows(16);
  ASSERT_TRUE(png_image_finish_read(&png, nullptr, rows.data(), 8, nullptr));
  EXPECT_EQ(rows[0], 255);
  EXPECT_EQ(rows[8], 0);
}

TEST(Png, BadDataIsAnErrorNotACrash) {
  auto bytes = Png::Encode(Pattern(40, 30));
  for (size_t keep : {size_t(0), size_t(7), size_t(8), size_t(20), size_t(33), bytes.size() / 2, bytes.size() - 13}) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(keep));
    EXPECT_THROW(Png::Decode(cut), PngError) << "kept " << keep;
  }
  std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g', '!'};
  EXPECT_THROW(Png::Decode(text), PngError);
  EXPECT_THROW(Png::Encode(Image()), PngError);
}

TEST(Png, OtherColourTypesDecodeToRgba) {
  // A 2x1 grey PNG written directly: dark on the left, light on the right.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = 2;
  png.height = 1;
  png.format = PNG_FORMAT_GRAY;
  const uint8_t grey[2] = {10, 200};
  png_alloc_size_t size = 0;
  ASSERT_TRUE(png_image_write_to_memory(&png, nullptr, &size, 0, grey, 2, nullptr));
  std::vector<uint8_t> bytes(size);
  ASSERT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, grey, 2, nullptr));
  Image img = Png::Decode(bytes);
  ASSERT_EQ(img.width, 2);
  EXPECT_EQ(img.At(0, 0), (Rgba8{10, 10, 10, 255}));
  EXPECT_EQ(img.At(1, 0), (Rgba8{200, 200, 200, 255}));
}

namespace {
// A 1 x 1 PNG whose header claims another size.
std::vector<uint8_t> ClaimingSize(uint32_t width, uint32_t height) {
  auto bytes = Png::Encode(Image(1, 1));
  // IHDR data starts at byte 16: width, height (big-endian), then its CRC over type and data.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (24 - 8 * i));
  };
  put32(16, width);
  put32(20, height);
  put32(29, static_cast<uint32_t>(crc32(0, bytes.data() + 12, 17)));
  return bytes;
}
}  // namespace

TEST(Png, HugeDimensionsAreRefusedBeforeAllocating) {
  auto bytes = ClaimingSize(100000, 100000);
  try {
    Png::Decode(bytes);
    ADD_FAILURE() << "no error";
  } catch (const PngError& e) {
    EXPECT_STREQ(e.what(), "PNG too large");
  }
}

// A tiny file claiming the largest allowed size is refused from its header and data sizes,
// while an image that deflate squeezes as hard as it can still decodes.
TEST(Png, ClaimedSizeBeyondWhatTheDataCanHoldIsRefused) {
  auto bytes = ClaimingSize(16384, 16384);
  ASSERT_LT(bytes.size(), 100u);
  try {
    Png::Decode(bytes);
    ADD_FAILURE() << "no error";
  } catch (const PngError& e) {
    EXPECT_STREQ(e.what(), "Invalid PNG: image data missing");
  }
  Image flat(2000, 1500);
  std::vector<uint8_t> packed = Png::Encode(flat);
  EXPECT_LT(packed.size(), 40000u);
  EXPECT_EQ(Png::Decode(packed).width, 2000);
}
