/*
 * Builds the splash sound in three stages: FirstCoinTones lists the notes, Render mixes them into
 * samples and scales the result, and FirstCoinClip wraps the samples as an audio clip. The gains
 * only set the balance between tones, because the final scaling fixes the loudest sample at Peak.
 * No samples are kept between calls, so each clip is synthesised afresh.
 */
#include "services/SplashSting.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace Morrowick::GameServices {

void SplashSting::Add(std::vector<Tone>& list, double freq, double start, double length, Wave wave, double gain) {
  list.push_back({freq, start, length, gain, wave});
}

std::vector<SplashSting::Tone> SplashSting::FirstCoinTones() {
  std::vector<Tone> t;
  // The first coin lands.
  Add(t, 988, 0.45, 0.05, Wave::Square, 0.05);
  Add(t, 1319, 0.5, 0.14, Wave::Square, 0.05);
  Add(t, 1319, 0.61, 0.04, Wave::Square, 0.035);
  Add(t, 1319, 0.77, 0.04, Wave::Square, 0.035);
  // The rush of the other coins.
  for (int i = 0; i < 14; ++i) {
    // Pairs start 1/28 s apart, from 1.08 s to about 1.54 s, so neighbouring notes overlap; each
    // pair is 20 Hz higher than the last.
    const double at = 1.08 + i / 28.0;
    Add(t, 988 + 20 * i, at, 0.04, Wave::Square, 0.03);
    Add(t, 1319 + 20 * i, at + 0.04, 0.08, Wave::Square, 0.03);
  }
  // The flip wave, then the final chord.
  for (int i = 0; i < 6; ++i) Add(t, 1400 + 120 * i, 1.62 + 0.06 * i, 0.04, Wave::Triangle, 0.04);
  Add(t, 1568, 1.85, 0.3, Wave::Triangle, 0.09);
  Add(t, 2093, 1.93, 0.5, Wave::Triangle, 0.07);
  Add(t, 2637, 2.05, 0.4, Wave::Sine, 0.04);
  return t;
}

std::vector<float> SplashSting::FirstCoin() { return Render(FirstCoinTones(), Seconds); }

std::vector<float> SplashSting::Render(const std::vector<Tone>& tones, double seconds) {
  // 2.7 s is 64800 samples: the product lands a hair above the whole number, which ceil would count.
  std::vector<float> buffer(static_cast<size_t>(std::max(0.0, std::ceil(seconds * SampleRate - 1e-6))), 0.0f);
  const long long size = static_cast<long long>(buffer.size());
  for (const Tone& tone : tones) {
    if (!(tone.gain > 0)) continue;  // a silent or negative tone would turn the decay into NaN
    const long long first = std::max(0LL, static_cast<long long>(std::floor(tone.start * SampleRate)));
    // The tone runs 0.02 s past its length at the floor of the decay, and is cut at the end of the
    // buffer.
    const long long end =
        std::min(size, static_cast<long long>(std::ceil((tone.start + tone.length + 0.02) * SampleRate)));
    double phase = 0;
    for (long long i = first; i < end; ++i) {
      const double tau = static_cast<double>(i) / SampleRate - tone.start;
      if (tau < 0) continue;
      double envelope;
      if (tau < 0.008) {
        envelope = tone.gain * tau / 0.008;
      } else {
        // The 0.001 keeps the divisor above zero for a tone no longer than the 0.008 s attack.
        const double x = std::min(1.0, (tau - 0.008) / std::max(0.001, tone.length - 0.008));
        // Falls from gain to 0.0001 by equal ratios: a gain of 0.05 is at about 0.0022 halfway.
        envelope = tone.gain * std::pow(0.0001 / tone.gain, x);
      }
      phase += tone.freq / SampleRate;
      // Keeps the phase from 0 up to 1, the range the triangle and square formulas need.
      phase -= std::floor(phase);
      double wave;
      switch (tone.wave) {
        case Wave::Triangle: wave = std::abs(phase - 0.5) * 4 - 1; break;
        case Wave::Square: wave = phase < 0.5 ? 1 : -1; break;
        default: wave = std::sin(2 * std::numbers::pi * phase); break;
      }
      buffer[static_cast<size_t>(i)] += static_cast<float>(envelope * wave);
    }
  }
  float peak = 0;
  for (float s : buffer) peak = std::max(peak, std::abs(s));
  // A silent buffer stays as it is instead of being divided by zero.
  if (peak > 0)
    for (float& s : buffer) s *= Peak / peak;
  return buffer;
}

std::shared_ptr<Engine::AudioClip> SplashSting::FirstCoinClip() {
  return Engine::AudioClip::Create(ClipName, FirstCoin(), 1, SampleRate);
}

}  // namespace Morrowick::GameServices
