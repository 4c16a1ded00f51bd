/*
 * Runs the studio splash from its start to the callbacks at its end. Begin creates one
 * SplashRunner, whose Setup builds the animation, canvas and sound; Update then advances time,
 * redraws, and fades the picture out after the animation and hold. Finish tears everything down,
 * destroys the runner and calls Complete, which runs the queued callbacks and raises Finished
 * last. s_Runner marks a splash as playing and must be cleared before the callbacks run, so that
 * they can start another one.
 */
#include "services/StudioSplash.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/App.h"
#include "engine/core/Numbers.h"
#include "engine/ui/UiSystem.h"
#include "services/GameServices.h"
#include "services/ServicesLog.h"
#include "services/ServicesRunner.h"
#include "services/ServicesUi.h"
#include "services/SplashSting.h"

namespace Morrowick::GameServices {

// ------------------------------------------------------------------------------------ graphic

SplashGraphic::SplashGraphic() {
  Quads.reserve(1024);
  populate = [this](Engine::UiMesh&) { Populate(); };
  onPointerDown = [this](Engine::Vec2) { Tapped.Raise(); };
}

void SplashGraphic::Populate() {
  Clear();
  for (const SplashQuad& q : Quads) {
    // Written as a negation so that a NaN size is dropped as well.
    if (!(q.w > 0 && q.h > 0)) continue;
    // Fade scales the quad's own alpha: 0.25 times 255 is 63.75, drawn as 64.
    const double a = std::clamp(Engine::RoundHalfEven(static_cast<double>(Fade) * (q.color >> 24)), 0.0, 255.0);
    const Engine::Rgba8 c{static_cast<uint8_t>(q.color & 0xFF), static_cast<uint8_t>(q.color >> 8 & 0xFF),
                          static_cast<uint8_t>(q.color >> 16 & 0xFF), static_cast<uint8_t>(a)};
    AddQuad({q.x, q.y}, {q.x + q.w, q.y}, {q.x + q.w, q.y + q.h}, {q.x, q.y + q.h}, c);
  }
}

// ------------------------------------------------------------------------------------- runner

void SplashRunner::Setup(const SplashSettings& settings) {
  m_Settings = settings;
  m_Animation.emplace(SplashMark::Create(settings.shape), settings.studioName, settings.showName, settings.dedication);
  m_Hold = std::max(0.0, static_cast<double>(settings.holdSeconds));
  // An infinite hold would keep the closing fade from ever starting.
  if (!std::isfinite(m_Hold)) m_Hold = 0;

  // Without a UI system m_Graphic stays null, and the splash still runs its time and sound.
  if (Engine::UiSystem* ui = Engine::UiSystem::Main()) {
    ServicesUi::EnsureEventSystem();
    m_Root = &ui->CreateRoot(StudioSplash::ObjectName);
    auto& canvas = m_Root->Add<Engine::UiCanvas>();
    canvas.sortingOrder = SortingOrder;
    canvas.raycaster = true;
    Engine::UiObject& child = m_Root->AddChild("Splash");
    child.rect.Stretch();
    m_Graphic = &child.Add<SplashGraphic>();
    if (settings.skippable) m_Graphic->Tapped.Add([this] { RequestSkip(); });
  }

  if (settings.sound && !StudioSplash::Muted) {
    m_Clip = SplashSting::FirstCoinClip();
    if (m_Clip) {
      m_Voice = Engine::AudioMixer::Main().CreateVoice();
      m_Voice->SetVolume(0.7f);
      m_Voice->SetClip(m_Clip);
      m_Voice->Play();
    }
  }
  Draw();
}

void SplashRunner::RequestSkip() {
  if (m_Done || Fading() || m_Time < SkipArmedAfter) return;
  m_FadeStart = m_Time;
  m_FadeLength = SkipFadeSeconds;
}

void SplashRunner::Update() { Advance(GetApp().UnscaledDeltaTime()); }

void SplashRunner::Advance(double dt) {
  if (m_Done) return;
  // A slow frame moves the splash by at most 0.05 s, so a loading hitch cannot jump over the
  // animation.
  m_Time += std::clamp(dt, 0.0, MaxStep);
  if (!Fading() && m_Time >= m_Animation->Duration() + m_Hold) {
    m_FadeStart = m_Time;
    m_FadeLength = FadeSeconds;
  }
  float alpha = 1;
  if (Fading()) {
    // After a skip at 1.00 s, the time 1.06 s gives 1 - 0.06 / 0.15 = 0.6, and about 1.15 s ends
    // the splash.
    alpha = static_cast<float>(1 - (m_Time - m_FadeStart) / m_FadeLength);
    if (alpha <= 0) {
      Finish();
      return;
    }
  }
  if (m_Graphic) m_Graphic->Fade = alpha;
  Draw();
}

void SplashRunner::Draw() {
  if (!m_Graphic) return;
  Engine::Rect r = m_Graphic->Owner().WorldRect();
  if (r.width < 2 || r.height < 2) {
    // Not laid out yet: the canvas is unscaled and the graphic fills it, so it is the screen.
    r.width = static_cast<float>(GetApp().ScreenWidth());
    r.height = static_cast<float>(GetApp().ScreenHeight());
  }
  if (r.width < 2 || r.height < 2) return;
  // The time is capped at the end of the hold, so the closing fade shows a still picture; after an
  // earlier skip the animation keeps moving as it fades.
  m_Animation->Build(m_Graphic->Quads, std::min(m_Time, m_Animation->Duration() + m_Hold), r.width, r.height);
  m_Graphic->Refresh();
}

void SplashRunner::StopSound() {
  if (m_Voice) {
    m_Voice->Stop();
    Engine::AudioMixer::Main().DestroyVoice(m_Voice);
    // Cleared so that the destructor does not destroy the voice again.
    m_Voice = nullptr;
  }
  m_Clip.reset();
}

// Marks done, stops the sting and takes the canvas down; false when already done.
bool SplashRunner::TearDown() {
  if (m_Done) return false;
  m_Done = true;
  StopSound();
  Engine::UiSystem* ui = Engine::UiSystem::Main();
  // The root may be gone already, so the pointer is compared with the live one before it is used.
  if (m_Root && ui && ui->FindRoot(StudioSplash::ObjectName) == m_Root) m_Root->Destroy();
  m_Root = nullptr;
  m_Graphic = nullptr;
  return true;
}

void SplashRunner::Finish() {
  if (!TearDown()) return;
  // TearDown has set m_Done, so an OnDestroy that follows does nothing and Complete runs once.
  GetApp().Destroy(*this);
  StudioSplash::Complete(this);
}

void SplashRunner::OnDestroy() {
  // TearDown succeeds here when something else destroys the runner before its end; the waiting
  // callbacks still run, unless ResetStatics has already let go of it.
  if (TearDown() && StudioSplash::s_Runner == this) StudioSplash::Complete(this);
}

SplashRunner::~SplashRunner() {
  if (m_Voice) Engine::AudioMixer::Main().DestroyVoice(m_Voice);
  if (StudioSplash::s_Runner == this) StudioSplash::s_Runner = nullptr;
}

// ------------------------------------------------------------------------------------- statics

ServicesEvent<>& StudioSplash::Finished() {
  static ServicesEvent<> event;
  return event;
}

void StudioSplash::ResetStatics() {
  if (SplashRunner* runner = s_Runner) {
    // Cleared first, so that OnDestroy does not call Complete and the waiting callbacks are
    // dropped unrun.
    s_Runner = nullptr;
    if (Engine::App::Current() == &runner->GetApp() && !runner->Destroyed()) runner->GetApp().Destroy(*runner);
  }
  s_Waiting.clear();
  Finished().Clear();
  Muted = false;
}

std::optional<GameServicesConfig> StudioSplash::LoadConfig() {
  if (GameServices::Config()) return GameServices::Config();
  try {
    return GameServicesConfig::Load();
  } catch (const std::exception& e) {
    ServicesLog::Error(std::string("Could not read game_services: ") + e.what() + "; the splash uses its defaults.");
    // Play then takes the default settings, while AutoStart starts no splash.
    return std::nullopt;
  }
}

void StudioSplash::Play(std::function<void()> done) {
  // A call during a splash only adds its callback to the one playing.
  if (done) s_Waiting.push_back(std::move(done));
  if (IsPlaying()) return;
  const std::optional<GameServicesConfig> config = LoadConfig();
  Begin(config ? config->splash : SplashSettings{});
}

void StudioSplash::Begin(const SplashSettings& settings) {
  Engine::App* app = Engine::App::Current();
  if (!app || IsPlaying()) return;
  SplashRunner& runner = app->CreatePersistent<SplashRunner>(ObjectName);
  s_Runner = &runner;
  runner.Setup(settings);
}

bool StudioSplash::ShouldAutoPlay(const std::optional<GameServicesConfig>& config) {
  if (!config || !config->splash.enabled) return false;
  Engine::App* app = Engine::App::Current();
  if (!app || app->IsBatchMode()) return false;
  return !app->HasArgument("-vq-no-splash") && !app->HasArgument("-vq-sim-auto");
}

void StudioSplash::AutoStart() {
  if (IsPlaying()) return;
  const std::optional<GameServicesConfig> config = LoadConfig();
  // ShouldAutoPlay refuses an empty config, so there is a value to read here.
  if (ShouldAutoPlay(config)) Begin(config->splash);
}

void StudioSplash::WhenFinished(std::function<void()> action) {
  if (!action) return;
  if (!IsPlaying()) {
    ServicesRunner::Invoke(action);
    return;
  }
  s_Waiting.push_back(std::move(action));
}

void StudioSplash::Skip() {
  if (s_Runner) s_Runner->RequestSkip();
}

void StudioSplash::Complete(SplashRunner* runner) {
  if (s_Runner == runner) s_Runner = nullptr;
  std::vector<std::function<void()>> waiting;
  // Taken out first, because a callback may start a splash and queue more, which then wait for
  // that one.
  waiting.swap(s_Waiting);
  for (auto& action : waiting) {
    // Each call is guarded by itself, so one that throws stops neither the rest nor Finished.
    try {
      action();
    } catch (const std::exception& e) {
      ServicesLog::Error(std::string("A splash callback failed: ") + e.what());
    } catch (...) {
      ServicesLog::Error("A splash callback failed.");
    }
  }
  Finished().Raise();
}

}  // namespace Morrowick::GameServices
