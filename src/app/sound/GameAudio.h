#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/sound/LifeSounds.h"
#include "engine/storage/Json.h"

namespace Engine {
class AudioClip;
class AudioMixer;
class AudioVoice;
}  // namespace Engine

namespace Kestrum2D {

// The sound switches saved under UserData/.
struct ImpactAudioSettings {
  std::int32_t version = 1;
  bool enabled = true;
  bool musicOff = false;
  ENGINE_JSON_FIELDS(version, enabled, musicOff)
};

// Every sound of the game but the main voice: the synthesized world clips, the authored
// impact clips and their voices, the toybox cues, toy and painting loops, and the music.
// The voices are made on the given mixer and destroyed with this object.
class GameAudio {
 public:
  using Clip = std::shared_ptr<const Engine::AudioClip>;

  static constexpr int ImpactVoiceCount = 6;
  static constexpr int ImpactKinds = 4;
  static constexpr int ImpactVariants = 3;
  static constexpr int ToyLoops = 7;
  static constexpr int PaintLoops = 3;
  static constexpr int FirstToySpecies = 163;  // water tap; the loops follow the species order
  static constexpr int FlamethrowerLoop = 5;
  static constexpr std::string_view ImpactResources = "Audio/VorlisRebuild/";
  static constexpr std::string_view ToyboxAudioPath = "Audio/Toybox/";
  static constexpr float ImpactThreshold = 0.035f;
  static constexpr std::array<std::string_view, ImpactKinds> ImpactKindNames{"metalcrash", "glassbreak",
                                                                                "woodfracture", "thud"};
  static constexpr std::array<std::string_view, ToyLoops> ToyLoopNames{
      "loop_water", "loop_blackhole", "loop_fuse", "loop_fan", "loop_freeze", "paint_fire", "loop_magnet"};
  static constexpr std::array<float, ToyLoops> ToyLoopGain{0.16f, 0.30f, 0.34f, 0.20f, 0.14f, 0.26f, 0.18f};
  static constexpr std::array<float, ToyLoops> ToyLoopPitch{1, 1, 1, 1, 1, 0.9f, 1};
  static constexpr std::array<std::string_view, PaintLoops> PaintLoopNames{"paint_grain", "paint_liquid",
                                                                            "paint_fire"};
  static constexpr std::array<float, PaintLoops> PaintLoopGain{0.20f, 0.24f, 0.24f};
  static constexpr int ImpactPriority = 128, CuePriority = 96, LoopPriority = 96, UiPriority = 48,
                       MusicPriority = 32;
  static constexpr int PageStart = -99, PageSplash = -98, PagePlay = 100;

  explicit GameAudio(Engine::AudioMixer& mixer);
  ~GameAudio();
  GameAudio(const GameAudio&) = delete;
  GameAudio& operator=(const GameAudio&) = delete;

  // --- Synthesized world clips, played as one-shots on the main voice -------------------------
  Clip roarClip, sizzleClip, splashClip, crackleClip, blastClip, discoveryChime;
  Engine::AudioVoice* sound = nullptr;  // the main voice (owned by its maker)
  void MakeSynthesizedClips();
  // One-shot on the main voice (which is muted while sound is off).
  void PlayOnMain(const Clip& clip, float volume) const;
  void PlayDiscoveryChime() const;

  // --- Settings -----------------------------------------------------------------------------
  bool impactSoundEnabled = true;
  bool musicEnabled = true;
  bool impactAudioReady = false;
  bool toyboxAudioReady = false;
  // Reads the settings through the file store (backup included) when `settingsPath` exists;
  // loads the impact and challenge clips and makes the impact voices. Once.
  void InitImpactAudio(const std::string& settingsPath);
  void SetSoundEnabled(bool enabled);
  void ToggleMusic();
  ImpactAudioSettings Settings() const;

  // --- Impacts --------------------------------------------------------------------------------
  std::array<std::array<Clip, ImpactVariants>, ImpactKinds> impactClips{};
  Clip challengeSuccessClip, challengeFailureClip;
  std::array<Engine::AudioVoice*, ImpactVoiceCount> impactVoices{};
  std::array<float, ImpactKinds> impactCandidateStrength{};
  std::array<float, ImpactKinds> impactCandidateX{};
  std::array<float, ImpactKinds> impactCooldown{};
  std::array<int, ImpactKinds> impactVariants{};
  float nextImpactFrame = 0;

  static int ImpactCategory(std::string_view kind);
  void ClearImpactCandidates() { impactCandidateStrength.fill(0); }
  void CollectImpactSound(std::string_view kind, float strength, float worldX);
  // Up to three of this frame's candidates; `halfX` is half the visible world's width in cells.
  int PlayImpacts(float now, float viewCenterX, float halfX);
  bool PlayAuthoredClip(const Clip& clip, float gain, float pan, float pitch, bool cue);

  // --- Toybox -------------------------------------------------------------------------------
  std::array<Clip, ToyLoops> toyLoopClips{};
  std::array<Clip, PaintLoops> paintLoopClips{};
  std::array<Engine::AudioVoice*, ToyLoops> toyVoices{};
  std::array<float, ToyLoops> toyWant{};
  Engine::AudioVoice* paintVoice = nullptr;
  Engine::AudioVoice* uiVoice = nullptr;
  Engine::AudioVoice* musicVoice = nullptr;
  int heardPage = PageStart;
  std::int32_t heardToken = INT32_MIN;
  bool uiTapPending = false;  // a tap on an interface element
  float musicLevel = 0;
  bool musicPaused = false;
  float nextChainTick = 0;

  // What the toybox tick reads of the app in one frame.
  struct ToyboxFrame {
    float now = 0;
    float frameTime = 0;  // unscaled
    int page = PagePlay;  // PageSplash, the home page index in the menu, PagePlay in play
    std::int32_t token = 0;
    bool menu = false;
    bool worldRuns = true;
    int paintMaterial = 0;  // material of the stroke being painted, 0 when none
    float viewCenterX = 0;
    float halfX = 1;
    float musicBase = 0.21f;  // 0.30 home menu, 0.17 campaign level or playground, 0.21 sandbox
    bool musicAllowed = true;  // title splash over, review capture off
    bool shaking = false;
    int musicTrack = 0;  // 1 the calm track
    std::span<const ToyBody> toys;
  };

  void InitToyboxAudio();
  // A toybox clip by name, loaded once ("Missing Toybox audio: " when it cannot be found).
  Clip ToyboxClip(std::string_view name);
  Engine::AudioVoice* ToyboxVoice(bool loop, int priority);
  static void FadeLoop(Engine::AudioVoice* voice, const Clip& clip, float target, float step);
  void MuteToyboxVoices(bool mute);
  void TickToyboxAudio(const ToyboxFrame& frame);
  // An interface cue on the interface voice when sound is on.
  bool PlayCue(const Clip& clip, float gain);
  // The chain meter's new step, at most one tick per reaction gap.
  void PlayChainTick(float now);

  // 0 grain, 1 liquid, 2 fire, -1 none; codes outside the material table give 0.
  static int PaintClass(int code);
  static float LoopLevel(float x, float viewCenterX, float halfX);

 private:
  void InterfaceCues(const ToyboxFrame& f);
  void ToyLoopLevels(const ToyboxFrame& f);
  void PaintLoop(const ToyboxFrame& f);
  void Music(const ToyboxFrame& f);

  Engine::AudioMixer& mixer_;
  std::map<std::string, Clip, std::less<>> toyboxClips_;
  std::map<std::string, bool, std::less<>> toyboxLoaded_;
};

}  // namespace Kestrum2D
