#include "media/GifEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "media/GifDecode.h"

namespace Kestrum2D {
namespace {

using Engine::Rgba8;
using Frame = GifEncoder::Frame;

// A small world frame, bottom row first: a sky that fades over every row, a band of water with
// its own fade, sand at the bottom and a body that moves with the frame number.
Frame WorldFrame(int w, int h, int n) {
  Frame f(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba8 c;
      if (y < h / 8) c = {214, 180, 96, 255};
      else if (y < h / 3) c = {static_cast<std::uint8_t>(20 + y), static_cast<std::uint8_t>(90 + y), static_cast<std::uint8_t>(200 - x / 4), 255};
      else c = {static_cast<std::uint8_t>(70 + y / 2), static_cast<std::uint8_t>(120 + y / 2), static_cast<std::uint8_t>(170 + y / 3), 255};
      if (std::abs(x - 20 - 3 * n) < 4 && std::abs(y - h / 2) < 6) c = {240, 60, 40, 255};
      f[static_cast<std::size_t>(y * w + x)] = c;
    }
  return f;
}

int Distance(Rgba8 a, Rgba8 b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST(GifEncoder, TheClipDecodesBackLoopsAndKeepsItsDelay) {
  const int w = 120, h = 90;
  std::vector<Frame> frames;
  for (int n = 0; n < 6; ++n) frames.push_back(WorldFrame(w, h, n));
  std::set<std::uint32_t> colours;
  for (const Frame& f : frames)
    for (Rgba8 c : f) colours.insert(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
  ASSERT_GT(colours.size(), 256u);  // the palette has to choose

  const std::vector<std::uint8_t> bytes = GifEncoder::Encode(frames, w, h, 12);
  const DecodedGif gif = DecodedGif::Of(bytes);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
  EXPECT_EQ(bytes[10], 0xF7);  // one global table of 256 colours
  EXPECT_EQ(bytes.back(), 0x3B);
  EXPECT_EQ(gif.width, w);
  EXPECT_EQ(gif.height, h);
  EXPECT_EQ(gif.loops, 0);  // forever
  ASSERT_EQ(gif.frames.size(), frames.size());
  long total = 0, worst = 0;
  for (std::size_t n = 0; n < frames.size(); ++n) {
    EXPECT_EQ(gif.delays[n], 12);
    EXPECT_FALSE(gif.transparent[n]);
    for (std::size_t i = 0; i < frames[n].size(); ++i) {
      const int d = Distance(frames[n][i], gif.frames[n][i]);
      total += d;
      worst = std::max<long>(worst, d);
    }
  }
  // Right side up, and every pixel near its colour: no channel further off than the five-bit
  // step a palette of 256 allows over these fades, and on average much closer.
  EXPECT_LE(worst, 8);
  EXPECT_LT(static_cast<double>(total) / static_cast<double>(frames.size() * frames[0].size()), 2.0);
  // The sky keeps its fade instead of a few bands.
  std::set<std::uint32_t> sky;
  for (int y = h / 8; y < h / 3; ++y) {
    const Rgba8 c = gif.frames[0][static_cast<std::size_t>(y * w)];
    sky.insert(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
  }
  EXPECT_GE(sky.size(), static_cast<std::size_t>((h / 3 - h / 8) / 3));
}

TEST(GifEncoder, FewColoursComeBackExactly) {
  const int w = 7, h = 5;
  const std::vector<Rgba8> inks = {{10, 19, 40, 255}, {255, 122, 158, 255}, {214, 180, 96, 255}, {60, 130, 220, 255}};
  Frame a(w * h), b(w * h);
  for (int i = 0; i < w * h; ++i) {
    a[static_cast<std::size_t>(i)] = inks[static_cast<std::size_t>(i % 4)];
    b[static_cast<std::size_t>(i)] = inks[static_cast<std::size_t>((i / 3) % 4)];
  }
  const DecodedGif gif = DecodedGif::Of(GifEncoder::Encode({a, b}, w, h, 7));
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.frames[0], a);
  EXPECT_EQ(gif.frames[1], b);
  EXPECT_EQ(gif.delays[1], 7);
}

TEST(GifEncoder, OneColourAndNoFrames) {
  const Rgba8 blue{60, 130, 220, 255};
  const GifEncoder::Palette p = GifEncoder::BuildPalette({Frame(12, blue), Frame(12, blue)}, 4, 3);
  EXPECT_EQ(p.colours[0], blue);
  EXPECT_EQ(p.indices, std::vector<std::uint8_t>(24, 0));
  for (int i = 1; i < 256; ++i) EXPECT_EQ(p.colours[static_cast<std::size_t>(i)], (Rgba8{0, 0, 0, 255})) << i;

  // No frames: still a file that opens, with the looping block.
  const DecodedGif empty = DecodedGif::Of(GifEncoder::Encode({}, 200, 60, 12));
  EXPECT_EQ(empty.frames.size(), 0u);
  EXPECT_EQ(empty.width, 200);
  EXPECT_EQ(empty.loops, 0);
}

TEST(GifEncoder, RefusesFramesOfTheWrongSize) {
  EXPECT_THROW(GifEncoder::Encode({Frame(6), Frame(5)}, 3, 2, 12), std::invalid_argument);
  EXPECT_THROW(GifEncoder::Encode({}, 0, 2, 12), std::invalid_argument);
  EXPECT_THROW(GifEncoder::Encode({}, 70000, 2, 12), std::invalid_argument);
}

}  // namespace
}  // namespace Kestrum2D
