#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioVoice.h"

namespace Engine {

// Mixes the voices into interleaved stereo float frames at the output rate.
//
// Each sound (a voice's clip or one of its one-shots) is resampled by linear interpolation at
// pitch * clip rate / output rate, scaled by the voice's volume (and a one-shot's scale), and
// panned with a balance law: at pan p the left gain is min(1, 1 - p) and the right min(1, 1 + p),
// so the centre plays a mono clip at full level on both sides. The sum is clipped to -1..1.
//
// Priority: at most MaxAudible() sounds are heard at once. When more are playing, the sounds
// of the least important voices (largest priority number) go silent first; among equal
// priorities the most recently started goes first. Silenced sounds keep their time, so they
// come back in step as soon as a place frees up.
class App;

class AudioMixer {
 public:
  // The app's mixer, made on first use.
  static AudioMixer& Main();
  // Feeds the app backend's audio device from Main() at the device's rate, and points clip
  // resources at the "resources" folder beside the program (or one level up, as in a build tree).
  static void AttachTo(App& app);

  explicit AudioMixer(int outputRate = 48000, int maxAudible = 32);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // The voice lives until DestroyVoice or the mixer's end.
  AudioVoice* CreateVoice();
  void DestroyVoice(AudioVoice* voice);

  // Fills frames stereo frames (2 * frames floats, left first). Called by the audio device.
  void Mix(float* out, int frames);

  // The global pause: while on, nothing advances and the output is silent.
  void SetPaused(bool paused);
  bool Paused() const;
  void SetMasterVolume(float v);  // clamped to 0..1
  float MasterVolume() const;

  int OutputRate() const { return outputRate_; }
  void SetOutputRate(int rate);
  int MaxAudible() const { return maxAudible_; }
  // Sounds heard in the last Mix.
  int AudibleCount() const;

 private:
  friend class AudioVoice;
  void CullLocked();
  // Adds one sound into out; returns false when it has ended.
  bool MixSound(const AudioVoice& v, AudioVoice::Sound& s, bool loop, float* out, int frames);

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<AudioVoice>> voices_;
  int outputRate_;
  int maxAudible_;
  float master_ = 1;
  bool paused_ = false;
  int audible_ = 0;
  uint64_t startCounter_ = 0;
};

}  // namespace Engine
