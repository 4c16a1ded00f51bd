#include "media/GifEncoder.h"

#include <stdexcept>
#include <string>
#include <utility>

#ifdef QUILLORY_NO_GIFLIB

namespace Kestrum2D {

// Builds without giflib (the browser edition) write no GIF: a save reports it and keeps nothing.
GifEncoder::Palette GifEncoder::BuildPalette(const std::vector<Frame>&, int, int) {
  throw std::runtime_error("GIF replays are not available in this edition");
}

std::vector<std::uint8_t> GifEncoder::Encode(const std::vector<Frame>&, int, int, int) {
  throw std::runtime_error("GIF replays are not available in this edition");
}

}  // namespace Kestrum2D

#else

#include <gif_lib.h>

namespace Kestrum2D {

namespace {

constexpr int PaletteSize = 256;

void Check(int result, GifFileType* gif, const char* step) {
  if (result != GIF_ERROR) return;
  throw std::runtime_error(std::string("GIF ") + step + " failed: " + GifErrorString(gif->Error));
}

int Append(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// Closes the file (writing the trailer) once, also when encoding stops on an error.
struct OpenGif {
  GifFileType* gif = nullptr;
  ~OpenGif() {
    if (gif != nullptr) EGifCloseFile(gif, nullptr);
  }
  void Close() {
    int error = 0;
    GifFileType* g = std::exchange(gif, nullptr);
    if (EGifCloseFile(g, &error) == GIF_ERROR)
      throw std::runtime_error(std::string("GIF close failed: ") + GifErrorString(error));
  }
};

// Holds a colour map for the library.
struct ColourMap {
  ColorMapObject* map = nullptr;
  ~ColourMap() { GifFreeMapObject(map); }
};

constexpr int BinCount = 1 << 15;

// Moves every palette entry with pixels to their mean colour.
void Centre(GifEncoder::Palette& palette, const std::vector<GifByteType>& red, const std::vector<GifByteType>& green,
            const std::vector<GifByteType>& blue) {
  std::array<std::uint64_t, PaletteSize * 4> sums{};
  for (std::size_t i = 0; i < palette.indices.size(); ++i) {
    std::uint64_t* s = &sums[static_cast<std::size_t>(palette.indices[i]) * 4];
    s[0] += red[i];
    s[1] += green[i];
    s[2] += blue[i];
    ++s[3];
  }
  for (int i = 0; i < PaletteSize; ++i) {
    const std::uint64_t* s = &sums[static_cast<std::size_t>(i) * 4];
    if (s[3] == 0) continue;
    const auto mean = [&](int c) { return static_cast<std::uint8_t>((s[c] + s[3] / 2) / s[3]); };
    palette.colours[static_cast<std::size_t>(i)] = {mean(0), mean(1), mean(2), 255};
  }
}

}  // namespace

GifEncoder::Palette GifEncoder::BuildPalette(const std::vector<Frame>& frames, int width, int height) {
  Palette palette;
  for (Engine::Rgba8& c : palette.colours) c = {0, 0, 0, 255};
  const std::size_t area = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::size_t count = area * frames.size();
  palette.indices.assign(count, 0);
  if (count == 0) return palette;

  // The library cuts planes of red, green and blue; frames go top row first, one below another.
  std::vector<GifByteType> red(count), green(count), blue(count);
  std::size_t at = 0;
  for (const Frame& frame : frames)
    for (int y = height - 1; y >= 0; --y)
      for (int x = 0; x < width; ++x, ++at) {
        const Engine::Rgba8& p = frame[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        red[at] = p.r;
        green[at] = p.g;
        blue[at] = p.b;
      }
  int size = PaletteSize;
  std::array<GifColorType, PaletteSize> cut{};
  if (GifQuantizeBuffer(static_cast<unsigned>(width), static_cast<unsigned>(height * static_cast<int>(frames.size())),
                        &size, red.data(), green.data(), blue.data(), palette.indices.data(), cut.data()) == GIF_ERROR)
    throw std::runtime_error("GIF palette failed: out of memory");

  // The cut works on five bits a channel and by boxes: each entry moves to the mean of the very
  // pixels it stands for, then every pixel goes to its nearest entry (found once per five-bit
  // bin, from the bin's mean colour), and the entries move to their pixels' means again. This
  // keeps rare bright colours (a spark, a small body) near their own colour.
  Centre(palette, red, green, blue);
  std::vector<std::uint64_t> bins(static_cast<std::size_t>(BinCount) * 4, 0);
  const auto bin = [&](std::size_t i) {
    return static_cast<std::size_t>((red[i] >> 3) << 10 | (green[i] >> 3) << 5 | (blue[i] >> 3));
  };
  for (std::size_t i = 0; i < count; ++i) {
    std::uint64_t* s = &bins[bin(i) * 4];
    s[0] += red[i];
    s[1] += green[i];
    s[2] += blue[i];
    ++s[3];
  }
  std::vector<std::uint8_t> nearest(static_cast<std::size_t>(BinCount), 0);
  for (std::size_t b = 0; b < static_cast<std::size_t>(BinCount); ++b) {
    const std::uint64_t* s = &bins[b * 4];
    if (s[3] == 0) continue;
    const long r = static_cast<long>(s[0] / s[3]), g = static_cast<long>(s[1] / s[3]), bl = static_cast<long>(s[2] / s[3]);
    long best = -1;
    for (int e = 0; e < size && best != 0; ++e) {
      const Engine::Rgba8& c = palette.colours[static_cast<std::size_t>(e)];
      const long d = 3 * (c.r - r) * (c.r - r) + 4 * (c.g - g) * (c.g - g) + 2 * (c.b - bl) * (c.b - bl);
      if (best < 0 || d < best) {
        best = d;
        nearest[b] = static_cast<std::uint8_t>(e);
      }
    }
  }
  for (std::size_t i = 0; i < count; ++i) palette.indices[i] = nearest[bin(i)];
  Centre(palette, red, green, blue);
  return palette;
}

std::vector<std::uint8_t> GifEncoder::Encode(const std::vector<Frame>& frames, int width, int height,
                                             int delayCentiseconds) {
  if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF)
    throw std::invalid_argument("GIF frames must be 1 to 65535 pixels on a side");
  if (delayCentiseconds < 0 || delayCentiseconds > 0xFFFF) throw std::invalid_argument("GIF delay out of range");
  const std::size_t area = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (const Frame& frame : frames)
    if (frame.size() != area) throw std::invalid_argument("GIF frame of the wrong size");

  const Palette palette = BuildPalette(frames, width, height);
  std::array<GifColorType, PaletteSize> colours{};
  for (int i = 0; i < PaletteSize; ++i) {
    const Engine::Rgba8& c = palette.colours[static_cast<std::size_t>(i)];
    colours[static_cast<std::size_t>(i)] = {c.r, c.g, c.b};
  }

  std::vector<std::uint8_t> bytes;
  int error = 0;
  OpenGif file{EGifOpen(&bytes, &Append, &error)};
  if (file.gif == nullptr) throw std::runtime_error(std::string("GIF open failed: ") + GifErrorString(error));
  GifFileType* gif = file.gif;
  EGifSetGifVersion(gif, true);
  ColourMap map{GifMakeMapObject(PaletteSize, colours.data())};
  if (map.map == nullptr) throw std::runtime_error("GIF palette failed: out of memory");
  Check(EGifPutScreenDesc(gif, width, height, 8, 0, map.map), gif, "screen");

  // Loop forever.
  static const char application[] = "NETSCAPE2.0";
  const GifByteType loop[] = {1, 0, 0};
  Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif, "loop block");
  Check(EGifPutExtensionBlock(gif, 11, application), gif, "loop block");
  Check(EGifPutExtensionBlock(gif, 3, loop), gif, "loop block");
  Check(EGifPutExtensionTrailer(gif), gif, "loop block");

  // No disposal, no transparency; the delay in hundredths of a second.
  const GifByteType control[] = {0, static_cast<GifByteType>(delayCentiseconds & 0xFF),
                                 static_cast<GifByteType>(delayCentiseconds >> 8), 0};
  std::vector<GifPixelType> row(static_cast<std::size_t>(width));
  const std::uint8_t* index = palette.indices.data();
  for (std::size_t f = 0; f < frames.size(); ++f) {
    Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control), gif, "frame control");
    Check(EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr), gif, "frame");
    for (int y = 0; y < height; ++y, index += width) {
      row.assign(index, index + width);
      Check(EGifPutLine(gif, row.data(), width), gif, "frame data");
    }
  }
  file.Close();
  return bytes;
}

}  // namespace Kestrum2D

#endif
