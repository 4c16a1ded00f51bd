#pragma once
#include <cstdint>
#include <string>

namespace Engine {

class AudioMixer;

// The SDL audio device, fed by an AudioMixer from SDL's audio thread.
class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the default device as float stereo and starts it; sets the mixer's output rate to the
  // device's. Needs SDL's audio subsystem. False with Error() set when there is no device.
  bool Open(AudioMixer& mixer, int rate = 48000);
  void Close();
  bool IsOpen() const { return device_ != 0; }
  int Rate() const { return rate_; }
  const std::string& Error() const { return error_; }

 private:
  static void Callback(void* user, uint8_t* stream, int len);
  uint32_t device_ = 0;
  int rate_ = 0;
  AudioMixer* mixer_ = nullptr;
  std::string error_;
};

}  // namespace Engine
