#include <filesystem>
#include <vector>

#include "app/session/FramePacing.h"
#include "app/sound/LifeWorldSounds.h"
#include "app/Lumbra.h"
#include "app/session/SaveStore.h"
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
  feel_.audio = std::make_unique<GameAudio>(Engine::AudioMixer::Main());
  feel_.audio->sound = feel_.sound;
  feel_.audio->MakeSynthesizedClips();
  InitImpactAudio();
  feel_.lifeSounds = std::make_unique<LifeWorldSounds>(session_.life);
}

void Lumbra::InitImpactAudio() {
  if (feel_.audio) feel_.audio->InitImpactAudio(AudioSettingsPath());
}

std::string Lumbra::AudioSettingsPath() const {
  return (std::filesystem::path(session_.root) / "UserData" / "audio-settings.json").string();
}

void Lumbra::ReleaseAudio() { feel_.audio.reset(); }

void Lumbra::RebaseSounds() {
  feel_.feedback.Rebase(*session_.world);
  feel_.juice.Take(*session_.world);
  if (feel_.lifeSounds) {
    feel_.heardRoars = feel_.lifeSounds->Roars();
    feel_.heardStomps = feel_.lifeSounds->Stomps();
  }
}

// ------------------------------------------------------------------------------- switches

bool Lumbra::SoundEnabled() const { return feel_.audio && feel_.audio->impactSoundEnabled; }

void Lumbra::SetSoundEnabled(bool enabled) {
  if (!feel_.audio) return;
  InitImpactAudio();
  feel_.audio->SetSoundEnabled(enabled);
  Morrowick::GameServices::StudioSplash::Muted = !enabled;
  SaveAudioSettings();
}

void Lumbra::ToggleSound() { SetSoundEnabled(!SoundEnabled()); }

void Lumbra::ToggleMusic() {
  if (!feel_.audio) return;
  InitImpactAudio();
  feel_.audio->ToggleMusic();
  SaveAudioSettings();
}

void Lumbra::SaveAudioSettings() {
  if (session_.captureReview || !feel_.audio) return;
  try {
    SaveStore::Write(AudioSettingsPath(), Engine::Json::Write(feel_.audio->Settings()));
    BrowserPersistence::Flush(false);
  } catch (const std::exception& e) {
    Log::Warning(std::string("Audio preference could not be saved: ") + e.what());
  }
}

// ---------------------------------------------------------------------------------- cues

void Lumbra::PlayCue(const GameAudio::Clip& clip, float gain) {
  if (feel_.audio) feel_.audio->PlayCue(clip, gain);
}

GameAudio::Clip Lumbra::ToyboxClip(std::string_view name) { return feel_.audio ? feel_.audio->ToyboxClip(name) : nullptr; }

void Lumbra::PlayDiscoveryChime() {
  if (feel_.audio) feel_.audio->PlayDiscoveryChime();
}

void Lumbra::PlayChallengeSuccess() {
  if (!feel_.audio) return;
  InitImpactAudio();
  feel_.audio->PlayAuthoredClip(feel_.audio->challengeSuccessClip, 0.25f, 0, 1, true);
}

void Lumbra::PlayChallengeFailure() {
  if (!feel_.audio) return;
  InitImpactAudio();
  feel_.audio->PlayAuthoredClip(feel_.audio->challengeFailureClip, 0.22f, 0, 1, true);
}

// ---------------------------------------------------------------------------- each frame

void Lumbra::PlayReactionFeedback() {
  if (!feel_.audio || !session_.world) return;
  const ReactionFeedback::Heard heard = feel_.feedback.Poll(*session_.world, Now(), session_.paused || home_.menu);
  if (heard.blast) feel_.audio->PlayOnMain(feel_.audio->blastClip, 0.72f);
  switch (heard.reaction) {
    case ReactionFeedback::Sound::Splash: feel_.audio->PlayOnMain(feel_.audio->splashClip, 0.38f); break;
    case ReactionFeedback::Sound::Fizz: feel_.audio->PlayOnMain(feel_.audio->sizzleClip, 0.38f); break;
    case ReactionFeedback::Sound::Crackle: feel_.audio->PlayOnMain(feel_.audio->crackleClip, 0.38f); break;
    case ReactionFeedback::Sound::None: break;
  }
}

void Lumbra::PollJuice() {
  const float frameTime = static_cast<float>(GetApp().UnscaledDeltaTime());
  // The profile's best chain (and its dirty flag on a new best) joins here with progression.
  const WorldJuice::Result r = feel_.juice.Poll(session_.world.get(), Now(), frameTime, session_.captureReview, nullptr);
  if (r.chainStep && feel_.audio) feel_.audio->PlayChainTick(Now());
}

void Lumbra::TickImpactAudio() {
  if (!feel_.audio) return;
  if (!feel_.audio->impactAudioReady) InitImpactAudio();
  if (feel_.sound) feel_.sound->SetMute(!feel_.audio->impactSoundEnabled);
  feel_.audio->ClearImpactCandidates();
  if (feel_.lifeSounds)
    feel_.lifeSounds->DrainImpactEvents(
        [this](std::string_view kind, float strength, float x) { feel_.audio->CollectImpactSound(kind, strength, x); });
  if (home_.menu || session_.paused) return;
  feel_.audio->PlayImpacts(Now(), stage_.worldView.center.x, stage_.worldView.HalfX());
}

void Lumbra::TickToyboxAudio() {
  if (!feel_.audio) return;
  GameAudio::ToyboxFrame f;
  const bool splash = SplashRunning();
  f.now = Now();
  f.frameTime = static_cast<float>(GetApp().UnscaledDeltaTime());
  f.page = splash ? GameAudio::PageSplash : home_.menu ? home_.homePage : GameAudio::PagePlay;
  f.token = SelectedToken();
  f.menu = home_.menu;
  f.worldRuns = !session_.paused && overlays_.modal.empty();
  f.paintMaterial = studio_.stroke && !stage_.viewMode && studio_.selectedLife < 0 ? studio_.selected : 0;
  f.viewCenterX = stage_.worldView.center.x;
  f.halfX = stage_.worldView.HalfX();
  // Campaign levels and playgrounds play the music at 0.17 here with the game modes.
  f.musicBase = home_.menu ? 0.30f : 0.21f;
  f.musicAllowed = !splash && !session_.captureReview;
  f.shaking = feel_.juice.Shaking(f.now);
  // The profile's music track joins here with progression.
  f.musicTrack = 0;
  std::vector<ToyBody> toys;
  if (feel_.lifeSounds) feel_.lifeSounds->Toys(toys);
  f.toys = toys;
  feel_.audio->TickToyboxAudio(f);
}

void Lumbra::RoarCue() {
  if (!feel_.lifeSounds) return;
  const int roars = feel_.lifeSounds->Roars();
  if (!session_.paused && !home_.menu && roars > feel_.heardRoars && feel_.audio) feel_.audio->PlayOnMain(feel_.audio->roarClip, 1);
  feel_.heardRoars = roars;
  feel_.heardStomps = feel_.lifeSounds->Stomps();
}

// ------------------------------------------------------------------------ screen effects

bool Lumbra::JuiceActive() const { return feel_.juice.JuiceActive(feel_.reducedMotion, session_.captureReview); }

bool Lumbra::HitStopActive() const { return feel_.juice.HitStopActive(Now(), feel_.reducedMotion, session_.captureReview); }

Engine::Vec2 Lumbra::WorldShake() const { return feel_.juice.WorldShake(Now(), JuiceActive()); }

void Lumbra::JuiceOverlayUI(Engine::Gui& gui) {
  if (!JuiceActive() || home_.menu) return;
  const float alpha = feel_.juice.FlashAlpha(Now());
  if (alpha <= 0) return;
  gui.matrix = Engine::Matrix2D::Scale({stage_.worldView.scale, stage_.worldView.scale});
  gui.color = {1, 0.8f, 0.45f, alpha};
  gui.DrawTexture(stage_.worldView.field, Engine::Gui::WhiteTexture());
  gui.color = {1, 1, 1, 1};
}

}  // namespace Kestrum2D
