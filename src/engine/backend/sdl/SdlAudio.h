#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

// The SDL audio device as float stereo. Its thread pulls samples from the source (the mixer);
// without a source it plays silence.
class SdlAudio {
 public:
  using Source = std::function<void(float* stereo, int frames)>;

  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the default device and starts it. Needs SDL's audio subsystem. False with Error()
  // set when there is no device.
  bool Open(int rate = 48000);
  void Close();
  bool IsOpen() const { return device_ != 0; }
  // The device's rate (the one asked for when closed).
  int Rate() const { return rate_; }
  // Swaps the source while the device thread is held.
  void SetSource(Source source);
  const std::string& Error() const { return error_; }

 private:
  static void Callback(void* user, uint8_t* stream, int len);
  uint32_t device_ = 0;
  int rate_ = 48000;
  Source source_;
  std::string error_;
};

}  // namespace Engine
