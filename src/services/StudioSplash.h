#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiGraphics.h"
#include "services/FirstCoinAnimation.h"
#include "services/GameServicesConfig.h"
#include "services/ServicesEvent.h"
#include "services/SplashQuad.h"

namespace Engine {
class AudioClip;
class AudioVoice;
}  // namespace Engine

namespace Morrowick::GameServices {

// The splash picture: its quads become one vertex-coloured mesh over the object's rect, every
// alpha scaled by Fade. A press on it raises Tapped.
class SplashGraphic : public Engine::UiMesh {
 public:
  SplashGraphic();
  std::vector<SplashQuad> Quads;
  float Fade = 1;
  ServicesEvent<> Tapped;
  void Refresh() { SetDirty(); }

 private:
  void Populate();
};

// Advances one studio splash: time, hold, fade, the picture and the sting.
class SplashRunner : public Engine::Component {
 public:
  static constexpr double FadeSeconds = 0.25;
  static constexpr double SkipFadeSeconds = 0.15;
  static constexpr double SkipArmedAfter = 0.25;
  static constexpr double MaxStep = 0.05;
  static constexpr int SortingOrder = 32600;

  void Setup(const SplashSettings& settings);
  // A tap: ignored while fading and in the first SkipArmedAfter seconds.
  void RequestSkip();
  // One frame of dt seconds (clamped to MaxStep).
  void Advance(double dt);

  double Time() const { return m_Time; }
  bool Fading() const { return m_FadeStart >= 0; }
  double FadeLength() const { return m_FadeLength; }
  bool Done() const { return m_Done; }
  double Hold() const { return m_Hold; }
  const FirstCoinAnimation& Animation() const { return *m_Animation; }
  SplashGraphic* Graphic() const { return m_Graphic; }
  Engine::UiObject* Root() const { return m_Root; }
  const std::shared_ptr<Engine::AudioClip>& Clip() const { return m_Clip; }

  void Update() override;
  void OnDestroy() override;
  ~SplashRunner() override;

 private:
  void Draw();
  bool TearDown();
  void Finish();
  void StopSound();

  Engine::UiObject* m_Root = nullptr;
  SplashGraphic* m_Graphic = nullptr;
  std::optional<FirstCoinAnimation> m_Animation;
  SplashSettings m_Settings;
  double m_Time = 0;
  double m_FadeStart = -1;
  double m_FadeLength = FadeSeconds;
  double m_Hold = 0;
  bool m_Done = false;
  std::shared_ptr<Engine::AudioClip> m_Clip;
  Engine::AudioVoice* m_Voice = nullptr;
};

// The studio splash at start: the coin-built monogram, the typed name and the sting, above every
// other screen. Callers wait for its end through WhenFinished.
class StudioSplash {
 public:
  static constexpr const char* ObjectName = "Morrowick Studio Splash";

  static bool IsPlaying() { return s_Runner != nullptr; }
  static SplashRunner* Runner() { return s_Runner; }
  // Queues done for the end and begins with the configured settings when nothing plays.
  static void Play(std::function<void()> done = {});
  // Only with a running app and when nothing plays.
  static void Begin(const SplashSettings& settings);
  // After the first scene: begins when the configuration asks for it.
  static void AutoStart();
  static bool ShouldAutoPlay(const std::optional<GameServicesConfig>& config);
  // Runs at once when nothing plays, else at the end of the splash.
  static void WhenFinished(std::function<void()> action);
  static void Skip();
  static ServicesEvent<>& Finished();
  // Set before a splash begins (the game's sound setting): that splash makes no sound.
  static inline bool Muted = false;
  static void ResetStatics();

 private:
  friend class SplashRunner;
  static void Complete(SplashRunner* runner);
  static std::optional<GameServicesConfig> LoadConfig();

  static inline SplashRunner* s_Runner = nullptr;
  static inline std::vector<std::function<void()>> s_Waiting;
};

}  // namespace Morrowick::GameServices
