/*
 * Ties the session's world, the clock and the view to the game audio and the screen effects.
 * InitAudio builds the audio and the life world's reader; from then on the per-frame methods
 * compare the world's counters, marks and queues with what was last heard and turn the differences
 * into one-shots, loops, shake and flash. Those baselines live here and in the feedback and juice
 * members, so a restored world needs RebaseSounds, or its old events would count as new. The sound
 * methods do nothing while there is no audio.
 */
#include "app/sound/SoundAndFeel.h"

#include <filesystem>
#include <vector>

#include "app/session/FramePacing.h"
#include "app/session/SavedRecords.h"
#include "app/session/WorldSession.h"
#include "app/sound/LifeWorldSounds.h"
#include "app/view/WorldView.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/gui/Gui.h"
#include "progress/PlayerProfile.h"
#include "services/StudioSplash.h"

namespace Kestrum2D {

using Engine::Log;

// -------------------------------------------------------------------------------- set-up

void SoundAndFeel::InitAudio() {
  audio = std::make_unique<GameAudio>(Engine::AudioMixer::Main());
  // The pointer is copied once, so `sound` has to be set before this call; a later change would
  // not reach the audio.
  audio->sound = sound;
  audio->MakeSynthesizedClips();
  InitImpactAudio();
  // The reader keeps a reference to the session's pointer, so the session must outlive it.
  lifeSounds = std::make_unique<LifeWorldSounds>(session_.life);
}

void SoundAndFeel::InitImpactAudio() {
  if (audio) audio->InitImpactAudio(AudioSettingsPath());
}

std::string SoundAndFeel::AudioSettingsPath() const {
  return (std::filesystem::path(session_.root) / "UserData" / "audio-settings.json").string();
}

void SoundAndFeel::ReleaseAudio() { audio.reset(); }

void SoundAndFeel::RebaseSounds() {
  // Needs a running world: the pointer is dereferenced here without a check, while the life
  // world's reader may still be absent.
  feedback.Rebase(*session_.world);
  juice.Take(*session_.world);
  if (lifeSounds) {
    // A world restored with 12 roars on its counter stays quiet until the count reaches 13.
    heardRoars = lifeSounds->Roars();
    heardStomps = lifeSounds->Stomps();
  }
}

// ------------------------------------------------------------------------------- switches

bool SoundAndFeel::SoundEnabled() const { return audio && audio->impactSoundEnabled; }

void SoundAndFeel::SetSoundEnabled(bool enabled) {
  if (!audio) return;
  // The saved settings have to be loaded before the switch is set; a first load afterwards would
  // overwrite the new choice.
  InitImpactAudio();
  audio->SetSoundEnabled(enabled);
  // The splash keeps its own flag with the opposite sense, so it is updated together with the
  // switch.
  Morrowick::GameServices::StudioSplash::Muted = !enabled;
  SaveAudioSettings();
}

void SoundAndFeel::ToggleSound() { SetSoundEnabled(!SoundEnabled()); }

void SoundAndFeel::ToggleMusic() {
  if (!audio) return;
  InitImpactAudio();
  audio->ToggleMusic();
  SaveAudioSettings();
}

void SoundAndFeel::SaveAudioSettings() {
  // During a review capture the switch still works for the running game, but the saved preference
  // stays as it was.
  if (session_.captureReview || !audio) return;
  try {
    SaveStore::Write(AudioSettingsPath(), Engine::Json::Write(audio->Settings()), SavedRecords::AudioSettings);
    BrowserPersistence::Flush(false);
  } catch (const std::exception& e) {
    // A failed save is only logged; the switch keeps its new value in memory.
    Log::Warning(std::string("Audio preference could not be saved: ") + e.what());
  }
}

// ---------------------------------------------------------------------------------- cues

void SoundAndFeel::PlayCue(const GameAudio::Clip& clip, float gain) {
  if (audio) audio->PlayCue(clip, gain);
}

GameAudio::Clip SoundAndFeel::ToyboxClip(std::string_view name) { return audio ? audio->ToyboxClip(name) : nullptr; }

void SoundAndFeel::PlayDiscoveryChime() {
  if (audio) audio->PlayDiscoveryChime();
}

void SoundAndFeel::PlayChallengeSuccess() {
  if (!audio) return;
  InitImpactAudio();
  audio->PlayAuthoredClip(audio->challengeSuccessClip, 0.25f, 0, 1, true);
}

void SoundAndFeel::PlayChallengeFailure() {
  if (!audio) return;
  InitImpactAudio();
  audio->PlayAuthoredClip(audio->challengeFailureClip, 0.22f, 0, 1, true);
}

// ---------------------------------------------------------------------------- each frame

void SoundAndFeel::PlayReactionFeedback(bool menu) {
  if (!audio || !session_.world) return;
  // Polled even with the sound switched off, so the baselines keep up and switching it on plays no
  // backlog. A blast at 10.0 s holds reaction sounds back until 10.36 s, so one poll never reports
  // both.
  const ReactionFeedback::Heard heard = feedback.Poll(*session_.world, clock_.Now(), session_.paused || menu);
  if (heard.blast) audio->PlayOnMain(audio->blastClip, 0.72f);
  switch (heard.reaction) {
    case ReactionFeedback::Sound::Splash: audio->PlayOnMain(audio->splashClip, 0.38f); break;
    case ReactionFeedback::Sound::Fizz: audio->PlayOnMain(audio->sizzleClip, 0.38f); break;
    case ReactionFeedback::Sound::Crackle: audio->PlayOnMain(audio->crackleClip, 0.38f); break;
    case ReactionFeedback::Sound::None: break;
  }
}

void SoundAndFeel::PollJuice(PlayerProfile& profile) {
  const float frameTime = static_cast<float>(clock_.App().UnscaledDeltaTime());
  const WorldJuice::Result r =
      juice.Poll(session_.world.get(), clock_.Now(), frameTime, session_.captureReview, &profile.daily.chainBest);
  // The best chain is raised through a bare pointer, so the profile has to be told here that it
  // changed.
  if (r.newBest) profile.MarkDirty();
  if (r.chainStep && audio) audio->PlayChainTick(clock_.Now());
}

void SoundAndFeel::TickImpactAudio(bool menu, const WorldView& view) {
  if (!audio) return;
  if (!audio->impactAudioReady) InitImpactAudio();
  if (sound) sound->SetMute(!audio->impactSoundEnabled);
  // Candidates last for one frame: clear, collect, then play. Without the clearing, an earlier
  // strong impact could compete again.
  audio->ClearImpactCandidates();
  // Drained before the menu and pause check, so impacts queued meanwhile are dropped instead of
  // sounding in a burst on return.
  if (lifeSounds)
    lifeSounds->DrainImpactEvents(
        [this](std::string_view kind, float strength, float x) { audio->CollectImpactSound(kind, strength, x); });
  if (menu || session_.paused) return;
  audio->PlayImpacts(clock_.Now(), view.center.x, view.HalfX());
}

void SoundAndFeel::TickToyboxAudio(const Scene& scene, const WorldView& view) {
  if (!audio) return;
  GameAudio::ToyboxFrame f;
  f.now = clock_.Now();
  f.frameTime = static_cast<float>(clock_.App().UnscaledDeltaTime());
  // The splash wins over the menu, and the menu over play: home page 2 gives 2 in the menu, -98
  // under the splash, and play gives 100.
  f.page = scene.splash ? GameAudio::PageSplash : scene.menu ? scene.homePage : GameAudio::PagePlay;
  f.token = scene.token;
  f.menu = scene.menu;
  f.worldRuns = !session_.paused && !scene.modal;
  f.paintMaterial = scene.paintMaterial;
  f.viewCenterX = view.center.x;
  f.halfX = view.HalfX();
  // Campaign levels and playgrounds play the music at 0.17 here with the game modes.
  f.musicBase = scene.menu ? 0.30f : 0.21f;
  f.musicAllowed = !scene.splash && !session_.captureReview;
  f.shaking = juice.Shaking(f.now);
  // The profile's music track joins here with progression.
  f.musicTrack = 0;
  std::vector<ToyBody> toys;
  if (lifeSounds) lifeSounds->Toys(toys);
  // The frame only views this local list, so it is filled before the view is taken and must live
  // until the tick below returns.
  f.toys = toys;
  // Only ever raised here, so a frame without a tap does not cancel one still pending.
  if (scene.tap) audio->uiTapPending = true;
  audio->TickToyboxAudio(f);
}

void SoundAndFeel::RoarCue(bool menu) {
  if (!lifeSounds) return;
  const int roars = lifeSounds->Roars();
  // A jump from 3 to 5 roars plays one roar, not two.
  if (!session_.paused && !menu && roars > heardRoars && audio) audio->PlayOnMain(audio->roarClip, 1);
  // Moves on even when paused or in the menu, so roars missed there are not played later. It also
  // follows the count down when a new world starts lower.
  heardRoars = roars;
  heardStomps = lifeSounds->Stomps();
}

// ------------------------------------------------------------------------ screen effects

bool SoundAndFeel::JuiceActive() const { return juice.JuiceActive(reducedMotion, session_.captureReview); }

bool SoundAndFeel::HitStopActive() const {
  return juice.HitStopActive(clock_.Now(), reducedMotion, session_.captureReview);
}

Engine::Vec2 SoundAndFeel::WorldShake() const { return juice.WorldShake(clock_.Now(), JuiceActive()); }

void SoundAndFeel::JuiceOverlayUI(Engine::Gui& gui, bool menu, const WorldView& view) {
  if (!JuiceActive() || menu) return;
  const float alpha = juice.FlashAlpha(clock_.Now());
  if (alpha <= 0) return;
  gui.matrix = Engine::Matrix2D::Scale({view.scale, view.scale});
  // The white texture takes this warm tint, and the flash's strength is carried by alpha alone.
  gui.color = {1, 0.8f, 0.45f, alpha};
  gui.DrawTexture(view.field, Engine::Gui::WhiteTexture());
  // Back to white, or the tint would colour whatever is drawn next.
  gui.color = {1, 1, 1, 1};
}

}  // namespace Kestrum2D
