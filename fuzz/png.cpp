// A PNG file, as the gallery's thumbnails are read.
#include <cstdint>

#include "engine/storage/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    Engine::Png::Decode(data, size);
  } catch (const Engine::PngError&) {
  }
  return 0;
}
