#pragma once
#include <memory>
#include <vector>

namespace Engine {
class AudioClip;
}

namespace Morrowick::GameServices {

// The studio splash's chiptune sting, synthesised at start: tones with a short attack and an
// exponential decay mixed into one mono buffer, normalised to a peak of 0.8.
class SplashSting {
 public:
  static constexpr int SampleRate = 24000;
  static constexpr double Seconds = 2.7;
  static constexpr float Peak = 0.8f;
  static constexpr const char* ClipName = "Morrowick Studio Sting";
  enum class Wave { Sine = 0, Square = 1, Triangle = 2 };
  struct Tone {
    double freq = 0, start = 0, length = 0, gain = 0;
    Wave wave = Wave::Sine;
  };

  static void Add(std::vector<Tone>& list, double freq, double start, double length, Wave wave, double gain);
  static std::vector<Tone> FirstCoinTones();
  static std::vector<float> FirstCoin();
  static std::vector<float> Render(const std::vector<Tone>& tones, double seconds);
  static std::shared_ptr<Engine::AudioClip> FirstCoinClip();
};

}  // namespace Morrowick::GameServices
