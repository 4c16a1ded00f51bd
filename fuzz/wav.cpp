// A WAV file, as the authored clips are read.
#include <cstdint>
#include <span>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  Engine::AudioClip::FromWav("fuzz", std::span<const uint8_t>(data, size), &error);
  return 0;
}
