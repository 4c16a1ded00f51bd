#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/sound/AuthoredSounds.h"
#include "app/sound/SoundSynth.h"
#include "engine/audio/AudioClip.h"

namespace Kestrum2D {
namespace {

// Hashes of the clips as computed from the recipes by a separate script (double precision,
// each sample rounded to float).
TEST(SoundSynthTest, ClipsMatchTheirRecipesSampleForSample) {
  struct Case {
    const char* name;
    std::vector<float> samples;
    size_t length;
    std::uint64_t hash;
  };
  const Case cases[] = {
      {"Acid fizz", SoundSynth::Reaction(0), 4410, 0xbe59c3ee50e4102bull},
      {"Cooling splash", SoundSynth::Reaction(1), 4410, 0x134ffe1e91c6fcaeull},
      {"Flame crackle", SoundSynth::Reaction(2), 4410, 0xa598f9114cba9e82ull},
      {"Explosion shockwave", SoundSynth::Blast(), 13230, 0x1d4b2670b3a84903ull},
      {"Native lion growl", SoundSynth::Roar(), 22050, 0x57e9b6b75c115601ull},
      {"Discovery chime", SoundSynth::DiscoveryChime(), 9261, 0xeedfccde9586b09dull},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.samples.size(), c.length) << c.name;
    EXPECT_EQ(SoundSynth::Hash(c.samples), c.hash) << c.name;
    for (float v : c.samples) ASSERT_TRUE(v >= -1 && v <= 1) << c.name;
  }
}

TEST(SoundSynthTest, EnvelopesAndNoiseStartWhereTheRecipesSay) {
  for (int mode = 0; mode < 3; ++mode) EXPECT_EQ(SoundSynth::Reaction(mode)[0], 0.0f) << mode;
  // Sample 2205 of the fizz has envelope 1: tone and smoothed noise at full weight.
  SynthNoise noise(419);
  double n = 0;
  for (int i = 0; i <= 2205; ++i) n = 0.72 * n + 0.28 * noise.Next16();
  const double t = 2205.0 / 22050;
  EXPECT_FLOAT_EQ(SoundSynth::Reaction(0)[2205], static_cast<float>(0.07 * std::sin(1319.469 * t) + 0.47 * n));

  // The blast's first noise value is read after one advance of the seed.
  SynthNoise blast(9127);
  const float first = blast.Next15();
  EXPECT_EQ(blast.s, 9127u * 1664525u + 1013904223u);
  EXPECT_FLOAT_EQ(first, static_cast<float>((blast.s >> 9) & 0x7FFF) / 16384.0f - 1);
  EXPECT_FLOAT_EQ(SoundSynth::Blast()[0], first * 0.82f + 0.78f * 0.09f * first);

  // The chime's second note starts at 0.16 s at 0.9 of the level.
  const auto chime = SoundSynth::DiscoveryChime();
  const int at = static_cast<int>(std::ceil(0.16 * 22050));
  const double ta = static_cast<double>(at) / 22050;
  const double pi = std::numbers::pi;
  EXPECT_FLOAT_EQ(chime[at], static_cast<float>(0.9 * std::exp(-9 * (ta - 0.16)) *
                                                (0.35 * std::sin(2 * pi * 1175 * ta) + 0.08 * std::sin(4 * pi * 1175 * ta))));
}

TEST(SoundSynthTest, EveryAuthoredClipIsMadeHereTheSameEachTime) {
  const auto& paths = AuthoredSounds::Paths();
  EXPECT_EQ(paths.size(), 34u);  // 12 impacts, 2 challenge cues, 20 toybox clips
  for (std::string_view path : paths) {
    const std::vector<float> a = AuthoredSounds::Synthesize(path);
    ASSERT_FALSE(a.empty()) << path;
    EXPECT_EQ(SoundSynth::Hash(a), SoundSynth::Hash(AuthoredSounds::Synthesize(path))) << path;
    float peak = 0;
    for (float v : a) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.3f) << path;
    EXPECT_LE(peak, 0.8f + 1e-6f) << path;  // headroom: nothing authored plays at full scale
    auto clip = AuthoredSounds::Load(path);
    ASSERT_NE(clip, nullptr) << path;
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip, AuthoredSounds::Load(path)) << "made once";
  }
  EXPECT_TRUE(AuthoredSounds::Synthesize("Audio/Toybox/unknown").empty());
  EXPECT_TRUE(AuthoredSounds::Synthesize("Audio/VorlisRebuild/thud_4").empty());
  EXPECT_EQ(AuthoredSounds::Load("Audio/Elsewhere/thud_1"), nullptr);
}

TEST(SoundSynthTest, LoopsRunIntoTheirStartWithoutAStep) {
  for (std::string_view path : AuthoredSounds::Paths()) {
    if (path.find("loop_") == std::string_view::npos && path.find("paint_") == std::string_view::npos &&
        path.find("music_") == std::string_view::npos)
      continue;
    const auto s = AuthoredSounds::Synthesize(path);
    float biggest = 0;
    for (size_t i = 1; i < s.size(); ++i) biggest = std::max(biggest, std::fabs(s[i] - s[i - 1]));
    // The seam (last sample to first) is no bigger a jump than the clip makes anyway.
    EXPECT_LE(std::fabs(s.front() - s.back()), biggest + 1e-6f) << path;
  }
}

}  // namespace
}  // namespace Kestrum2D
