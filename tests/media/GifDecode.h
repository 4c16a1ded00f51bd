#pragma once

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Image.h"

namespace Kestrum2D {

// A GIF read back with the library's own decoder: every frame as RGBA pixels (bottom row first,
// as the encoder takes them), the delays and the loop count of the looping block.
struct DecodedGif {
  int width = 0, height = 0;
  std::string version;
  std::vector<std::vector<Engine::Rgba8>> frames;
  std::vector<int> delays;
  std::vector<bool> transparent;
  int loops = -1;  // -1: no looping block

  // The loop count of a looping block among the extension blocks.
  static void LoopsIn(const ExtensionBlock* blocks, int count, int& loops) {
    for (int e = 0; e + 1 < count; ++e) {
      const ExtensionBlock& b = blocks[e];
      const ExtensionBlock& next = blocks[e + 1];
      if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
          std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 && next.Bytes[0] == 1)
        loops = next.Bytes[1] | next.Bytes[2] << 8;
    }
  }

  static DecodedGif Of(const std::vector<std::uint8_t>& bytes) {
    struct Reader {
      const std::vector<std::uint8_t>* data;
      std::size_t at = 0;
    } reader{&bytes};
    const auto read = [](GifFileType* gif, GifByteType* out, int n) {
      auto* r = static_cast<Reader*>(gif->UserData);
      const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n), r->data->size() - r->at);
      std::memcpy(out, r->data->data() + r->at, take);
      r->at += take;
      return static_cast<int>(take);
    };
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, read, &error);
    if (gif == nullptr) throw std::runtime_error(GifErrorString(error));
    DecodedGif out;
    const int slurped = DGifSlurp(gif);
    // The library's reader refuses a stream of no frame, which the format itself allows.
    const bool empty = slurped == GIF_ERROR && gif->Error == D_GIF_ERR_NO_IMAG_DSCR && gif->ImageCount == 0;
    const std::string problem = slurped == GIF_ERROR && !empty ? GifErrorString(gif->Error) : "";
    if (problem.empty()) {
      out.width = gif->SWidth;
      out.height = gif->SHeight;
      out.version.assign(bytes.begin(), bytes.begin() + std::min<std::size_t>(6, bytes.size()));
      for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        std::vector<Engine::Rgba8> pixels(static_cast<std::size_t>(out.width * out.height));
        for (int y = 0; y < out.height; ++y)
          for (int x = 0; x < out.width; ++x) {
            const GifColorType c = map->Colors[image.RasterBits[y * out.width + x]];
            pixels[static_cast<std::size_t>((out.height - 1 - y) * out.width + x)] = {c.Red, c.Green, c.Blue, 255};
          }
        out.frames.push_back(std::move(pixels));
        GraphicsControlBlock gcb{};
        DGifSavedExtensionToGCB(gif, i, &gcb);
        out.delays.push_back(gcb.DelayTime);
        out.transparent.push_back(gcb.TransparentColor != NO_TRANSPARENT_COLOR);
        LoopsIn(image.ExtensionBlocks, image.ExtensionBlockCount, out.loops);
      }
      // With no frame the looping block trails the screen.
      LoopsIn(gif->ExtensionBlocks, gif->ExtensionBlockCount, out.loops);
    }
    DGifCloseFile(gif, nullptr);
    if (!problem.empty()) throw std::runtime_error(problem);
    return out;
  }
};

}  // namespace Kestrum2D
