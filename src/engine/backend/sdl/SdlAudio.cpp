#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>

#include "engine/audio/AudioMixer.h"

namespace Engine {

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open(AudioMixer& mixer, int rate) {
  Close();
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  mixer_ = &mixer;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    error_ = SDL_GetError();
    mixer_ = nullptr;
    return false;
  }
  rate_ = have.freq;
  mixer.SetOutputRate(rate_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  mixer_ = nullptr;
}

void SdlAudio::Callback(void* user, uint8_t* stream, int len) {
  auto* self = static_cast<SdlAudio*>(user);
  const int frames = len / static_cast<int>(2 * sizeof(float));
  if (self->mixer_) self->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
  else SDL_memset(stream, 0, static_cast<size_t>(len));
}

}  // namespace Engine
