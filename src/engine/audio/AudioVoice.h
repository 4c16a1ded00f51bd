#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

class AudioMixer;

// One non-positional voice of an AudioMixer: a clip played from the start, plus any number of
// overlapping one-shots that share its volume, pan, pitch, mute and pause.
// Made by AudioMixer::CreateVoice and owned by the mixer; every call is thread safe.
class AudioVoice {
 public:
  static constexpr int DefaultPriority = 128;

  std::shared_ptr<const AudioClip> Clip() const;
  // A different clip stops the voice's own clip (one-shots go on).
  void SetClip(std::shared_ptr<const AudioClip> clip);

  float Volume() const;
  void SetVolume(float v);  // clamped to 0..1
  float Pan() const;
  void SetPan(float p);  // -1 left .. 1 right, clamped
  float Pitch() const;
  void SetPitch(float p);  // playback rate, clamped to 0..3; 0 holds the sound
  // 0 is the most important, 256 the least (see AudioMixer for what it decides).
  int Priority() const;
  void SetPriority(int p);  // clamped to 0..256
  bool Loop() const;
  void SetLoop(bool loop);
  bool Mute() const;
  void SetMute(bool mute);  // silent, but time goes on

  // Starts the clip from the beginning and lifts a pause. Nothing without a clip.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // Holds the clip and the one-shots where they are; UnPause goes on from there.
  void Pause();
  void UnPause();
  bool IsPaused() const;
  // True while the clip or a one-shot sounds and the voice is not paused.
  bool IsPlaying() const;
  // Plays clip once over whatever the voice plays, at volumeScale times the voice's volume.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  int ActiveOneShots() const;

  // Position of the clip in seconds.
  double Time() const;
  void SetTime(double seconds);

 private:
  friend class AudioMixer;
  struct Sound {
    std::shared_ptr<const AudioClip> clip;
    double frame = 0;  // position in clip frames
    float gain = 1;
    uint64_t started = 0;  // start order across the mixer
    bool audible = true;   // false while culled by the voice limit
  };

  explicit AudioVoice(AudioMixer& mixer) : mixer_(mixer) {}

  AudioMixer& mixer_;
  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1, pan_ = 0, pitch_ = 1;
  int priority_ = DefaultPriority;
  bool loop_ = false, mute_ = false, paused_ = false;
  bool playing_ = false;  // the voice's own clip
  Sound main_;
  std::vector<Sound> oneShots_;
};

}  // namespace Engine
