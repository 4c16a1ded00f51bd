#include "app/Lumbra.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "app/session/FramePacing.h"
#include "app/session/ProgressNumber.h"
#include "app/session/SavedRecords.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/gui/GuiCanvas.h"
#include "engine/storage/Files.h"
#include "engine/text/Font.h"
#include "media/ShareBridge.h"
#include "models/kit/BodyModels.h"
#include "render/BodyOutlineShader.h"
#include "render/Workers.h"
#include "services/StudioSplash.h"

namespace Kestrum2D {

namespace fs = std::filesystem;
using Engine::Files;
using Engine::Log;

Lumbra::Lumbra() = default;
Lumbra::~Lumbra() = default;

float Lumbra::Now() const { return clock_.Now(); }

// ------------------------------------------------------------------------------------ start-up

void Lumbra::Awake() {
  Engine::App& app = GetApp();
  clock_.Bind(app);
  app.SetTargetFrameRate(60);
  app.GetInput().SetTouchesActAsMouse(true);
  RegisterHostMessages();
  ShareBridge::SetClipboard = [](const std::string& text) {
    Engine::App* running = Engine::App::Current();
    return running != nullptr && running->GetBackend().SetClipboard(text);
  };

  // A data folder named on the command line wins over the marker file.
  session_.root = (app.PersistentDataPathChosen() ? app.PersistentDataPath()
                                                 : ChooseRoot(app.IsDesktop(), app.DataPath(), app.PersistentDataPath()))
                      .string();
  PrepareStorage();

  LoadRecords();
  // Missing fonts are not checked here: the GUI draws without them.
  studio_.font = Engine::Font::Load("Fonts/Inter-Regular");
  studio_.bold = Engine::Font::Load("Fonts/Inter-SemiBold");
  studio_.ui.font = studio_.font;
  studio_.ui.bold = studio_.bold;
  // The brand art joins here with the interface.

  // Large worlds compare their sleeping chunks and scan for heat on the worker threads, and the
  // interface draws its bands of rows there (in turn where it flushes inside a work item).
  SandWorld::SetBandRunner(Workers::For);
  Engine::GuiCanvas::SetBandRunner([](int n, const std::function<void(int)>& body) {
    if (!Workers::InsideWorkItem()) return Workers::For(n, body);
    for (int i = 0; i < n; ++i) body(i);
  });
  session_.Create();

  feel_.sound = Engine::AudioMixer::Main().CreateVoice();
  feel_.sound->SetVolume(0.22f);
  InitAudio();
  // The studio splash's sting follows the sound setting.
  Morrowick::GameServices::StudioSplash::Muted = !SoundEnabled();
  InitServices();

  app.SetClearColor({0, 0, 0, 255});
  Preset(0);
  home_.menu = true;

  session_.LoadProgress();
  if (!app.HasArgument("-vq-no-splash")) BeginSplash();
  // Where the records live, for whoever develops the game; players never see it.
  if (app.IsDevelopmentBuild()) Log::Info("MOBILE_ROOT " + session_.root);
}

void Lumbra::LoadRecords() {
  // Each loader handles its own failures and never stops start-up. In this order:
  // collection preferences, experiments, campaign progress, playground progress, discoveries,
  // the player profile with its day roll; each joins here with its subsystem.
  LoadCollectionPreferences();
  LoadDiscoveries();
  LoadDaily();
}

Engine::Routine Lumbra::Start() {
  // The review harness hands its routine over here; without review flags there is none.
  return {};
}

void Lumbra::RegisterHostMessages() {
  OnHostMessage("SaveFromHost", [this](const std::string&) { SaveFromHost(); });
  OnHostMessage("PauseFromHost", [this](const std::string&) { PauseFromHost(); });
  OnHostMessage("ResumeFromHost", [this](const std::string&) { ResumeFromHost(); });
  OnHostMessage("SetReducedMotion", [this](const std::string& value) { SetReducedMotion(value); });
  OnHostMessage("SaveFailedFromBrowser", [this](const std::string& reason) { SaveFailedFromBrowser(reason); });
}

fs::path Lumbra::ChooseRoot(bool desktop, const fs::path& dataFolder, const fs::path& persistentFolder) {
  return WorldSession::ChooseRoot(desktop, dataFolder, persistentFolder);
}

void Lumbra::PrepareStorage() { session_.PrepareStorage(DiagnosticsEnabled()); }

bool Lumbra::DiagnosticsEnabled() const {
  return GetApp().IsDevelopmentBuild() || GetApp().HasArgument("-labDiagnostics");
}

std::string Lumbra::ResumePath() const { return session_.ResumePath(); }

int Lumbra::ParseProgress(const std::string& text) {
  int value = 0;
  return ParseProgress(text, value) ? value : 0;
}

bool Lumbra::ParseProgress(const std::string& text, int& value) { return ReadProgressNumber(text, value); }

// The main component's text writer keeps the progress number.
void Lumbra::SaveText(const std::string& path, const std::string& text) {
  session_.SaveText(path, text, SavedRecords::Progress);
}

// ----------------------------------------------------------------------------------- lifecycle

void Lumbra::EndGestures() {
  stage_.viewDragging = false;
  stage_.rightPanning = false;
  studio_.stroke = false;
  studio_.previous = false;
}

void Lumbra::OnApplicationFocus(bool focus) {
  if (focus) return;
  session_.paused = true;
  EndGestures();
  Autosave(false);
  // The daily reminder is rescheduled here with progression.
}

void Lumbra::OnApplicationPause(bool pausedNow) {
  AnalyticsPause(pausedNow);
  if (!pausedNow) return;
  session_.paused = true;
  EndGestures();
  Autosave(false);
  // The daily reminder is rescheduled here with progression.
}

void Lumbra::OnApplicationQuit() {
  Autosave(false);
  // The daily reminder is rescheduled here with progression.
}

void Lumbra::OnDestroy() {
  analytics_.servicesHook.reset();
  SettleSaves(true);
  studio_.ui.DestroyToyTextures();
  session_.Dispose();
  ReleaseAudio();
  if (feel_.sound) {
    Engine::AudioMixer::Main().DestroyVoice(feel_.sound);
    feel_.sound = nullptr;
  }
}

// -------------------------------------------------------------------------------- host messages

void Lumbra::SaveFromHost() { Autosave(true); }

void Lumbra::PauseFromHost() {
  session_.paused = true;
  EndGestures();
  Autosave(false);
}

void Lumbra::ResumeFromHost() {
  session_.paused = true;
  studio_.stroke = false;
  studio_.previous = false;
}

void Lumbra::SetReducedMotion(const std::string& value) { feel_.reducedMotion = value == "1"; }

void Lumbra::SaveFailedFromBrowser(const std::string& reason) {
  session_.storageUnavailable = true;
  Log::Warning("Browser could not persist the world: " + reason);
  Note("Could not save on this device");
}

// ---------------------------------------------------------------------------- interface services

void Lumbra::Note(const std::string& text) { overlays_.Note(text); }

void Lumbra::BeginSplash() { home_.BeginSplash(); }

bool Lumbra::SplashRunning() const { return home_.SplashRunning(); }

bool Lumbra::SplashInput() { return home_.SplashInput(); }

void Lumbra::GoHome() { home_.GoHome(); }

// ------------------------------------------------------------------------------------- scenes

void Lumbra::ClearCarried() { session_.ClearCarried(); }

void Lumbra::ReplaceCanvas() { session_.ReplaceCanvas(); }

}  // namespace Kestrum2D
