/*
 * Changes and reads one voice's playback state while holding the owning mixer's mutex, so a call
 * here cannot overlap other code that holds that lock. Starting a clip or one-shot just records a
 * Sound at frame 0, numbered from the mixer's shared start counter. No samples are produced here.
 */
#include "engine/audio/AudioVoice.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"

namespace Engine {

#define VOICE_LOCK std::lock_guard lock(mixer_.mutex_)

std::shared_ptr<const AudioClip> AudioVoice::Clip() const {
  VOICE_LOCK;
  return clip_;
}

void AudioVoice::SetClip(std::shared_ptr<const AudioClip> clip) {
  VOICE_LOCK;
  if (clip == clip_) return;
  clip_ = std::move(clip);
  playing_ = false;
  main_ = {};
}

float AudioVoice::Volume() const {
  VOICE_LOCK;
  return volume_;
}
void AudioVoice::SetVolume(float v) {
  VOICE_LOCK;
  // NaN fails the comparison and becomes 0, like a negative volume.
  volume_ = v > 0 ? std::min(v, 1.0f) : 0.0f;
}
float AudioVoice::Pan() const {
  VOICE_LOCK;
  return pan_;
}
void AudioVoice::SetPan(float p) {
  VOICE_LOCK;
  // p == p is false only for NaN, which clamp would let through.
  pan_ = p == p ? std::clamp(p, -1.0f, 1.0f) : 0.0f;
}
float AudioVoice::Pitch() const {
  VOICE_LOCK;
  return pitch_;
}
void AudioVoice::SetPitch(float p) {
  VOICE_LOCK;
  pitch_ = p > 0 ? std::min(p, 3.0f) : 0.0f;
}
int AudioVoice::Priority() const {
  VOICE_LOCK;
  return priority_;
}
void AudioVoice::SetPriority(int p) {
  VOICE_LOCK;
  priority_ = std::clamp(p, 0, 256);
}
bool AudioVoice::Loop() const {
  VOICE_LOCK;
  return loop_;
}
void AudioVoice::SetLoop(bool loop) {
  VOICE_LOCK;
  loop_ = loop;
}
bool AudioVoice::Mute() const {
  VOICE_LOCK;
  return mute_;
}
void AudioVoice::SetMute(bool mute) {
  VOICE_LOCK;
  mute_ = mute;
}

void AudioVoice::Play() {
  VOICE_LOCK;
  if (!clip_) return;
  // Replaces the whole record, so a repeated Play restarts the clip as the newest sound, and a
  // time set before Play is lost.
  main_ = Sound{clip_, 0.0, 1.0f, ++mixer_.startCounter_, true};
  playing_ = true;
  paused_ = false;
}

void AudioVoice::Stop() {
  VOICE_LOCK;
  playing_ = false;
  paused_ = false;
  main_.frame = 0;
  oneShots_.clear();
}

void AudioVoice::Pause() {
  VOICE_LOCK;
  paused_ = true;
}

void AudioVoice::UnPause() {
  VOICE_LOCK;
  paused_ = false;
}

bool AudioVoice::IsPaused() const {
  VOICE_LOCK;
  return paused_;
}

bool AudioVoice::IsPlaying() const {
  VOICE_LOCK;
  return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioVoice::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip) return;
  VOICE_LOCK;
  // A negative or NaN scale turns into 0; there is no upper limit.
  oneShots_.push_back(Sound{std::move(clip), 0.0, volumeScale > 0 ? volumeScale : 0.0f, ++mixer_.startCounter_, true});
}

int AudioVoice::ActiveOneShots() const {
  VOICE_LOCK;
  return static_cast<int>(oneShots_.size());
}

double AudioVoice::Time() const {
  VOICE_LOCK;
  return clip_ ? main_.frame / clip_->Frequency() : 0.0;
}

void AudioVoice::SetTime(double seconds) {
  VOICE_LOCK;
  if (!clip_ || !(seconds > 0)) {
    main_.frame = 0;
    return;
  }
  // Seeking past the end stops at the clip's length: 2 s at 44100 Hz in a 66150-frame clip gives
  // 66150, not 88200.
  main_.frame = std::min(seconds * clip_->Frequency(), static_cast<double>(clip_->Frames()));
}

#undef VOICE_LOCK

}  // namespace Engine
