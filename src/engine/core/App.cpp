/*
 * Drives the application: it owns the components and routines and takes them through start-up,
 * frames and shutdown on top of a Backend. RunFrame polls input, advances the clocks, calls the
 * components' callbacks in fixed phases, resumes the routines that are due, and presents the
 * framebuffer. Callbacks may create or destroy objects and routines at nearly any point, so loops
 * go by index up to a count taken beforehand, and removal is only marked. FlushDestroyed and
 * PurgeRoutines do the real removal later, when no loop is relying on the positions. User code
 * runs under Guard, or in a routine whose error Settle logs, so one failure does not end the loop.
 */
#include "engine/core/App.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/Png.h"
#include "engine/storage/StorageRoot.h"

namespace Engine {
namespace {
// The app constructed last; its destructor clears this only if no newer app has taken the place.
App* g_current = nullptr;
constexpr double kTimeSlack = 1e-9;  // clocks are sums of deltas; forgive their rounding

}  // namespace

App::App(Backend& backend, AppOptions options) : backend_(backend), options_(std::move(options)), hold_(framebuffer_) {
  // Shared by all apps in the process, so no two get the same serial; the first gets 1.
  static std::atomic<std::uint64_t> made{0};
  serial_ = ++made;
  g_current = this;
}

App::~App() {
  if (started_ && !shutDown_) Shutdown();
  // Routine frames may hold references to components, so they are destroyed while the objects
  // still exist.
  for (auto& r : routines_)
    if (r.root) r.root.destroy();
  routines_.clear();
  objects_.clear();
  backend_.Retire(framebuffer_);
  if (g_current == this) g_current = nullptr;
}

App* App::Current() { return g_current; }

template <class F>
void App::Guard(const char* callback, const Component* object, F&& f) {
  // The exception stops here and is logged with the callback's name and, if given, the object's.
  // The caller goes on with the next object or hook.
  try {
    f();
  } catch (const std::exception& e) {
    Log::Exception(std::string("Exception in ") + callback + (object ? " of " + object->Name() : std::string()), e);
  } catch (...) {
    Log::Write(LogLevel::Exception, std::string("Exception in ") + callback +
                                        (object ? " of " + object->Name() : std::string()) + ": unknown error");
  }
}

// ---------------------------------------------------------------- set-up and hooks

void App::OnStartup(StartupStage stage, std::function<void(App&)> hook) {
  startupHooks_.emplace_back(stage, std::move(hook));
}

void App::SetFirstScene(std::function<void(App&)> build, std::string name) {
  firstScene_ = std::move(build);
  firstSceneName_ = std::move(name);
}

int App::AddSceneChangedListener(std::function<void(const std::string&)> listener) {
  // Scene listeners and frame hooks draw from the same counter, so an id is never used for both.
  int id = nextHookId_++;
  sceneListeners_.emplace_back(id, std::move(listener));
  return id;
}

void App::RemoveSceneChangedListener(int id) {
  std::erase_if(sceneListeners_, [id](const auto& l) { return l.first == id; });
}

int App::AddFrameHook(FramePhase phase, std::function<void(App&)> hook) {
  int id = nextHookId_++;
  frameHooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void App::RemoveFrameHook(int id) {
  for (auto& h : frameHooks_)
    if (h.id == id) h.fn = nullptr;  // erased after the current pass
}

void App::SetGuiDriver(std::function<void(App&)> driver) { guiDriver_ = std::move(driver); }

void App::RunHooks(FramePhase phase) {
  // Hooks added during this pass wait for the next one. A hook removed during it is skipped,
  // because its function is already null.
  const size_t count = frameHooks_.size();
  for (size_t i = 0; i < count; ++i) {
    if (frameHooks_[i].phase != phase || !frameHooks_[i].fn) continue;
    // Run a copy: adding a hook may reallocate the vector, and removing this one clears its
    // function while it is still running.
    auto fn = frameHooks_[i].fn;  // a hook may add hooks
    Guard("frame hook", nullptr, [&] { fn(*this); });
  }
  std::erase_if(frameHooks_, [](const Hook& h) { return !h.fn; });
}

void App::DispatchGui() {
  const size_t count = objects_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = objects_[i].get();
    // An object gets no OnGUI before its Start has been called.
    if (c->destroyed_ || !c->enabled_ || !c->started_) continue;
    Guard("OnGUI", c, [&] { c->OnGUI(); });
  }
}

// ---------------------------------------------------------------- objects

void App::Adopt(std::unique_ptr<Component> object, std::string name, bool hidden, bool persistent) {
  Component* c = object.get();
  c->app_ = this;
  c->name_ = std::move(name);
  c->hidden_ = hidden;
  c->persistent_ = persistent;
  // Stored before Awake runs, so Awake can already find the object by name. If Awake throws, the
  // object stays.
  objects_.push_back(std::move(object));
  Guard("Awake", c, [&] { c->Awake(); });
}

void App::Destroy(Component& object) {
  if (object.destroyed_) return;
  // Only a mark: the memory stays valid until FlushDestroyed, so callbacks still on the stack can
  // finish. A second call does nothing.
  object.destroyed_ = true;
  StopRoutines(&object);
  destroyPending_ = true;
}

void App::ClearScene() {
  for (auto& o : objects_)
    if (!o->persistent_) Destroy(*o);
}

Component* App::Find(std::string_view name) const {
  // Hidden objects can be found by name, although Objects() leaves them out. With equal names, the
  // oldest one still alive wins.
  for (auto& o : objects_)
    if (!o->destroyed_ && o->name_ == name) return o.get();
  return nullptr;
}

std::vector<Component*> App::Objects() const {
  std::vector<Component*> list;
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->hidden_) list.push_back(o.get());
  return list;
}

void App::DestroyNow(Component& c) {
  Guard("OnDestroy", &c, [&] { c.OnDestroy(); });
}

void App::FlushDestroyed() {
  // OnDestroy may destroy further objects: repeat until none is pending.
  while (destroyPending_) {
    destroyPending_ = false;
    // The doomed objects leave the list before any OnDestroy runs, so those callbacks may add
    // objects freely. They are freed at the end of this round, after PurgeRoutines has destroyed
    // the routines that belong to them.
    std::vector<std::unique_ptr<Component>> doomed;
    for (auto& o : objects_)
      if (o->destroyed_) doomed.push_back(std::move(o));
    std::erase_if(objects_, [](const std::unique_ptr<Component>& o) { return !o; });
    for (auto& d : doomed) DestroyNow(*d);
    PurgeRoutines();
  }
}

// ---------------------------------------------------------------- routines

RoutineId App::StartRoutine(Routine routine, Component* owner) {
  // 0 means the routine was refused: it is empty, the app has shut down, or its owner is already
  // destroyed.
  if (!routine || shutDown_ || (owner && owner->destroyed_)) return 0;
  RoutineId id = nextRoutineId_++;
  routines_.push_back({id, routine.Release(), owner});
  // Keep the index, not a reference: the routine may start others while it runs, which can
  // reallocate the vector.
  const size_t index = routines_.size() - 1;
  // The first part runs at once, inside this call, up to the first wait.
  routines_[index].root.resume();
  Settle(index);
  return id;
}

void App::StopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r.id == id) r.cancelled = true;
}

void App::StopRoutines(Component* owner) {
  // A null owner matches the routines that were started without one.
  for (auto& r : routines_)
    if (r.owner == owner) r.cancelled = true;
}

bool App::RoutineRunning(RoutineId id) const {
  for (auto& r : routines_)
    if (r.id == id) return !r.cancelled && !r.finished;
  return false;
}

// When routines await each other, the innermost one is suspended on the actual wait, so it is the
// one to time and resume.
static Routine::Handle LeafOf(Routine::Handle h) {
  while (h.promise().child) h = h.promise().child;
  return h;
}

void App::Stamp(Routine::Handle leaf) {
  auto& p = leaf.promise();
  // A wait becomes a deadline once, counted from the moment it began; stamping again would keep
  // pushing it back.
  if (p.stamped) return;
  p.stamped = true;
  switch (p.wait) {
    case Routine::WaitKind::Frames:
      // Waiting 3 frames from frame 10 is due in frame 13.
      p.dueFrame = frameCount_ + static_cast<long long>(p.amount);
      break;
    case Routine::WaitKind::EndOfFrame:
      // Asked for during Update in frame 10, it is due at the end of frame 10; asked for in the
      // end-of-frame pass itself, at the end of frame 11.
      p.dueFrame = inEndOfFramePass_ ? frameCount_ + 1 : frameCount_;
      break;
    case Routine::WaitKind::Seconds:
      // Even a wait of 0 seconds lasts until the next frame. This one counts scaled time, so it
      // stands still while the time scale is 0; RealSeconds does not.
      p.dueFrame = frameCount_ + 1;
      p.dueTime = time_ + p.amount;
      break;
    case Routine::WaitKind::RealSeconds:
      p.dueFrame = frameCount_ + 1;
      p.dueTime = unscaledTime_ + p.amount;
      break;
    case Routine::WaitKind::None:  // a bare co_await of something else: next frame
      p.wait = Routine::WaitKind::Frames;
      p.dueFrame = frameCount_ + 1;
      break;
    case Routine::WaitKind::Child:
      break;
  }
}

bool App::Due(Routine::Handle leaf, Pass pass) const {
  const auto& p = leaf.promise();
  if (frameCount_ < p.dueFrame) return false;
  switch (p.wait) {
    case Routine::WaitKind::Frames: return pass == Pass::Frames;
    case Routine::WaitKind::EndOfFrame: return pass == Pass::EndOfFrame;
    // With a deadline of 2.5, a clock that has summed up to 2.4999999999 counts as there, instead
    // of costing one more frame.
    case Routine::WaitKind::Seconds: return pass == Pass::Frames && time_ + kTimeSlack >= p.dueTime;
    case Routine::WaitKind::RealSeconds: return pass == Pass::Frames && unscaledTime_ + kTimeSlack >= p.dueTime;
    default: return false;
  }
}

// After a resume: routines that finished hand control back to the routine awaiting them.
void App::Settle(size_t index) {
  while (true) {
    // Fetched anew each round, since the resume at the bottom may have grown the vector.
    RoutineEntry& e = routines_[index];
    Routine::Handle leaf = LeafOf(e.root);
    if (!leaf.done()) {
      Stamp(leaf);
      return;
    }
    // The outermost routine is done, so nobody is left to receive its error; it is logged here.
    if (leaf == e.root) {
      e.finished = true;
      if (auto error = e.root.promise().error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& ex) {
          Log::Exception("Exception in routine" + (e.owner ? " of " + e.owner->Name() : std::string()), ex);
        } catch (...) {
          Log::Write(LogLevel::Exception, "Exception in routine: unknown error");
        }
      }
      return;
    }
    Routine::Handle parent = leaf.promise().parent;
    // Unlink the child first, or LeafOf would keep returning the finished routine. If A awaits B
    // and B awaits C, the end of C resumes B, and if B then ends too, A goes on in the same frame.
    parent.promise().child = {};
    parent.promise().wait = Routine::WaitKind::None;
    parent.promise().stamped = false;
    parent.resume();  // the awaiter frees the child and rethrows its error in the parent
  }
}

void App::RunRoutinePass(Pass pass) {
  inEndOfFramePass_ = pass == Pass::EndOfFrame;
  // Routines started during the pass have already run their first part and are not visited again
  // in it.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    if (routines_[i].cancelled || routines_[i].finished) continue;
    Routine::Handle leaf = LeafOf(routines_[i].root);
    if (!Due(leaf, pass)) continue;
    // Clear the old wait before resuming, so that Stamp works out a fresh deadline for whatever
    // the routine awaits next.
    leaf.promise().stamped = false;
    leaf.promise().wait = Routine::WaitKind::None;
    leaf.resume();
    Settle(i);
  }
  inEndOfFramePass_ = false;
  PurgeRoutines();
}

void App::PurgeRoutines() {
  std::erase_if(routines_, [](RoutineEntry& r) {
    if (!r.cancelled && !r.finished) return false;
    // The coroutine frame is not freed by dropping the entry; it has to be destroyed by hand.
    r.root.destroy();
    return true;
  });
}

// ---------------------------------------------------------------- host messages

bool App::SendHostMessage(const std::string& target, const std::string& message, const std::string& argument) {
  int handled = 0;
  const size_t count = objects_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = objects_[i].get();
    // An empty target addresses every living object that has a handler for the message.
    if (c->destroyed_ || (!target.empty() && c->name_ != target)) continue;
    auto it = c->messages_.find(message);
    if (it == c->messages_.end()) continue;
    // Counted before the call, so a handler that throws still counts as a receiver.
    ++handled;
    // Copied because the handler may change the object's message table while it runs.
    auto handler = it->second;
    Guard(message.c_str(), c, [&] { handler(argument); });
  }
  if (!handled) Log::Warning("Host message " + message + " found no receiver" + (target.empty() ? "" : " in " + target));
  return handled > 0;
}

// ---------------------------------------------------------------- running

void App::RunStage(StartupStage stage) {
  // The size is read again each time, so a hook added for this stage while it runs is still
  // called, unlike frame hooks.
  for (size_t i = 0; i < startupHooks_.size(); ++i) {
    if (startupHooks_[i].first != stage) continue;
    auto hook = startupHooks_[i].second;
    Guard("start-up hook", nullptr, [&] { hook(*this); });
  }
}

void App::Startup() {
  if (started_) return;
  // Set first, so a call from inside a start-up hook returns at once.
  started_ = true;
  startTime_ = backend_.Now();
  backend_.SetVSync(vsyncCount_ > 0);
  RunStage(StartupStage::Registration);
  RunStage(StartupStage::BeforeFirstScene);
  if (firstScene_) Guard("first scene", nullptr, [&] { firstScene_(*this); });
  sceneName_ = firstSceneName_;
  // Listeners may add or remove listeners, so the loop runs over a copy.
  auto listeners = sceneListeners_;
  for (auto& entry : listeners) {
    auto& listener = entry.second;  // a structured binding cannot be captured before clang 16
    Guard("scene listener", nullptr, [&] { listener(sceneName_); });
  }
  RunStage(StartupStage::AfterFirstScene);
  FlushDestroyed();
}

void App::ClearPixels(PixelRect area, PixelRect hole) {
  hold_.Overwrite(area);
  Image& f = framebuffer_;
  // Rectangles include x0 and y0 but not x1 and y1; clamping keeps the fills inside the image.
  area.x0 = std::max(area.x0, 0), area.y0 = std::max(area.y0, 0);
  area.x1 = std::min(area.x1, f.width), area.y1 = std::min(area.y1, f.height);
  if (area.Empty()) return;
  Rgba8* base = f.pixels.data();
  const size_t stride = static_cast<size_t>(f.width);
  // Full-width rows lie next to each other in memory, so one fill covers them all.
  if (hole.Empty() && area.x0 == 0 && area.x1 == f.width) {
    FillPixels(base + area.y0 * stride, (area.y1 - area.y0) * stride, clearColor_);
    return;
  }
  for (int y = area.y0; y < area.y1; ++y) {
    Rgba8* row = base + y * stride;
    if (y < hole.y0 || y >= hole.y1 || hole.Empty()) {
      FillPixels(row + area.x0, static_cast<size_t>(area.x1 - area.x0), clearColor_);
      continue;
    }
    // With an area from 0 to 100 and a hole from 30 to 50, columns 0 to 29 and 50 to 99 are
    // filled. A hole that lies wholly to one side clamps to zero width, and the full row is
    // filled.
    const int left = std::clamp(hole.x0, area.x0, area.x1), right = std::clamp(hole.x1, area.x0, area.x1);
    FillPixels(row + area.x0, static_cast<size_t>(left - area.x0), clearColor_);
    FillPixels(row + right, static_cast<size_t>(area.x1 - right), clearColor_);
  }
}

void App::SettleClear(PixelRect written) {
  const PixelRect owed = kept_;
  // The debt is dropped before it is paid, so a second call in the same frame clears nothing more.
  kept_ = {};
  hold_.Overwrite(written);
  ClearPixels(owed, written);
}

bool App::RunFrame() {
  if (!started_) Startup();
  if (shutDown_) return false;
  ++frameCount_;

  FrameEvents events;
  backend_.PollEvents(input_, events);
  const auto workStart = std::chrono::steady_clock::now();
  const double now = backend_.Now() - startTime_;
  // A clock that steps back gives a delta of 0, not a negative one.
  unscaledDelta_ = std::max(0.0, now - unscaledTime_);
  unscaledTime_ = now;
  // The cap applies before the scale: with a cap of 0.1 and a scale of 2, a stall of 0.5 s moves
  // game time by 0.2 s while unscaled time moves by 0.5 s.
  deltaTime_ = std::min(unscaledDelta_, maxDelta_) * timeScale_;
  time_ += deltaTime_;
  if (events.quit) quitRequested_ = true;

  // Never below 1 by 1, so a window reporting no size still leaves a usable framebuffer.
  const int w = std::max(1, backend_.ScreenWidth()), h = std::max(1, backend_.ScreenHeight());
  const PixelRect keep = forceFullClear_ ? PixelRect{} : keepNext_;
  // A request to keep an area holds for one frame only.
  keepNext_ = kept_ = {};
  const bool sameSize = framebuffer_.width == w && framebuffer_.height == h;
  guiDone_ = false;
  hold_.Start(clearColor_, sameSize && !forceFullClear_);
  if (!sameSize) {
    framebuffer_ = Image(w, h, clearColor_);
  } else {
    hold_.ClearFrame(keep, clearColor_);
    // This area still shows the last frame; kept_ records that it is owed a clear, which
    // SettleClear carries out.
    kept_ = keep;
  }

  auto everyObject = [&](const char* what, auto&& call) {
    const size_t count = objects_.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = objects_[i].get();
      if (c->destroyed_) continue;
      Guard(what, c, [&] { call(*c); });
    }
  };
  if (events.focus) {
    focused_ = *events.focus;
    everyObject("OnApplicationFocus", [&](Component& c) { c.OnApplicationFocus(focused_); });
  }
  if (events.paused) {
    paused_ = *events.paused;
    everyObject("OnApplicationPause", [&](Component& c) { c.OnApplicationPause(paused_); });
  }
  for (const auto& m : events.messages) SendHostMessage(m.target, m.message, m.argument);

  RunHooks(FramePhase::BeginFrame);

  // Start, then Update, for the objects that exist now; objects created meanwhile start next frame.
  const size_t count = objects_.size();
  // The phases below share this count. Positions stay valid because new objects go to the end and
  // destroyed ones leave only in FlushDestroyed.
  for (size_t i = 0; i < count; ++i) {
    Component* c = objects_[i].get();
    if (c->destroyed_ || c->started_ || !c->enabled_) continue;
    // Set before the call, so a Start that throws is not repeated each frame. A disabled object
    // gets its Start in the first frame that finds it enabled.
    c->started_ = true;
    Routine routine;
    Guard("Start", c, [&] { routine = c->Start(); });
    if (routine) StartRoutine(std::move(routine), c);
  }
  for (size_t i = 0; i < count; ++i) {
    Component* c = objects_[i].get();
    if (c->destroyed_ || !c->started_ || !c->enabled_) continue;
    Guard("Update", c, [&] { c->Update(); });
  }
  RunRoutinePass(Pass::Frames);
  for (size_t i = 0; i < count; ++i) {
    Component* c = objects_[i].get();
    if (c->destroyed_ || !c->started_ || !c->enabled_) continue;
    Guard("LateUpdate", c, [&] { c->LateUpdate(); });
  }

  RunHooks(FramePhase::Render);
  if (guiDriver_) Guard("GUI driver", nullptr, [&] { guiDriver_(*this); });
  else DispatchGui();
  guiDone_ = true;
  // Whatever is still owed a clear gets it now, before end-of-frame code, screenshots or Present
  // can see old pixels.
  SettleClear();
  hold_.Release();

  for (size_t i = 0; i < count; ++i) {
    Component* c = objects_[i].get();
    if (c->destroyed_ || !c->started_ || !c->enabled_) continue;
    Guard("OnEndOfFrame", c, [&] { c->OnEndOfFrame(); });
  }
  RunRoutinePass(Pass::EndOfFrame);
  RunHooks(FramePhase::EndOfFrame);
  // Comes after the end-of-frame hooks, so it catches their drawing and any screenshot they ask
  // for.
  WriteScreenshots();
  backend_.Present(framebuffer_);
  FlushDestroyed();
  frameWork_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - workStart).count();

  // Measured from the frame's start, so its work counts towards the interval: at 50 frames per
  // second, a frame begun at 2.00 s sleeps until 2.02 s.
  if (targetFrameRate_ > 0 && vsyncCount_ == 0) backend_.SleepUntil(startTime_ + unscaledTime_ + 1.0 / targetFrameRate_);
  // A quit request lets the current frame finish first.
  return !quitRequested_;
}

void App::Shutdown() {
  if (!started_ || shutDown_) return;
  const size_t count = objects_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = objects_[i].get();
    if (c->destroyed_) continue;
    Guard("OnApplicationQuit", c, [&] { c->OnApplicationQuit(); });
  }
  FlushDestroyed();
  // From here on StartRoutine refuses, so OnDestroy cannot start routines that would never be
  // resumed.
  shutDown_ = true;
  // Destruction runs newest first.
  for (size_t i = objects_.size(); i-- > 0;) {
    Component* c = objects_[i].get();
    if (c->destroyed_) continue;
    // Marked directly, not through Destroy, because this loop does the removal itself to keep its
    // order.
    c->destroyed_ = true;
    StopRoutines(c);
    DestroyNow(*c);
  }
  for (auto& r : routines_) r.cancelled = true;
  PurgeRoutines();
  objects_.clear();
  backend_.SetAudioSource({});
  // Saved after the OnDestroy calls, so changes made there are included. A failed save is only
  // logged and does not stop the shutdown.
  if (prefs_ && prefs_->Dirty()) {
    try {
      prefs_->Save();
    } catch (const std::exception& e) {
      Log::Warning("Preferences not saved: " + std::string(e.what()));
    }
  }
}

std::filesystem::path App::StorageRootPath() const {
  if (options_.persistentDataPathChosen) return options_.persistentDataPath;
  return StorageRoot::Choose(GetPlatform(), options_.dataPath, options_.persistentDataPath);
}

Preferences& App::Prefs() {
  // Created at the first use, so the storage folder is not chosen before something asks for
  // preferences.
  if (!prefs_) {
    const auto root = StorageRootPath();
    auto file = root.empty() ? std::filesystem::path() : root / "preferences.json";
    prefs_ = std::make_unique<Preferences>(file);
  }
  return *prefs_;
}

int App::Run() {
  Startup();
  while (RunFrame()) {
  }
  Shutdown();
  return 0;
}

// Reads the clock at the moment of the call, whereas unscaledTime_ stays fixed during a frame.
double App::RealtimeSinceStartup() const { return backend_.Now() - startTime_; }

void App::SetVSyncCount(int count) {
  // The backend learns only on or off; counts from 1 to 4 look the same to it. At 0, RunFrame
  // paces by targetFrameRate_ if that is set.
  vsyncCount_ = std::clamp(count, 0, 4);
  backend_.SetVSync(vsyncCount_ > 0);
}

bool App::HasArgument(std::string_view flag) const {
  // The whole argument must match: "--log=1" does not satisfy a query for "--log".
  return std::any_of(options_.commandLine.begin(), options_.commandLine.end(),
                     [&](const std::string& a) { return a == flag; });
}

void App::CaptureScreenshot(std::filesystem::path file) { screenshots_.push_back(std::move(file)); }

void App::WriteScreenshots() {
  if (screenshots_.empty()) return;
  auto files = std::move(screenshots_);
  // A moved-from vector has no guaranteed content, so empty it explicitly or old requests could be
  // written again.
  screenshots_.clear();
  for (const auto& f : files) {
    // Caught per file, so one path that cannot be written does not stop the others.
    try {
      if (f.has_parent_path()) Files::CreateDirectories(f.parent_path());
      Files::WriteAllBytes(f, Png::Encode(framebuffer_));
    } catch (const std::exception& e) {
      Log::Warning("Screenshot failed: " + std::string(e.what()));
    }
  }
}

}  // namespace Engine
