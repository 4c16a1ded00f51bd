#include <filesystem>
#include <vector>

#include "app/FramePacing.h"
#include "app/LifeWorldSounds.h"
#include "app/Lumbra.h"
#include "app/SaveStore.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/gui/Gui.h"
#include "services/StudioSplash.h"

namespace Kestrum2D {

using Engine::Log;

// -------------------------------------------------------------------------------- set-up

void Lumbra::InitAudio() {
  audio = std::make_unique<GameAudio>(Engine::AudioMixer::Main());
  audio->sound = sound;
  audio->MakeSynthesizedClips();
  InitImpactAudio();
  lifeSounds = std::make_unique<LifeWorldSounds>(life);
}

void Lumbra::InitImpactAudio() {
  if (audio) audio->InitImpactAudio(AudioSettingsPath());
}

std::string Lumbra::AudioSettingsPath() const {
  return (std::filesystem::path(root) / "UserData" / "audio-settings.json").string();
}

void Lumbra::ReleaseAudio() { audio.reset(); }

void Lumbra::RebaseSounds() {
  feedback.Rebase(*world);
  juice.Take(*world);
  if (lifeSounds) {
    heardRoars = lifeSounds->Roars();
    heardStomps = lifeSounds->Stomps();
  }
}

// ------------------------------------------------------------------------------- switches

bool Lumbra::SoundEnabled() const { return audio && audio->impactSoundEnabled; }

void Lumbra::SetSoundEnabled(bool enabled) {
  if (!audio) return;
  InitImpactAudio();
  audio->SetSoundEnabled(enabled);
  Morrowick::GameServices::StudioSplash::Muted = !enabled;
  SaveAudioSettings();
}

void Lumbra::ToggleSound() { SetSoundEnabled(!SoundEnabled()); }

void Lumbra::ToggleMusic() {
  if (!audio) return;
  InitImpactAudio();
  audio->ToggleMusic();
  SaveAudioSettings();
}

void Lumbra::SaveAudioSettings() {
  if (captureReview || !audio) return;
  try {
    SaveStore::Write(AudioSettingsPath(), Engine::Json::Write(audio->Settings()));
    BrowserPersistence::Flush(false);
  } catch (const std::exception& e) {
    Log::Warning(std::string("Audio preference could not be saved: ") + e.what());
  }
}

// ---------------------------------------------------------------------------------- cues

void Lumbra::PlayCue(const GameAudio::Clip& clip, float gain) {
  if (audio) audio->PlayCue(clip, gain);
}

GameAudio::Clip Lumbra::ToyboxClip(std::string_view name) { return audio ? audio->ToyboxClip(name) : nullptr; }

void Lumbra::PlayDiscoveryChime() {
  if (audio) audio->PlayDiscoveryChime();
}

void Lumbra::PlayChallengeSuccess() {
  if (!audio) return;
  InitImpactAudio();
  audio->PlayAuthoredClip(audio->challengeSuccessClip, 0.25f, 0, 1, true);
}

void Lumbra::PlayChallengeFailure() {
  if (!audio) return;
  InitImpactAudio();
  audio->PlayAuthoredClip(audio->challengeFailureClip, 0.22f, 0, 1, true);
}

// ---------------------------------------------------------------------------- each frame

void Lumbra::PlayReactionFeedback() {
  if (!audio || !world) return;
  const ReactionFeedback::Heard heard = feedback.Poll(*world, Now(), paused || menu);
  if (heard.blast) audio->PlayOnMain(audio->blastClip, 0.72f);
  switch (heard.reaction) {
    case ReactionFeedback::Sound::Splash: audio->PlayOnMain(audio->splashClip, 0.38f); break;
    case ReactionFeedback::Sound::Fizz: audio->PlayOnMain(audio->sizzleClip, 0.38f); break;
    case ReactionFeedback::Sound::Crackle: audio->PlayOnMain(audio->crackleClip, 0.38f); break;
    case ReactionFeedback::Sound::None: break;
  }
}

void Lumbra::PollJuice() {
  const float frameTime = static_cast<float>(GetApp().UnscaledDeltaTime());
  // The profile's best chain (and its dirty flag on a new best) joins here with progression.
  const WorldJuice::Result r = juice.Poll(world.get(), Now(), frameTime, captureReview, nullptr);
  if (r.chainStep && audio) audio->PlayChainTick(Now());
}

void Lumbra::TickImpactAudio() {
  if (!audio) return;
  if (!audio->impactAudioReady) InitImpactAudio();
  if (sound) sound->SetMute(!audio->impactSoundEnabled);
  audio->ClearImpactCandidates();
  if (lifeSounds)
    lifeSounds->DrainImpactEvents(
        [this](std::string_view kind, float strength, float x) { audio->CollectImpactSound(kind, strength, x); });
  if (menu || paused) return;
  audio->PlayImpacts(Now(), worldView.center.x, worldView.HalfX());
}

void Lumbra::TickToyboxAudio() {
  if (!audio) return;
  GameAudio::ToyboxFrame f;
  const bool splash = SplashRunning();
  f.now = Now();
  f.frameTime = static_cast<float>(GetApp().UnscaledDeltaTime());
  f.page = splash ? GameAudio::PageSplash : menu ? homePage : GameAudio::PagePlay;
  f.token = SelectedToken();
  f.menu = menu;
  f.worldRuns = !paused && modal.empty();
  f.paintMaterial = stroke && !viewMode && selectedLife < 0 ? selected : 0;
  f.viewCenterX = worldView.center.x;
  f.halfX = worldView.HalfX();
  // Campaign levels and playgrounds play the music at 0.17 here with the game modes.
  f.musicBase = menu ? 0.30f : 0.21f;
  f.musicAllowed = !splash && !captureReview;
  f.shaking = juice.Shaking(f.now);
  // The profile's music track joins here with progression.
  f.musicTrack = 0;
  std::vector<ToyBody> toys;
  if (lifeSounds) lifeSounds->Toys(toys);
  f.toys = toys;
  audio->TickToyboxAudio(f);
}

void Lumbra::RoarCue() {
  if (!lifeSounds) return;
  const int roars = lifeSounds->Roars();
  if (!paused && !menu && roars > heardRoars && audio) audio->PlayOnMain(audio->roarClip, 1);
  heardRoars = roars;
  heardStomps = lifeSounds->Stomps();
}

// ------------------------------------------------------------------------ screen effects

bool Lumbra::JuiceActive() const { return juice.JuiceActive(reducedMotion, captureReview); }

bool Lumbra::HitStopActive() const { return juice.HitStopActive(Now(), reducedMotion, captureReview); }

Engine::Vec2 Lumbra::WorldShake() const { return juice.WorldShake(Now(), JuiceActive()); }

void Lumbra::JuiceOverlayUI(Engine::Gui& gui) {
  if (!JuiceActive() || menu) return;
  const float alpha = juice.FlashAlpha(Now());
  if (alpha <= 0) return;
  gui.matrix = Engine::Matrix2D::Scale({worldView.scale, worldView.scale});
  gui.color = {1, 0.8f, 0.45f, alpha};
  gui.DrawTexture(worldView.field, Engine::Gui::WhiteTexture());
  gui.color = {1, 1, 1, 1};
}

}  // namespace Kestrum2D
