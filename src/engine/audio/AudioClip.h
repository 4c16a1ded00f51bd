#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Sampled sound: float frames (interleaved when there is more than one channel), -1..1.
class AudioClip {
 public:
  static constexpr int DefaultFrequency = 22050;

  // Null when channels < 1, frequency <= 0 or the sample count is not a whole number of frames.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels = 1,
                                           int frequency = DefaultFrequency);
  // A RIFF/WAVE file in memory: PCM 8, 16, 24 or 32 bits, or IEEE float 32 or 64 bits.
  // Null when the data is not such a file; error (when given) then says why.
  static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const uint8_t> bytes,
                                            std::string* error = nullptr);
  static std::shared_ptr<AudioClip> LoadWavFile(const std::filesystem::path& path, std::string* error = nullptr);
  // A clip by resource path such as "Audio/Toybox/ui_tap" (".wav" is added when the path has no
  // extension), under ResourceRoot(). A missing or unreadable clip is null.
  static std::shared_ptr<AudioClip> LoadResource(std::string_view resourcePath);
  static void SetResourceRoot(std::filesystem::path root);
  static std::filesystem::path ResourceRoot();

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }
  // Frames (samples per channel).
  int Frames() const { return frames_; }
  double Length() const { return static_cast<double>(frames_) / frequency_; }
  std::span<const float> Samples() const { return samples_; }
  float Sample(int frame, int channel) const { return samples_[static_cast<size_t>(frame) * channels_ + channel]; }

  AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

 private:
  std::string name_;
  std::vector<float> samples_;
  int channels_, frequency_, frames_;
};

}  // namespace Engine
