#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/core/Component.h"
#include "engine/core/FrameHold.h"
#include "engine/core/Image.h"
#include "engine/core/Routine.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"

namespace Engine {

// Start-up runs: the setup function, the Registration hooks, the BeforeFirstScene hooks, the first
// scene (its objects are created and get Awake), the AfterFirstScene hooks; then the frames.
enum class StartupStage { Registration, BeforeFirstScene, AfterFirstScene };

// Engine layers hook into the frame here. BeginFrame: after the input is sampled and the clocks
// advanced, before Start and Update. Render: after LateUpdate, before the GUI. EndOfFrame: after
// the end-of-frame routines, just before the framebuffer is presented.
enum class FramePhase { BeginFrame, Render, EndOfFrame };

struct AppOptions {
  std::vector<std::string> commandLine;       // argv, program name first
  std::filesystem::path dataPath;             // the application's own folder
  std::filesystem::path persistentDataPath;   // where the app may keep files between runs
  bool persistentDataPathChosen = false;      // named by the user (--data-dir): the storage root
  bool developmentBuild = false;
  std::string productName = "Quillory";
};

// The application shell: owns the objects, runs their callbacks and routines frame by frame on a
// backend, keeps the clocks and the framebuffer that the backend presents.
//
// Frame order: poll input and host events; clocks; focus, pause and host messages; BeginFrame
// hooks; Start of new components; Update; routines waiting for frames or seconds; LateUpdate;
// Render hooks; the GUI (the GUI driver, or one OnGUI pass without one); OnEndOfFrame; routines
// waiting for the end of the frame; EndOfFrame hooks; screenshots; present; deferred destroys;
// frame pacing.
class App {
 public:
  explicit App(Backend& backend, AppOptions options = {});
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The app being run (the most recently constructed live one), or nullptr.
  static App* Current();
  // Tells apart apps made one after another at the same address.
  std::uint64_t Serial() const { return serial_; }

  // --- Set-up (before Startup) ---
  void OnStartup(StartupStage stage, std::function<void(App&)> hook);
  void SetFirstScene(std::function<void(App&)> build, std::string name = "Main");

  // --- Scenes ---
  const std::string& SceneName() const { return sceneName_; }
  // Told the scene's name once it is loaded (the first scene, during start-up).
  int AddSceneChangedListener(std::function<void(const std::string& name)> listener);
  void RemoveSceneChangedListener(int id);

  // --- Engine-layer hooks ---
  int AddFrameHook(FramePhase phase, std::function<void(App&)> hook);
  void RemoveFrameHook(int id);
  // The GUI layer installs a driver; each frame it turns the frame's input into GUI events and
  // calls DispatchGui() once per event. Without a driver the app dispatches one pass a frame.
  void SetGuiDriver(std::function<void(App&)> driver);
  // Calls OnGUI of every enabled, started component in creation order.
  void DispatchGui();

  // --- Running ---
  void Startup();
  // Runs one frame; false once the app has quit (the quitting frame itself is still run whole).
  bool RunFrame();
  void Shutdown();
  // Startup, frames until quit, Shutdown. Returns 0.
  int Run();
  // Asks the app to quit after the current frame.
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // --- Objects ---
  template <class T, class... Args>
  T& Create(std::string name, Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *object;
    Adopt(std::move(object), std::move(name), false, false);
    return ref;
  }
  // A hidden object that survives ClearScene (services runners, readouts).
  template <class T, class... Args>
  T& CreatePersistent(std::string name, Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *object;
    Adopt(std::move(object), std::move(name), true, true);
    return ref;
  }
  // Destroys at the end of the frame: OnDestroy, routines stopped.
  void Destroy(Component& object);
  // Destroys every object that is not persistent (at the end of the frame).
  void ClearScene();
  // First live object with this name, hidden ones included.
  Component* Find(std::string_view name) const;
  template <class T>
  T* FindObject() const {
    for (auto& o : objects_)
      if (!o->destroyed_)
        if (auto* t = dynamic_cast<T*>(o.get())) return t;
    return nullptr;
  }
  // Live objects that are not hidden, in creation order.
  std::vector<Component*> Objects() const;

  // --- Routines ---
  RoutineId StartRoutine(Routine routine, Component* owner = nullptr);
  void StopRoutine(RoutineId id);
  void StopRoutines(Component* owner);
  bool RoutineRunning(RoutineId id) const;

  // --- Host messages ---
  // Calls the handler `message` of every object named `target` (every object when empty).
  // False, with a warning, when nothing handled it.
  bool SendHostMessage(const std::string& target, const std::string& message, const std::string& argument = "");

  // --- Time ---
  // Scaled time: the sum of DeltaTime(). DeltaTime() is the unscaled delta clamped to
  // MaximumDeltaTime(), times TimeScale().
  double Time() const { return time_; }
  double DeltaTime() const { return deltaTime_; }
  // Unscaled time: the backend clock at the start of this frame, from start-up.
  double UnscaledTime() const { return unscaledTime_; }
  double UnscaledDeltaTime() const { return unscaledDelta_; }
  // The backend clock now, from start-up.
  double RealtimeSinceStartup() const;
  // 0 during start-up, then the number of the current frame (the first frame is 1).
  long long FrameCount() const { return frameCount_; }
  double TimeScale() const { return timeScale_; }
  void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // Wall-clock seconds the previous frame's work took (from its poll to its present).
  double FrameWorkSeconds() const { return frameWork_; }
  double MaximumDeltaTime() const { return maxDelta_; }
  void SetMaximumDeltaTime(double seconds) { maxDelta_ = seconds; }

  // --- Frame rate ---
  // Frames a second to aim for when vsync is off; -1 (the default) for as fast as the platform goes.
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int TargetFrameRate() const { return targetFrameRate_; }
  // 0 turns vsync off; 1 (the default) waits for each display refresh.
  void SetVSyncCount(int count);
  int VSyncCount() const { return vsyncCount_; }

  // --- Command line and platform ---
  const std::vector<std::string>& CommandLine() const { return options_.commandLine; }
  // Exact, case-sensitive whole-argument match.
  bool HasArgument(std::string_view flag) const;
  Platform GetPlatform() const { return backend_.GetPlatform(); }
  bool IsPhone() const { return GetPlatform() == Platform::Phone; }
  bool IsBrowser() const { return GetPlatform() == Platform::Browser; }
  bool IsDesktop() const { return GetPlatform() == Platform::Desktop; }
  bool IsBatchMode() const { return backend_.IsBatchMode(); }
  bool IsDevelopmentBuild() const { return options_.developmentBuild; }
  const std::string& ProductName() const { return options_.productName; }
  const std::filesystem::path& DataPath() const { return options_.dataPath; }
  const std::filesystem::path& PersistentDataPath() const { return options_.persistentDataPath; }
  bool PersistentDataPathChosen() const { return options_.persistentDataPathChosen; }
  // The folder the app keeps its files under: PersistentDataPath() when the user chose it, else
  // (engine/storage/StorageRoot.h) on desktop the nearest folder above DataPath() holding
  // "AGENTS.md", else PersistentDataPath().
  std::filesystem::path StorageRootPath() const;
  bool Focused() const { return focused_; }
  bool Paused() const { return paused_; }

  // --- Screen and frame ---
  int ScreenWidth() const { return backend_.ScreenWidth(); }
  int ScreenHeight() const { return backend_.ScreenHeight(); }
  // Safe area in screen pixels (origin bottom left, y up); dots per inch, 0 when unknown.
  Rect SafeArea() const { return backend_.SafeArea(); }
  float Dpi() const { return backend_.Dpi(); }
  // The frame being drawn: sized to the screen and cleared to the clear colour at frame start.
  // Asked for after the GUI pass (or between frames), it counts as written (FrameHold::Expose).
  Image& Framebuffer() {
    if (guiDone_) hold_.Expose();
    return framebuffer_;
  }
  const Image& Framebuffer() const { return framebuffer_; }
  void SetClearColor(Rgba8 colour) { clearColor_ = colour; }
  // A drawer that overwrites a rectangle whole each frame may leave it out of the next frame's
  // clear: KeepPixels(r) asks it for the next frame only. That frame then calls SettleClear(w)
  // before anything is drawn, which clears what was kept but is not about to be written (w) and
  // ends the arrangement; what nobody settled is cleared after the GUI pass. A size change, or
  // ForceFullClear (for tests), clears the whole frame.
  void KeepPixels(PixelRect r) { keepNext_ = r; }
  void SettleClear(PixelRect written = {});
  void ForceFullClear(bool on) { forceFullClear_ = on; }
  // Clears the pixels of area that lie outside hole to the clear colour.
  void ClearPixels(PixelRect area, PixelRect hole = {});
  // What the GUI's tiles leave in place from frame to frame (left out of the clear). Code that
  // writes into the framebuffer other than through the GUI calls Overwrite(r) before writing r
  // (ClearPixels, SettleClear and KeepPixels's owner's settle do).
  FrameHold& Held() { return hold_; }
  void Overwrite(PixelRect r) { hold_.Overwrite(r); }
  Rgba8 ClearColor() const { return clearColor_; }
  // Writes this frame as a PNG once it is finished (after the EndOfFrame hooks). Failures are
  // logged as warnings.
  void CaptureScreenshot(std::filesystem::path file);

  // The preferences store, kept as "preferences.json" under StorageRootPath() (in memory only
  // when that is empty). Saved by Save(), and on a clean quit when anything changed.
  Preferences& Prefs();

  Input& GetInput() { return input_; }
  const Input& GetInput() const { return input_; }
  Backend& GetBackend() { return backend_; }

 private:
  struct RoutineEntry {
    RoutineId id;
    Routine::Handle root;
    Component* owner;
    bool cancelled = false;
    bool finished = false;
  };
  struct Hook {
    int id;
    FramePhase phase;
    std::function<void(App&)> fn;
  };
  enum class Pass { Frames, EndOfFrame };

  void Adopt(std::unique_ptr<Component> object, std::string name, bool hidden, bool persistent);
  void RunStage(StartupStage stage);
  void RunHooks(FramePhase phase);
  void RunRoutinePass(Pass pass);
  void Settle(size_t index);
  void Stamp(Routine::Handle leaf);
  bool Due(Routine::Handle leaf, Pass pass) const;
  void PurgeRoutines();
  void DestroyNow(Component& object);
  void FlushDestroyed();
  void WriteScreenshots();
  template <class F>
  void Guard(const char* callback, const Component* object, F&& f);

  Backend& backend_;
  std::uint64_t serial_;
  AppOptions options_;
  Input input_;
  Image framebuffer_;
  Rgba8 clearColor_{0, 0, 0, 255};
  PixelRect keepNext_, kept_;
  bool forceFullClear_ = false;
  FrameHold hold_;
  bool guiDone_ = true;  // the GUI pass of the frame is over

  std::vector<std::unique_ptr<Component>> objects_;
  std::vector<std::pair<StartupStage, std::function<void(App&)>>> startupHooks_;
  std::function<void(App&)> firstScene_;
  std::string firstSceneName_ = "Main";
  std::string sceneName_;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> sceneListeners_;
  std::vector<Hook> frameHooks_;
  int nextHookId_ = 1;
  std::function<void(App&)> guiDriver_;

  std::vector<RoutineEntry> routines_;
  RoutineId nextRoutineId_ = 1;
  bool inEndOfFramePass_ = false;

  std::vector<std::filesystem::path> screenshots_;
  std::unique_ptr<Preferences> prefs_;

  bool started_ = false;
  bool shutDown_ = false;
  bool quitRequested_ = false;
  bool focused_ = true;
  bool paused_ = false;
  bool destroyPending_ = false;

  double startTime_ = 0;
  double time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDelta_ = 0;
  double timeScale_ = 1, maxDelta_ = 1.0 / 3.0;
  long long frameCount_ = 0;
  double frameWork_ = 0;
  int targetFrameRate_ = -1;
  int vsyncCount_ = 1;
};

}  // namespace Engine
