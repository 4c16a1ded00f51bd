/*
 * Decides which sounds play, on which mixer voice and how loud. Impacts are gathered by category
 * as they happen, and PlayImpacts later starts the strongest on a small pool of voices.
 * TickToyboxAudio runs once per frame: it creates its voices on the first call, then handles
 * interface cues, toy loops, the paint loop and music, easing the levels of the loops and music in
 * steps scaled by frame time. One sound switch governs all of it, and music has a further switch
 * of its own.
 */
#include "app/sound/GameAudio.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "app/sound/AuthoredSounds.h"
#include "app/session/SavedRecords.h"
#include "app/sound/SoundSynth.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Log.h"
#include "world/AddedMaterials.h"
#include "world/ElementCatalog.h"
#include "world/InteractionCatalog.h"
#include "world/MaterialCodes.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

using Engine::AudioVoice;
using Engine::Log;

namespace {

// `value` moved towards `target` by at most `step`.
float MoveTowards(float value, float target, float step) {
  // Landing exactly on the target stops the value from swinging around it and lets a fade reach a
  // true zero.
  if (std::fabs(target - value) <= step) return target;
  return value + (target > value ? step : -step);
}

}  // namespace

// The mixer is kept by reference and used again in the destructor, so it must outlive this object.
GameAudio::GameAudio(Engine::AudioMixer& mixer) : mixer_(mixer) {}

GameAudio::~GameAudio() {
  // Voices stay null until their init method has run, hence the checks here and in the loops
  // below.
  for (AudioVoice* v : impactVoices)
    if (v) mixer_.DestroyVoice(v);
  for (AudioVoice* v : toyVoices)
    if (v) mixer_.DestroyVoice(v);
  for (AudioVoice* v : {paintVoice, uiVoice, musicVoice})
    if (v) mixer_.DestroyVoice(v);
}

// ------------------------------------------------------------------------------ synthesized

void GameAudio::MakeSynthesizedClips() {
  roarClip = SoundSynth::Clip("Native lion growl", SoundSynth::Roar());
  sizzleClip = SoundSynth::Clip("Acid fizz", SoundSynth::Reaction(0));
  splashClip = SoundSynth::Clip("Cooling splash", SoundSynth::Reaction(1));
  crackleClip = SoundSynth::Clip("Flame crackle", SoundSynth::Reaction(2));
  blastClip = SoundSynth::Clip("Explosion shockwave", SoundSynth::Blast());
  discoveryChime = SoundSynth::Clip("Discovery chime", SoundSynth::DiscoveryChime());
}

void GameAudio::PlayOnMain(const Clip& clip, float volume) const {
  if (sound && clip) sound->PlayOneShot(clip, volume);
}

void GameAudio::PlayDiscoveryChime() const {
  if (impactSoundEnabled) PlayOnMain(discoveryChime, 0.55f);
}

// --------------------------------------------------------------------------------- settings

void GameAudio::InitImpactAudio(const std::string& settingsPath) {
  // Later calls do nothing. The flag is set before the work, so a failed settings read is not
  // retried.
  if (impactAudioReady) return;
  impactAudioReady = true;
  if (!settingsPath.empty() && SaveStore::Exists(settingsPath)) {
    try {
      ImpactAudioSettings s = SaveStore::Read<ImpactAudioSettings>(
          settingsPath, SavedRecords::AudioSettings, [](const std::string& text) { return Engine::Json::Read<ImpactAudioSettings>(text); });
      impactSoundEnabled = s.enabled;
      musicEnabled = !s.musicOff;
    } catch (const std::exception& e) {
      // An unreadable record only costs the preferences: both switches keep the values they had,
      // and loading goes on.
      Log::Warning("Audio preference reset: " + SaveStore::Reason(e));
    }
  }
  for (int k = 0; k < ImpactKinds; ++k)
    for (int n = 0; n < ImpactVariants; ++n) {
      // File names count from 1 and the array from 0, so n = 0 loads the name ending in "_1".
      std::string name = std::string(ImpactKindNames[k]) + "_" + std::to_string(n + 1);
      impactClips[k][n] = AuthoredSounds::Load(std::string(ImpactResources) + name);
      if (!impactClips[k][n]) Log::Warning("Missing authored impact audio: " + name);
    }
  challengeSuccessClip = AuthoredSounds::Load(std::string(ImpactResources) + "success");
  challengeFailureClip = AuthoredSounds::Load(std::string(ImpactResources) + "failure");
  for (AudioVoice*& v : impactVoices) {
    v = mixer_.CreateVoice();
    v->SetLoop(false);
    v->SetPriority(ImpactPriority);
    // The settings have to be read before this point, because the new voices take their mute state
    // from them.
    v->SetMute(!impactSoundEnabled);
  }
  if (sound) sound->SetMute(!impactSoundEnabled);
}

// Muting alone would let a sound run on silently and come back halfway when sound is switched on
// again, so one-shots are also stopped. The toybox voices are only muted here; their targets drop
// to zero on the next tick and they fade out by themselves.
void GameAudio::SetSoundEnabled(bool enabled) {
  impactSoundEnabled = enabled;
  if (sound) {
    sound->SetMute(!enabled);
    if (!enabled) sound->Stop();
  }
  for (AudioVoice* v : impactVoices) {
    if (!v) continue;
    v->SetMute(!enabled);
    if (!enabled) v->Stop();
  }
  MuteToyboxVoices(!enabled);
}

// Only flips the switch. Music sees it on the next tick and eases the level up or down.
void GameAudio::ToggleMusic() { musicEnabled = !musicEnabled; }

ImpactAudioSettings GameAudio::Settings() const {
  ImpactAudioSettings s;
  s.enabled = impactSoundEnabled;
  s.musicOff = !musicEnabled;
  return s;
}

// ---------------------------------------------------------------------------------- impacts

int GameAudio::ImpactCategory(std::string_view kind) {
  // The result indexes the clip, candidate and cooldown arrays. Kinds not named here, unknown ones
  // included, share category 0.
  if (kind == "glass") return 1;
  if (kind == "wood") return 2;
  if (kind == "fall" || kind == "body") return 3;
  return 0;
}

void GameAudio::CollectImpactSound(std::string_view kind, float strength, float worldX) {
  const int c = ImpactCategory(kind);
  const float s = strength > 0 ? std::min(strength, 1.0f) : 0.0f;  // NaN counts as 0
  // Keeps just the strongest hit of each category with its position, so a burst of collisions
  // becomes one sound. On a tie the earlier hit stays.
  if (s > impactCandidateStrength[c]) {
    impactCandidateStrength[c] = s;
    impactCandidateX[c] = worldX;
  }
}

int GameAudio::PlayImpacts(float now, float viewCenterX, float halfX) {
  // Returning early leaves the candidates in place, so a hit that arrives inside the short global
  // gap can still sound on a later call.
  if (!impactSoundEnabled || now < nextImpactFrame) return 0;
  int played = 0;
  // Each round takes the strongest category that is above the threshold and off cooldown, so one
  // call starts at most three sounds, each from a different category.
  for (int round = 0; round < 3; ++round) {
    int best = -1;
    for (int c = 0; c < ImpactKinds; ++c) {
      if (impactCandidateStrength[c] <= ImpactThreshold || now < impactCooldown[c]) continue;
      if (best < 0 || impactCandidateStrength[c] > impactCandidateStrength[best]) best = c;
    }
    if (best < 0) break;
    const float strength = impactCandidateStrength[best];
    // Clearing the strength uses the candidate up, even if no voice turns out to be free below.
    impactCandidateStrength[best] = 0;
    const int v = impactVariants[best]++;
    const int variant = v % ImpactVariants;
    // The square root lifts weak hits: strength 0.25 gives a gain of 0.23 and full strength 0.36.
    const float gain = std::sqrt(strength) * 0.26f + 0.1f;
    // A hit halfway from the centre to the edge pans by 0.5. The limit of 0.75 keeps some sound in
    // both ears, and the floor of 1 avoids dividing by zero.
    const float pan = std::clamp((impactCandidateX[best] - viewCenterX) / std::max(1.0f, halfX), -0.75f, 0.75f);
    // Variants 0, 1 and 2 play at 0.973, 1 and 1.027, so the takes differ in speed as well as in
    // content.
    const float pitch = 1 + static_cast<float>(variant - 1) * 0.027f;
    if (PlayAuthoredClip(impactClips[best][variant], gain, pan, pitch, false)) ++played;
    impactCooldown[best] = now + (best == 3 ? 0.13f : 0.075f);
  }
  // The global gap starts only when something was really heard; the category cooldown above is set
  // either way.
  if (played > 0) nextImpactFrame = now + 0.055f;
  return played;
}

bool GameAudio::PlayAuthoredClip(const Clip& clip, float gain, float pan, float pitch, bool cue) {
  if (!impactSoundEnabled || !clip) return false;
  AudioVoice* voice = nullptr;
  for (AudioVoice* v : impactVoices)
    if (v && !v->IsPlaying()) {
      voice = v;
      break;
    }
  // When the pool is full, a cue takes over the quietest voice, while an ordinary impact is
  // dropped.
  if (!voice && cue) {
    for (AudioVoice* v : impactVoices)
      if (v && (!voice || v->Volume() < voice->Volume())) voice = v;
  }
  if (!voice) return false;
  voice->Stop();
  voice->SetClip(clip);
  voice->SetVolume(gain);
  voice->SetPan(pan);
  voice->SetPitch(pitch);
  voice->SetPriority(cue ? CuePriority : ImpactPriority);
  voice->Play();
  return true;
}

// ----------------------------------------------------------------------------------- toybox

GameAudio::Clip GameAudio::ToyboxClip(std::string_view name) {
  if (auto it = toyboxClips_.find(name); it != toyboxClips_.end()) return it->second;
  Clip clip = AuthoredSounds::Load(std::string(ToyboxAudioPath) + std::string(name));
  if (!clip) Log::Warning("Missing Toybox audio: " + std::string(name));
  // A missing clip is stored as null too, so its warning is logged once and not on every frame
  // that asks for it.
  toyboxClips_.emplace(std::string(name), clip);
  return clip;
}

AudioVoice* GameAudio::ToyboxVoice(bool loop, int priority) {
  AudioVoice* v = mixer_.CreateVoice();
  v->SetLoop(loop);
  v->SetPriority(priority);
  // Loops start silent because FadeLoop raises them from zero; the one-shot voice stays at 1 and
  // takes its gain from each cue.
  v->SetVolume(loop ? 0.0f : 1.0f);
  return v;
}

void GameAudio::InitToyboxAudio() {
  if (toyboxAudioReady) return;
  toyboxAudioReady = true;
  // The results are ignored on purpose: the call fills the cache, so clips that must be
  // synthesized are made now and not at first use.
  for (const char* name : {"ui_tap", "ui_open", "ui_back", "ui_select", "chain_tick", "snap", "rank_up", "daily_done",
                           "sparkle", "music_lab", "music_chill"})
    ToyboxClip(name);
  for (int i = 0; i < ToyLoops; ++i) toyLoopClips[i] = ToyboxClip(ToyLoopNames[i]);
  for (int i = 0; i < PaintLoops; ++i) paintLoopClips[i] = ToyboxClip(PaintLoopNames[i]);
  for (int i = 0; i < ToyLoops; ++i) {
    toyVoices[i] = ToyboxVoice(true, LoopPriority);
    toyVoices[i]->SetPitch(ToyLoopPitch[i]);
  }
  paintVoice = ToyboxVoice(true, LoopPriority);
  uiVoice = ToyboxVoice(false, UiPriority);
  musicVoice = ToyboxVoice(true, MusicPriority);
  // Has to follow the creation of the voices, as it skips null ones.
  MuteToyboxVoices(!impactSoundEnabled);
}

// Moves the volume by at most `step` and starts or stops the voice as it crosses 0.002. The clip
// is set only when the voice is idle, so a caller that changes clips must stop it first, as
// PaintLoop does.
void GameAudio::FadeLoop(AudioVoice* voice, const Clip& clip, float target, float step) {
  if (!voice || !clip) return;
  voice->SetVolume(MoveTowards(voice->Volume(), target, step));
  if (voice->Volume() > 0.002f) {
    if (!voice->IsPlaying()) {
      voice->SetClip(clip);
      voice->Play();
    }
  } else {
    voice->Stop();
  }
}

void GameAudio::MuteToyboxVoices(bool mute) {
  for (AudioVoice* v : {uiVoice, musicVoice, paintVoice})
    if (v) v->SetMute(mute);
  for (AudioVoice* v : toyVoices)
    if (v) v->SetMute(mute);
}

bool GameAudio::PlayCue(const Clip& clip, float gain) {
  // uiVoice is null until InitToyboxAudio has run, so earlier cues are refused rather than queued.
  if (!clip || !impactSoundEnabled || !uiVoice) return false;
  uiVoice->PlayOneShot(clip, gain);
  return true;
}

void GameAudio::PlayChainTick(float now) {
  if (now < nextChainTick) return;
  // The wait of 0.24 s starts only if the tick was played, so a refused one does not delay the
  // next.
  if (PlayCue(ToyboxClip("chain_tick"), 0.45f)) nextChainTick = now + 0.24f;
}

float GameAudio::LoopLevel(float x, float viewCenterX, float halfX) {
  // Full level up to about 0.38 of the half width from the centre, 0.6 at the edge of the view and
  // silent from about 1.9 half widths.
  return std::clamp(1.25f - 0.65f * std::fabs(x - viewCenterX) / std::max(1.0f, halfX), 0.0f, 1.0f);
}

void GameAudio::TickToyboxAudio(const ToyboxFrame& f) {
  // Comes first because the steps below use the voices and clips it creates.
  InitToyboxAudio();
  InterfaceCues(f);
  ToyLoopLevels(f);
  PaintLoop(f);
  Music(f);
}

void GameAudio::InterfaceCues(const ToyboxFrame& f) {
  if (f.page == heardPage) {
    if (f.token != heardToken) {
      // INT32_MIN marks that no token has been heard yet, so the first one makes no sound.
      if (heardToken != INT32_MIN && !f.menu) PlayCue(ToyboxClip("ui_select"), 0.42f);
    } else if (uiTapPending) {
      PlayCue(ToyboxClip("ui_tap"), 0.36f);
    }
  } else if (heardPage != PageStart && heardPage != PageSplash && f.page != PageSplash) {
    // Going to page 0 or leaving the play page counts as going back; other changes count as
    // opening.
    const bool back = f.page == 0 || (heardPage == PagePlay && f.page != PagePlay);
    PlayCue(ToyboxClip(back ? "ui_back" : "ui_open"), 0.42f);
  }
  // Updated on every tick, even when no cue was played, so a change that was passed over in
  // silence is not announced later.
  heardPage = f.page;
  heardToken = f.token;
  uiTapPending = false;
}

void GameAudio::ToyLoopLevels(const ToyboxFrame& f) {
  toyWant.fill(0);
  if (impactSoundEnabled && !f.menu && f.worldRuns) {
    for (const ToyBody& b : f.toys) {
      const int loop = b.species - FirstToySpecies;
      if (loop < 0 || loop >= ToyLoops) continue;
      bool sounding = true;
      if (loop == 2) sounding = b.waterHeld == 1 && b.cooldown > 0;  // the mega bomb's fuse burns
      if (loop == FlamethrowerLoop) {
        // fmod keeps the sign of its first argument, so a negative age is shifted into 0 to 2. The
        // flame sounds for the first 1.2 s of each 2 s: age 4.5 has phase 0.5 and sounds, age 3.5
        // has phase 1.5 and is silent.
        float phase = std::fmod(b.age, 2.0f);
        if (phase < 0) phase += 2;
        sounding = phase <= 1.2f;
      }
      // Takes the loudest body of a species, not the sum, so many copies are no louder than the
      // best placed one.
      if (sounding) toyWant[loop] = std::max(toyWant[loop], LoopLevel(b.x, f.viewCenterX, f.halfX));
    }
  }
  // Runs for every loop, also those nobody wants, since a target of zero is what fades them out.
  // At rate 2.5 a rise to 0.4 takes 0.16 s; the flamethrower moves faster to follow its bursts.
  for (int i = 0; i < ToyLoops; ++i)
    FadeLoop(toyVoices[i], toyLoopClips[i], toyWant[i] * ToyLoopGain[i],
             f.frameTime * (i == FlamethrowerLoop ? 6.0f : 2.5f));
}

void GameAudio::PaintLoop(const ToyboxFrame& f) {
  if (!paintVoice) return;
  const int cls = impactSoundEnabled && !f.menu && f.paintMaterial != 0 ? PaintClass(f.paintMaterial) : -1;
  if (cls >= 0) {
    const Clip& clip = paintLoopClips[cls];
    // A voice holds one clip, so changing the paint class cuts the old loop and fades the new one
    // in from zero.
    if (clip && paintVoice->Clip() != clip) {
      paintVoice->Stop();
      paintVoice->SetVolume(0);
      paintVoice->SetClip(clip);
    }
    FadeLoop(paintVoice, clip, PaintLoopGain[cls], f.frameTime * 4);
  } else {
    // With no class to play, the clip last used fades out at its own pace instead of being cut.
    FadeLoop(paintVoice, paintVoice->Clip(), 0, f.frameTime * 2.5f);
  }
}

void GameAudio::Music(const ToyboxFrame& f) {
  if (!musicVoice) return;
  Clip lab = ToyboxClip("music_lab"), chill = ToyboxClip("music_chill");
  // Falls back to the lab track when the other one is not chosen or could not be loaded.
  Clip track = f.musicTrack == 1 && chill ? chill : lab;
  float target = 0;
  if (impactSoundEnabled && musicEnabled && track && f.musicAllowed)
    target = f.musicBase * (f.shaking ? 0.45f : 1.0f);
  // Rises slowly and falls about three times as fast: a level of 0.44 takes 2 s to reach and about
  // 0.6 s to lose.
  musicLevel = MoveTowards(musicLevel, target, f.frameTime * (target > musicLevel ? 0.22f : 0.70f));
  musicVoice->SetVolume(musicLevel);
  if (!track) return;
  if (musicVoice->Clip() != track) {
    musicVoice->Stop();
    musicVoice->SetClip(track);
    // The pause belonged to the old track. Left set, it would lead to UnPause below, where the new
    // clip needs Play.
    musicPaused = false;
  }
  if (musicLevel > 0.001f) {
    if (musicPaused) {
      musicVoice->UnPause();
      musicPaused = false;
    } else if (!musicVoice->IsPlaying()) {
      musicVoice->Play();
    }
  } else if (musicVoice->IsPlaying()) {
    // Pausing instead of stopping keeps the position, so the music goes on from where it faded
    // out.
    musicVoice->Pause();
    musicPaused = true;
  }
}

// ------------------------------------------------------------------------------ paint class

int GameAudio::PaintClass(int code) {
  // Sorts each material code into a paint loop index, or -1 for no sound. The table is built on
  // first use, so the name searches run once per code and later calls are plain lookups.
  static const std::vector<std::int8_t> table = [] {
    std::vector<std::int8_t> t(MaterialCodes::Count);
    for (int c = 0; c < MaterialCodes::Count; ++c) {
      const Element kind = SandWorld::Kind(c);
      std::string name;
      // The three code ranges keep their names in different catalogues. A code found in none has
      // an empty name and is judged by its kind alone.
      if (c >= AddedMaterials::First) {
        if (const AddedMaterial* a = AddedMaterials::ByCode(c)) name = a->Name;
      } else if (c <= 32) {
        name = InteractionCatalog::LabMaterialName(c);
      } else if (const Chemical* e = ElementCatalog::ByCode(c)) {
        name = e->Name;
      }
      // The cast to unsigned char is required, as tolower is undefined for negative values other
      // than EOF.
      for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      auto named = [&](std::string_view w) { return name.find(w) != std::string::npos; };
      int cls = 0;
      // The order matters: fire kinds and names are tested before liquids, so a liquid with
      // "napalm" in its name gets class 2, not 1. Whatever matches nothing stays at 0.
      if (c == 0) cls = -1;
      else if (kind == Element::Fire || kind == Element::Lava || named("fire") || named("flame") ||
               named("napalm") || named("thermite") || named("magma") || named("plasma"))
        cls = 2;
      else if (SandWorld::Liquid(c)) cls = 1;
      else if (kind == Element::Steam || kind == Element::Gas) cls = -1;
      t[c] = static_cast<std::int8_t>(cls);
    }
    return t;
  }();
  // Codes outside the table get class 0, not silence.
  if (code < 0 || code >= static_cast<int>(table.size())) return 0;
  return table[code];
}

}  // namespace Kestrum2D
