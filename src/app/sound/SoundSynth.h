#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioClip;
}

namespace Kestrum2D {

// The noise of every synthesized sound: a 32-bit linear congruential state, advanced before
// each value is read.
struct SynthNoise {
  std::uint32_t s;

  explicit SynthNoise(std::uint32_t seed) : s(seed) {}
  void Advance() { s = s * 1664525u + 1013904223u; }
  // -1..1 from bits 8..23 of the new state.
  float Next16() {
    Advance();
    return static_cast<float>((s >> 8) & 0xFFFFu) / 32768.0f - 1.0f;
  }
  // -1..1 from bits 9..23 of the new state.
  float Next15() {
    Advance();
    return static_cast<float>((s >> 9) & 0x7FFFu) / 16384.0f - 1.0f;
  }
};

// The world's own sounds, computed once from formulas: mono, 22050 samples a second, -1..1.
struct SoundSynth {
  static constexpr int Rate = 22050;
  static constexpr int ReactionSamples = 4410;
  static constexpr int BlastSamples = 13230;
  static constexpr int RoarSamples = 22050;
  static constexpr int ChimeSamples = 9261;

  // mode 0 "Acid fizz", 1 "Cooling splash", 2 "Flame crackle".
  static std::vector<float> Reaction(int mode);
  static std::vector<float> Blast();
  static std::vector<float> Roar();
  static std::vector<float> DiscoveryChime();

  static std::shared_ptr<const Engine::AudioClip> Clip(std::string name, std::vector<float> samples);
  // FNV-1a over the samples' bit patterns: one number that changes with any sample.
  static std::uint64_t Hash(const std::vector<float>& samples);
};

}  // namespace Kestrum2D
