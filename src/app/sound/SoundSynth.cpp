/*
 * Computes the world's one-shot sounds sample by sample from sines, decaying envelopes and
 * smoothed noise, and wraps sample lists as mono clips. Each generator that uses noise seeds its
 * own state with a constant, so repeated calls give the same samples and Hash can check them. No
 * state is shared between calls.
 */
#include "app/sound/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace Kestrum2D {

namespace {

constexpr double Pi = std::numbers::pi;

struct ReactionRecipe {
  double omega;  // tone, radians a second
  double tone;
  double noise;
};

constexpr ReactionRecipe ReactionRecipes[3] = {
    {1319.469, 0.07, 0.47},   // fizz: 210 Hz under bright noise
    {596.9026, 0.25, 0.18},   // splash: 95 Hz
    {2073.4512, 0.16, 0.30},  // crackle: 330 Hz
};

}  // namespace

std::vector<float> SoundSynth::Reaction(int mode) {
  // Other modes take the nearest recipe: 7 sounds as 2.
  mode = std::clamp(mode, 0, 2);
  const ReactionRecipe& r = ReactionRecipes[mode];
  SynthNoise noise(419u + 173u * static_cast<std::uint32_t>(mode));  // 419, 592, 765
  std::vector<float> out(ReactionSamples);
  double n = 0;
  for (int i = 0; i < ReactionSamples; ++i) {
    const double t = static_cast<double>(i) / Rate;
    // Half a sine wave: silent at the start, full at sample 2205 and fading out again, so neither
    // end clicks.
    const double e = std::sin(Pi * i / ReactionSamples);
    const double tone = std::sin(r.omega * t);
    // A one-pole low-pass; the weights add up to 1, so n stays within the noise's own range.
    n = 0.72 * n + 0.28 * noise.Next16();
    out[i] = static_cast<float>(e * (r.tone * tone + r.noise * n));
  }
  return out;
}

std::vector<float> SoundSynth::Blast() {
  SynthNoise noise(9127);
  std::vector<float> out(BlastSamples);
  double n = 0;
  for (int i = 0; i < BlastSamples; ++i) {
    const double t = static_cast<double>(i) / Rate;
    const double r = noise.Next15();
    n = 0.91 * n + 0.09 * r;
    // The second sine sweeps: its phase of 54t - 18t² cycles means 54 - 36t Hz, falling from 54 to
    // 32.4 Hz over the 0.6 s.
    const double rumble = 0.45 * std::sin(194.77875 * t) + std::sin(t * (54 - 18 * t) * 2 * Pi);
    // Raw noise gives a crack that dies quickly; the rumble and smoothed noise fade about five
    // times slower. Their sum can pass 1, hence the clamp.
    const double v = std::exp(-34 * t) * r * 0.82 + std::exp(-6.4 * t) * (rumble * 0.26 + 0.78 * n);
    out[i] = static_cast<float>(std::clamp(v, -1.0, 1.0));
  }
  return out;
}

std::vector<float> SoundSynth::Roar() {
  SynthNoise noise(217);
  std::vector<float> out(RoarSamples);
  double n = 0, phase = 0;
  for (int i = 0; i < RoarSamples; ++i) {
    const double t = static_cast<double>(i) / Rate;
    const double e = std::sin(Pi * t) * std::min(1.0, 15 * t);
    // The pitch changes with time, so the phase is summed step by step; multiplying the current
    // pitch by t would bend it wrongly.
    phase += 2 * Pi * (68 - 25 * t + 6 * std::sin(23 * t)) / Rate;
    n = 0.83 * n + 0.17 * noise.Next16();
    out[i] = static_cast<float>(e * (0.32 * std::sin(phase) + 0.17 * std::sin(2 * phase) + 0.6 * n) *
                                (1 + 0.18 * std::sin(75 * t)));
  }
  return out;
}

std::vector<float> SoundSynth::DiscoveryChime() {
  std::vector<float> out(ChimeSamples);
  for (int i = 0; i < ChimeSamples; ++i) {
    const double t = static_cast<double>(i) / Rate;
    const bool first = t < 0.16;
    const double f = first ? 784 : 1175;
    // The second note restarts the decay at 0.9, when the first has fallen to about 0.24.
    const double e = first ? std::exp(-9 * t) : 0.9 * std::exp(-9 * (t - 0.16));
    out[i] = static_cast<float>(e * (0.35 * std::sin(2 * Pi * f * t) + 0.08 * std::sin(4 * Pi * f * t)));
  }
  return out;
}

std::shared_ptr<const Engine::AudioClip> SoundSynth::Clip(std::string name, std::vector<float> samples) {
  return Engine::AudioClip::Create(std::move(name), std::move(samples), 1, Rate);
}

std::uint64_t SoundSynth::Hash(const std::vector<float>& samples) {
  std::uint64_t h = 14695981039346656037ull;
  for (float v : samples) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    for (int b = 0; b < 4; ++b) {
      // Bytes are taken by shifting, lowest first, so the result does not depend on the machine's
      // byte order.
      h ^= (bits >> (8 * b)) & 0xFFu;
      h *= 1099511628211ull;
    }
  }
  return h;
}

}  // namespace Kestrum2D
