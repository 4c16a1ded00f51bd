/*
 * Mixes the playing voices into one interleaved stereo float buffer at the output rate. The
 * backend calls Mix for each block; it ranks the sounds, lets the first few be heard, and moves
 * the rest on in silence. Control calls and mixing share one mutex, so a voice is not destroyed
 * while it is being read.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/App.h"
#include "engine/storage/Resources.h"

namespace Engine {

AudioMixer::AudioMixer(int outputRate, int maxAudible)
    : outputRate_(std::max(1, outputRate)), maxAudible_(std::max(1, maxAudible)) {}

AudioMixer::~AudioMixer() = default;

AudioMixer& AudioMixer::Main() {
  static AudioMixer mixer;
  return mixer;
}

void AudioMixer::AttachTo(App& app) {
  AudioMixer& mixer = Main();
  Backend& backend = app.GetBackend();
  // The rate is set before the source is installed, so the first block is already mixed at the
  // backend's rate.
  mixer.SetOutputRate(backend.AudioSampleRate());
  backend.SetAudioSource([&mixer](float* stereo, int frames) { mixer.Mix(stereo, frames); });
  const std::filesystem::path root = Resources::Root().empty() ? Resources::FindRootNear(app.DataPath()) : Resources::Root();
  if (!root.empty()) AudioClip::SetResourceRoot(root);
}

AudioVoice* AudioMixer::CreateVoice() {
  std::lock_guard lock(mutex_);
  voices_.push_back(std::unique_ptr<AudioVoice>(new AudioVoice(*this)));
  // Each voice has its own allocation, so the pointer stays good while the list grows, until
  // DestroyVoice.
  return voices_.back().get();
}

void AudioMixer::DestroyVoice(AudioVoice* voice) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [voice](const auto& v) { return v.get() == voice; });
}

void AudioMixer::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}
bool AudioMixer::Paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}
void AudioMixer::SetMasterVolume(float v) {
  std::lock_guard lock(mutex_);
  // Written so that NaN fails the test and becomes 0.
  master_ = v > 0 ? std::min(v, 1.0f) : 0.0f;
}
float AudioMixer::MasterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}
void AudioMixer::SetOutputRate(int rate) {
  std::lock_guard lock(mutex_);
  outputRate_ = std::max(1, rate);
}
int AudioMixer::AudibleCount() const {
  std::lock_guard lock(mutex_);
  return audible_;
}

// The caller must hold the mutex. Lower priority numbers win, then earlier starts: with room for
// two, priority 0 sounds started at 3 and 5 beat a priority 128 sound started at 1. Muted sounds
// take places too. The entries point into the voices' own lists, so those must not change before
// the flags are set.
void AudioMixer::CullLocked() {
  struct Entry {
    int priority;
    uint64_t started;
    AudioVoice::Sound* sound;
  };
  std::vector<Entry> entries;
  for (auto& v : voices_) {
    if (v->paused_) continue;
    if (v->playing_) entries.push_back({v->priority_, v->main_.started, &v->main_});
    for (auto& s : v->oneShots_) entries.push_back({v->priority_, s.started, &s});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.started < b.started;
  });
  audible_ = std::min(static_cast<int>(entries.size()), maxAudible_);
  for (size_t i = 0; i < entries.size(); ++i) entries[i].sound->audible = static_cast<int>(i) < maxAudible_;
}

bool AudioMixer::MixSound(const AudioVoice& v, AudioVoice::Sound& s, bool loop, float* out, int frames) {
  const AudioClip& clip = *s.clip;
  const double n = clip.Frames();
  // An empty clip ends at once, even when looped, as there is no length to wrap by.
  if (clip.Frames() == 0) return false;
  // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output moves on by 0.5.
  const double step = static_cast<double>(v.pitch_) * clip.Frequency() / outputRate_;
  const float gain = v.volume_ * s.gain;
  if (!s.audible || v.mute_ || gain <= 0.0f) {
    // Silent: only time goes on.
    s.frame += step * frames;
    if (s.frame >= n) {
      if (!loop) return false;
      s.frame = std::fmod(s.frame, n);
    }
    return true;
  }
  // Panning only lowers the far side: 0.5 gives left half gain and right full gain.
  const float gl = gain * std::min(1.0f, 1.0f - v.pan_);
  const float gr = gain * std::min(1.0f, 1.0f + v.pan_);
  const int channels = clip.Channels();
  const int last = clip.Frames() - 1;
  for (int i = 0; i < frames; ++i) {
    if (s.frame >= n) {
      if (!loop) return false;
      // Keeps the overshoot, so a loop of 100 frames at 100.5 goes on from 0.5 without a timing
      // slip.
      s.frame = std::fmod(s.frame, n);
    }
    const int i0 = static_cast<int>(s.frame);
    // Past the last frame a loop blends into its first frame, while a single play holds the last
    // one.
    const int i1 = i0 < last ? i0 + 1 : (loop ? 0 : last);
    const float t = static_cast<float>(s.frame - i0);
    const float l0 = clip.Sample(i0, 0), l1 = clip.Sample(i1, 0);
    const float left = l0 + (l1 - l0) * t;
    float right = left;
    if (channels > 1) {
      const float r0 = clip.Sample(i0, 1), r1 = clip.Sample(i1, 1);
      right = r0 + (r1 - r0) * t;
    }
    out[2 * i] += left * gl;
    out[2 * i + 1] += right * gr;
    s.frame += step;
  }
  // Checked again after the block, so a sound that ends exactly on its edge is reported finished
  // now and not one block later.
  if (s.frame >= n) {
    if (!loop) return false;
    s.frame = std::fmod(s.frame, n);
  }
  return true;
}

void AudioMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  // Cleared before anything else, because sounds are added to the buffer and a paused mixer must
  // still hand back silence.
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  std::lock_guard lock(mutex_);
  if (paused_) {
    audible_ = 0;
    return;
  }
  CullLocked();
  for (auto& v : voices_) {
    if (v->paused_) continue;
    if (v->playing_ && !MixSound(*v, v->main_, v->loop_, out, frames)) v->playing_ = false;
    // The predicate does the mixing itself: each one-shot is added to the block and dropped once
    // it has ended.
    std::erase_if(v->oneShots_, [&](AudioVoice::Sound& s) { return !MixSound(*v, s, false, out, frames); });
  }
  // Master volume comes before the limit: a sum of 1.5 is cut to 1 at full volume but passes as
  // 0.75 at half.
  for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) out[i] = std::clamp(out[i] * master_, -1.0f, 1.0f);
}

}  // namespace Engine
