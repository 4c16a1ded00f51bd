// Sound and screen feedback in the frame; sound and feel does the work.
#include "app/Lumbra.h"

namespace Kestrum2D {

void Lumbra::InitAudio() { feel_.InitAudio(); }

void Lumbra::InitImpactAudio() { feel_.InitImpactAudio(); }

void Lumbra::ReleaseAudio() { feel_.ReleaseAudio(); }

void Lumbra::RebaseSounds() { feel_.RebaseSounds(); }

bool Lumbra::SoundEnabled() const { return feel_.SoundEnabled(); }

void Lumbra::SetSoundEnabled(bool enabled) { feel_.SetSoundEnabled(enabled); }

void Lumbra::ToggleSound() { feel_.ToggleSound(); }

void Lumbra::ToggleMusic() { feel_.ToggleMusic(); }

void Lumbra::SaveAudioSettings() { feel_.SaveAudioSettings(); }

void Lumbra::PlayCue(const GameAudio::Clip& clip, float gain) { feel_.PlayCue(clip, gain); }

GameAudio::Clip Lumbra::ToyboxClip(std::string_view name) { return feel_.ToyboxClip(name); }

void Lumbra::PlayDiscoveryChime() { feel_.PlayDiscoveryChime(); }

void Lumbra::PlayChallengeSuccess() { feel_.PlayChallengeSuccess(); }

void Lumbra::PlayChallengeFailure() { feel_.PlayChallengeFailure(); }

// feel_ holds references to the clock and the session only, so the menu flag is handed over on
// each call and feel_ keeps no link to home_.
void Lumbra::PlayReactionFeedback() { feel_.PlayReactionFeedback(home_.menu); }

void Lumbra::PollJuice() { feel_.PollJuice(profile_); }

// The current world view goes along with the menu flag, because stage_ owns it and feel_ has no
// reference to stage_.
void Lumbra::TickImpactAudio() { feel_.TickImpactAudio(home_.menu, stage_.worldView); }

void Lumbra::TickToyboxAudio() {
  // Gathers what the sound tick needs from the home menu, the overlays and the studio into one
  // value, filled afresh on each call so no flag carries over from an earlier frame.
  SoundAndFeel::Scene scene;
  scene.splash = SplashRunning();
  scene.menu = home_.menu;
  scene.homePage = home_.homePage;
  scene.token = SelectedToken();
  scene.modal = !overlays_.modal.empty();
  // The painted material counts only during a stroke, outside view mode and with no species
  // selected; otherwise it is 0. With selected at 5 and a stroke running, selectedLife -1 gives 5,
  // while selectedLife 2 gives 0.
  scene.paintMaterial = studio_.stroke && !stage_.viewMode && studio_.selectedLife < 0 ? studio_.selected : 0;
  // Taken on each call whatever the splash, menu or modal state, so the sound tick gets the tap
  // along with those flags.
  scene.tap = studio_.ui.ConsumeTap();
  feel_.TickToyboxAudio(scene, stage_.worldView);
}

void Lumbra::RoarCue() { feel_.RoarCue(home_.menu); }

bool Lumbra::JuiceActive() const { return feel_.JuiceActive(); }

bool Lumbra::HitStopActive() const { return feel_.HitStopActive(); }

Engine::Vec2 Lumbra::WorldShake() const { return feel_.WorldShake(); }

void Lumbra::JuiceOverlayUI(Engine::Gui& gui) { feel_.JuiceOverlayUI(gui, home_.menu, stage_.worldView); }

}  // namespace Kestrum2D
