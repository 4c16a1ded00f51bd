/*
 * Connects a pull-style sample source to SDL's audio thread. Open negotiates the device and starts
 * it, after which Callback runs on that thread and forwards each buffer to the source. The source
 * can be set before or after opening.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>

namespace Engine {

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open(int rate) {
  Close();
  rate_ = rate;
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  // Only the rate may differ from the request; SDL converts the rest, so Callback can rely on
  // stereo floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    error_ = SDL_GetError();
    return false;
  }
  rate_ = have.freq;
  // SDL opens devices paused.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SdlAudio::SetSource(Source source) {
  if (device_ != 0) SDL_LockAudioDevice(device_);
  source_ = std::move(source);
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Callback(void* user, uint8_t* stream, int len) {
  auto* self = static_cast<SdlAudio*>(user);
  // A stereo float frame takes 8 bytes, so 8192 bytes are 1024 frames.
  const int frames = len / static_cast<int>(2 * sizeof(float));
  if (self->source_) self->source_(reinterpret_cast<float*>(stream), frames);
  else SDL_memset(stream, 0, static_cast<size_t>(len));
}

}  // namespace Engine
