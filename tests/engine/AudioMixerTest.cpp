/*
 * Plays voices through an AudioMixer, mixes a few frames at a time and compares the interleaved
 * stereo output with values worked out by hand. Frame i has its left sample at out[2 * i] and its
 * right one at out[2 * i + 1]. Clips are mostly constant, so that gains can be read straight from
 * the output, or ramps, so that a sample's value tells which clip frame it came from. The tests
 * move time on by the number of frames they mix, so the order of the MixFrames calls matters even
 * where the result is dropped.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <vector>

using Engine::AudioClip;
using Engine::AudioMixer;
using Engine::AudioVoice;

namespace {

std::shared_ptr<AudioClip> Constant(float value, int frames) {
  return AudioClip::Create("c", std::vector<float>(static_cast<size_t>(frames), value));
}

// Sample i is step * i: with a step of 0.01, an output of 0.03 at full volume means the voice
// stood at frame 3.
std::shared_ptr<AudioClip> Ramp(int frames, float step) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = step * static_cast<float>(i);
  return AudioClip::Create("ramp", std::move(s));
}

// Mixes frames stereo frames and returns them interleaved.
std::vector<float> MixFrames(AudioMixer& m, int frames) {
  // 99 lies far outside the clipped range, so a frame that Mix failed to write cannot pass for
  // silence.
  std::vector<float> out(2 * static_cast<size_t>(frames), 99.0f);
  m.Mix(out.data(), frames);
  return out;
}

}  // namespace

TEST(AudioMixer, VolumeAndBalancePan) {
  // Pan lowers just the side it moves away from. The base level is 0.5 * 0.8 = 0.4, and a pan of
  // -0.5 halves the right side to 0.2. A pan of -3 acts like -1.
  struct Case { float pan, left, right; } cases[] = {
      {0.0f, 0.4f, 0.4f}, {-0.5f, 0.4f, 0.2f}, {0.5f, 0.2f, 0.4f}, {1.0f, 0.0f, 0.4f}, {-3.0f, 0.4f, 0.0f}};
  for (const auto& c : cases) {
    AudioMixer m(22050);
    AudioVoice* v = m.CreateVoice();
    v->SetClip(Constant(0.5f, 100));
    v->SetVolume(0.8f);
    v->SetPan(c.pan);
    v->Play();
    auto out = MixFrames(m, 4);
    EXPECT_NEAR(out[6], c.left, 1e-6f) << c.pan;
    EXPECT_NEAR(out[7], c.right, 1e-6f) << c.pan;
  }
}

TEST(AudioMixer, PitchAndOutputRateResampleLinearly) {
  // The clip runs at 22050 Hz, so perFrame is 0.01 * pitch * 22050 / rate; 44100 Hz at pitch 3
  // gives 0.015. Steps below one clip frame land between samples and need interpolation: at pitch
  // 0.5, output frame 1 is halfway between 0 and 0.01.
  struct Case { int rate; float pitch; float perFrame; } cases[] = {
      {22050, 1.0f, 0.01f}, {22050, 2.0f, 0.02f}, {22050, 0.5f, 0.005f}, {44100, 1.0f, 0.005f}, {44100, 3.0f, 0.015f}};
  for (const auto& c : cases) {
    AudioMixer m(c.rate);
    AudioVoice* v = m.CreateVoice();
    v->SetClip(Ramp(64, 0.01f));
    v->SetPitch(c.pitch);
    v->Play();
    auto out = MixFrames(m, 8);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[2 * i], c.perFrame * i, 1e-6f) << c.rate << " " << c.pitch << " " << i;
  }
}

TEST(AudioMixer, LoopWrapsAndOneShotClipEnds) {
  AudioMixer m(22050);
  AudioVoice* v = m.CreateVoice();
  v->SetClip(AudioClip::Create("four", {0.1f, 0.2f, 0.3f, 0.4f}));
  v->SetLoop(true);
  v->Play();
  // Ten frames pass the end of the four-frame clip twice and stop in its middle, so the Play below
  // must also rewind to give 0.4 at frame 3.
  auto out = MixFrames(m, 10);
  const float expect[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f};
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(out[2 * i], expect[i], 1e-6f) << i;
  EXPECT_TRUE(v->IsPlaying());

  v->SetLoop(false);
  v->Play();
  out = MixFrames(m, 6);
  EXPECT_NEAR(out[6], 0.4f, 1e-6f);
  // Frames 4 and 5 lie past the clip's end and must be exactly zero, not a held or interpolated
  // last sample.
  EXPECT_EQ(out[8], 0.0f);
  EXPECT_EQ(out[10], 0.0f);
  EXPECT_FALSE(v->IsPlaying());
}

TEST(AudioMixer, OverlappingOneShotsShareVolumeAndMute) {
  AudioMixer m(22050);
  AudioVoice* v = m.CreateVoice();
  v->SetVolume(0.8f);
  // The voice volume multiplies each one-shot's own scale: 0.25 * 0.8 * 1 = 0.2 and 0.25 * 0.8 *
  // 0.5 = 0.1, together 0.3.
  v->PlayOneShot(Constant(0.25f, 4), 1.0f);
  v->PlayOneShot(Constant(0.25f, 8), 0.5f);
  v->PlayOneShot(nullptr);  // a missing clip plays nothing
  EXPECT_EQ(v->ActiveOneShots(), 2);
  EXPECT_TRUE(v->IsPlaying());
  auto out = MixFrames(m, 6);
  EXPECT_NEAR(out[0], 0.3f, 1e-6f);   // both
  EXPECT_NEAR(out[8], 0.1f, 1e-6f);   // the first has ended
  EXPECT_EQ(v->ActiveOneShots(), 1);
  // Six of the longer clip's eight frames are used up here, so it survives one muted frame and
  // ends with the second.
  v->SetMute(true);
  out = MixFrames(m, 1);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(v->ActiveOneShots(), 1);  // muted time still runs
  MixFrames(m, 1);
  EXPECT_EQ(v->ActiveOneShots(), 0);
  EXPECT_FALSE(v->IsPlaying());

  v->SetMute(false);
  v->PlayOneShot(Constant(0.25f, 100));
  v->Stop();  // stops one-shots too
  EXPECT_EQ(v->ActiveOneShots(), 0);
  EXPECT_EQ(MixFrames(m, 1)[0], 0.0f);
}

TEST(AudioMixer, VoicePauseAndGlobalPauseHoldThePosition) {
  AudioMixer m(22050);
  AudioVoice* v = m.CreateVoice();
  v->SetClip(Ramp(64, 0.01f));
  v->Play();
  // Consumes frames 0 to 2; the positions expected further down build on this count.
  MixFrames(m, 3);
  v->Pause();
  EXPECT_FALSE(v->IsPlaying());
  EXPECT_EQ(MixFrames(m, 5)[0], 0.0f);
  v->UnPause();
  EXPECT_NEAR(MixFrames(m, 1)[0], 0.03f, 1e-6f);  // goes on at frame 3

  m.SetPaused(true);
  EXPECT_EQ(MixFrames(m, 5)[1], 0.0f);
  EXPECT_TRUE(v->IsPlaying());  // the voice itself is not paused
  m.SetPaused(false);
  EXPECT_NEAR(MixFrames(m, 1)[0], 0.04f, 1e-6f);
  // Five frames were heard, 3 + 1 + 1; the ten mixed during the two pauses do not count.
  EXPECT_NEAR(v->Time(), 5.0 / 22050, 1e-9);

  v->Pause();
  v->Play();  // Play restarts from the beginning and lifts the pause
  EXPECT_NEAR(MixFrames(m, 2)[2], 0.01f, 1e-6f);
}

TEST(AudioMixer, LeastImportantVoicesAreSilencedFirstAndKeepTime) {
  // At most two voices are audible at once, and a lower priority number means more important, so
  // 128 loses to 32 and 96.
  AudioMixer m(22050, 2);
  AudioVoice* impact = m.CreateVoice();
  AudioVoice* music = m.CreateVoice();
  AudioVoice* toy = m.CreateVoice();
  impact->SetPriority(128);
  music->SetPriority(32);
  toy->SetPriority(96);
  impact->SetClip(Ramp(100, 0.001f));
  music->SetClip(Constant(0.1f, 100));
  toy->SetClip(Constant(0.02f, 100));
  impact->Play();
  music->Play();
  toy->Play();
  auto out = MixFrames(m, 10);
  EXPECT_NEAR(out[0], 0.12f, 1e-6f);  // music and toy, not the impact
  EXPECT_EQ(m.AudibleCount(), 2);
  EXPECT_TRUE(impact->IsPlaying());

  toy->Stop();
  out = MixFrames(m, 1);
  // The silenced ramp kept advancing through the ten frames, so it comes back at 0.001 * 10 =
  // 0.010 rather than at its start.
  EXPECT_NEAR(out[0], 0.1f + 0.010f, 1e-6f);  // the impact is back at frame 10, in step

  // Equal priority: the later start gives way.
  AudioMixer tie(22050, 1);
  AudioVoice* first = tie.CreateVoice();
  AudioVoice* second = tie.CreateVoice();
  first->SetClip(Constant(0.1f, 10));
  second->SetClip(Constant(0.3f, 10));
  first->Play();
  second->Play();
  EXPECT_NEAR(MixFrames(tie, 1)[0], 0.1f, 1e-6f);
}

TEST(AudioMixer, SumIsClippedAndMasterVolumeScales) {
  AudioMixer m(22050);
  for (int i = 0; i < 3; ++i) m.CreateVoice()->PlayOneShot(Constant(0.5f, 10));
  EXPECT_EQ(MixFrames(m, 1)[0], 1.0f);
  m.SetMasterVolume(0.5f);
  // Three voices sum to 1.5, and the master volume applies before clipping: 1.5 * 0.5 = 0.75.
  // Clipping first would give 0.5.
  EXPECT_NEAR(MixFrames(m, 1)[0], 0.75f, 1e-6f);
}

TEST(AudioMixer, PlayWithoutClipAndClipChangeStop) {
  AudioMixer m(22050);
  AudioVoice* v = m.CreateVoice();
  v->Play();
  EXPECT_FALSE(v->IsPlaying());
  v->SetClip(Constant(0.5f, 100));
  v->Play();
  // Changing the clip stops the voice, so the new clip is not heard until another Play.
  v->SetClip(Constant(0.2f, 100));
  EXPECT_FALSE(v->IsPlaying());
  m.DestroyVoice(v);
  // With its one voice destroyed the mixer still has to fill the buffer with silence.
  EXPECT_EQ(MixFrames(m, 1)[0], 0.0f);
}
