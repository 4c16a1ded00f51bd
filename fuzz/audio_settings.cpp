// The audio settings file: the record read as the game reads it at start-up, then written back.
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "FuzzInput.h"
#include "app/sound/GameAudio.h"
#include "engine/storage/Json.h"

using namespace Kestrum2D;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImpactAudioSettings settings;
  try {
    settings = Engine::Json::Read<ImpactAudioSettings>(FuzzInput::Text(data, size));
  } catch (const std::exception&) {
    return 0;
  }
  const auto back = Engine::Json::Read<ImpactAudioSettings>(Engine::Json::Write(settings));
  if (back.enabled != settings.enabled || back.musicOff != settings.musicOff) std::abort();
  return 0;
}
