#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/AppClock.h"
#include "app/sound/GameAudio.h"
#include "app/sound/LifeSounds.h"
#include "app/sound/ReactionFeedback.h"
#include "app/sound/WorldJuice.h"
#include "engine/core/Vec2.h"

namespace Engine {
class AudioVoice;
class Gui;
}

namespace Kestrum2D {

class PlayerProfile;

class WorldSession;
class WorldView;

// Sound and feel: the game's audio, the reaction feedback, the screen juice (shake, flash,
// hit stop) and the life world's sound queues.
class SoundAndFeel {
 public:
  // What the toybox sounds of a frame hear of the screen around the world.
  struct Scene {
    bool splash = false;    // the studio splash runs
    bool menu = false;      // the home menu is up
    int homePage = 0;
    int token = 0;          // the selected tool
    bool modal = false;     // a modal card is up
    int paintMaterial = 0;  // the material a stroke paints now, else 0
    bool tap = false;       // an interface element took a tap since the last frame
  };

  SoundAndFeel(const AppClock& clock, const WorldSession& session) : clock_(clock), session_(session) {}

  // --- Set-up ---
  void InitAudio();  // at creation: the synthesized clips and the authored impact audio
  void InitImpactAudio();
  void ReleaseAudio();
  std::string AudioSettingsPath() const;
  // The sound and screen-effect baselines take the running world's counters.
  void RebaseSounds();

  // --- Switches ---
  bool SoundEnabled() const;
  void SetSoundEnabled(bool enabled);
  void ToggleSound();
  void ToggleMusic();
  void SaveAudioSettings();

  // --- Cues ---
  void PlayCue(const GameAudio::Clip& clip, float gain);
  GameAudio::Clip ToyboxClip(std::string_view name);
  void PlayDiscoveryChime();
  void PlayChallengeSuccess();
  void PlayChallengeFailure();

  // --- Each frame ---
  void PlayReactionFeedback(bool menu);
  void PollJuice(PlayerProfile& profile);  // raises the profile's best chain
  void TickImpactAudio(bool menu, const WorldView& view);
  void TickToyboxAudio(const Scene& scene, const WorldView& view);
  void RoarCue(bool menu);

  // --- Screen effects ---
  bool JuiceActive() const;
  bool HitStopActive() const;
  Engine::Vec2 WorldShake() const;
  void JuiceOverlayUI(Engine::Gui& gui, bool menu, const WorldView& view);

  std::unique_ptr<GameAudio> audio;
  ReactionFeedback feedback;
  WorldJuice juice;
  std::unique_ptr<LifeSounds> lifeSounds;  // the life world's queues and counters
  int heardRoars = 0;
  int heardStomps = 0;
  Engine::AudioVoice* sound = nullptr;
  bool reducedMotion = false;

 private:
  const AppClock& clock_;
  const WorldSession& session_;
};

}  // namespace Kestrum2D
