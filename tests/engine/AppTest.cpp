/*
 * Checks the order in which an application object calls its hooks, components and coroutines, and
 * how it handles time, messages, errors, clearing and shutting down. Components write a line to a
 * shared trace for each callback, and a test compares the trace with the expected sequence. The
 * headless backend stands in for the window: it supplies frame times, delivers events planned for
 * a given frame and keeps the last picture. Tests either call Startup, RunFrame and Shutdown step
 * by step or let Run do all of it.
 */
#include "engine/core/App.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {

// Points at the running fixture's trace, so components and hooks without captures can write to it.
// It is null outside a Fixture test, and Trace does not check for that.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) { g_trace->push_back(s); }

class Recorder : public Component {
 public:
  void Awake() override { Trace(Name() + ".Awake"); }
  // Start is an ordinary function that returns a coroutine, so its own line is traced before the
  // body is entered.
  Routine Start() override {
    Trace(Name() + ".Start");
    return StartBody();
  }
  void Update() override { Trace(Name() + ".Update"); }
  void LateUpdate() override { Trace(Name() + ".LateUpdate"); }
  void OnGUI() override { Trace(Name() + ".OnGUI"); }
  void OnEndOfFrame() override { Trace(Name() + ".EndOfFrame"); }
  void OnApplicationFocus(bool f) override { Trace(Name() + ".Focus " + (f ? "1" : "0")); }
  void OnApplicationPause(bool p) override { Trace(Name() + ".Pause " + (p ? "1" : "0")); }
  void OnApplicationQuit() override { Trace(Name() + ".Quit"); }
  void OnDestroy() override { Trace(Name() + ".Destroy"); }

 private:
  // Each co_await marks a place in the frame. The body runs up to NextFrame during the start step,
  // goes on after the Update calls of the following frame, and finishes after that frame's
  // OnEndOfFrame calls.
  Routine StartBody() {
    Trace(Name() + ".routine begins");
    co_await NextFrame();
    Trace(Name() + ".routine frame " + std::to_string(GetApp().FrameCount()));
    co_await EndOfFrame();
    Trace(Name() + ".routine end of frame " + std::to_string(GetApp().FrameCount()));
  }
};

struct Fixture : ::testing::Test {
  std::vector<std::string> trace;
  HeadlessBackend backend;
  void SetUp() override { g_trace = &trace; }
  // An App local to a test body is destroyed before TearDown runs, so OnDestroy calls made by its
  // destructor still find the trace.
  void TearDown() override { g_trace = nullptr; }
};

}  // namespace

TEST_F(Fixture, StartupAndFrameOrder) {
  App app(backend);
  // The hooks are registered out of order on purpose: the stage decides when they run, not the
  // order of these calls.
  app.OnStartup(StartupStage::AfterFirstScene, [](App&) { Trace("hook after scene"); });
  app.OnStartup(StartupStage::Registration, [](App&) { Trace("hook registration"); });
  app.OnStartup(StartupStage::BeforeFirstScene, [](App&) { Trace("hook before scene"); });
  app.SetFirstScene([](App& a) {
    Trace("scene");
    a.Create<Recorder>("A");
    a.CreatePersistent<Recorder>("B");
  });
  // The listener has to be in place before the first scene is made, or it would miss the change to
  // \"Main\".
  app.OnStartup(StartupStage::BeforeFirstScene, [](App& a) {
    a.AddSceneChangedListener([](const std::string& name) { Trace("scene changed " + name); });
  });
  app.AddFrameHook(FramePhase::BeginFrame, [](App&) { Trace("begin frame"); });
  app.AddFrameHook(FramePhase::Render, [](App&) { Trace("render"); });
  app.AddFrameHook(FramePhase::EndOfFrame, [](App&) { Trace("end of frame hook"); });

  app.Startup();
  // Awake runs inside Create, so it appears between \"scene\" and the change notice. Start waits
  // for the first frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"hook registration", "hook before scene", "scene", "A.Awake", "B.Awake",
                                             "scene changed Main", "hook after scene"}));
  EXPECT_EQ(app.SceneName(), "Main");
  trace.clear();
  app.RunFrame();
  // Each step goes through all objects before the next step begins, except that an object's
  // coroutine is entered right after its own Start.
  EXPECT_EQ(trace, (std::vector<std::string>{"begin frame", "A.Start", "A.routine begins", "B.Start",
                                             "B.routine begins", "A.Update", "B.Update", "A.LateUpdate",
                                             "B.LateUpdate", "render", "A.OnGUI", "B.OnGUI", "A.EndOfFrame",
                                             "B.EndOfFrame", "end of frame hook"}));
  trace.clear();
  app.RunFrame();
  // Start is not repeated. The waiting coroutines go on after both Update calls, and again after
  // both OnEndOfFrame calls but before the end of frame hook.
  EXPECT_EQ(trace, (std::vector<std::string>{"begin frame", "A.Update", "B.Update", "A.routine frame 2",
                                             "B.routine frame 2", "A.LateUpdate", "B.LateUpdate", "render",
                                             "A.OnGUI", "B.OnGUI", "A.EndOfFrame", "B.EndOfFrame",
                                             "A.routine end of frame 2", "B.routine end of frame 2",
                                             "end of frame hook"}));
  trace.clear();
  app.Shutdown();
  // Quit is announced in creation order and destruction goes the other way, so B, created last,
  // goes first.
  EXPECT_EQ(trace, (std::vector<std::string>{"A.Quit", "B.Quit", "B.Destroy", "A.Destroy"}));
}

TEST_F(Fixture, FocusPauseAndGuiDriver) {
  App app(backend);
  app.SetFirstScene([](App& a) { a.Create<Recorder>("A"); });
  // With a driver set, the driver decides how many GUI passes a frame has: each DispatchGui sends
  // one OnGUI to the components, so two calls give two passes.
  app.SetGuiDriver([](App& a) {
    Trace("repaint");
    a.DispatchGui();
    Trace("mouse down");
    a.DispatchGui();
  });
  // The first argument is the frame in which the event arrives. Frame 1 therefore runs undisturbed
  // and only the trace of frame 2 is compared.
  backend.SetFocus(2, false);
  backend.SetPaused(2, true);
  app.Startup();
  app.RunFrame();
  trace.clear();
  app.RunFrame();
  // Focus and pause are told before Update. The paused application still runs the rest of the
  // frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"A.Focus 0", "A.Pause 1", "A.Update", "A.routine frame 2", "A.LateUpdate",
                                             "repaint", "A.OnGUI", "mouse down", "A.OnGUI", "A.EndOfFrame",
                                             "A.routine end of frame 2"}));
  EXPECT_FALSE(app.Focused());
  EXPECT_TRUE(app.Paused());
}

TEST_F(Fixture, ExceptionInCallbackIsLoggedAndLoopGoesOn) {
  struct Thrower : Component {
    int updates = 0;
    void Update() override {
      ++updates;
      throw std::runtime_error("boom");
    }
    // An int is not a std::exception and has no text to log, so this covers the \"unknown error\"
    // wording.
    void OnGUI() override { throw 42; }
  };
  LogCapture log;
  App app(backend);
  Thrower* t = nullptr;
  Recorder* r = nullptr;
  // The pointers are filled while Startup builds the scene. The app owns the objects, so they are
  // valid only while it keeps them.
  app.SetFirstScene([&](App& a) {
    t = &a.Create<Thrower>("Thrower");
    r = &a.Create<Recorder>("After");
  });
  app.Startup();
  app.RunFrame();
  app.RunFrame();
  EXPECT_EQ(t->updates, 2);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "After.Update"), 2);  // later objects still run
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "Exception in Update of Thrower: boom"));
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "Exception in OnGUI of Thrower: unknown error"));
  // Two frames with one failure in Update and one in OnGUI each make four entries.
  EXPECT_EQ(log.Count(LogLevel::Exception), 4);
}

TEST_F(Fixture, HostMessageReachesItsHandler) {
  struct Main : Component {
    std::vector<std::string> got;
    void Awake() override {
      // The handler is registered in Awake, which runs during Startup, so it is ready before the
      // messages of frame 1 arrive.
      OnHostMessage("SetReducedMotion", [this](const std::string& v) { got.push_back("motion " + v); });
      OnHostMessage("SaveFromHost", [this](const std::string&) { got.push_back("save"); });
    }
  };
  LogCapture log;
  App app(backend);
  Main* m = nullptr;
  app.SetFirstScene([&](App& a) { m = &a.Create<Main>("Lumbra"); });
  app.Startup();
  backend.SendHostMessage(1, "Lumbra", "SetReducedMotion", "1");
  backend.SendHostMessage(1, "Lumbra", "SaveFromHost");
  backend.SendHostMessage(1, "Lumbra", "Unknown");
  backend.SendHostMessage(1, "Other", "SaveFromHost");
  app.RunFrame();
  // A message sent through the app itself is handled at once, with no further frame needed before
  // the check below.
  EXPECT_TRUE(app.SendHostMessage("Lumbra", "SetReducedMotion", "true"));
  EXPECT_EQ(m->got, (std::vector<std::string>{"motion 1", "save", "motion true"}));
  // One warning is for the method nobody registered and one for the object name that does not
  // exist. Neither stops the other messages.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unknown"));
}

TEST_F(Fixture, DestroyAndClearSceneKeepPersistentObjects) {
  App app(backend);
  app.SetFirstScene([](App& a) {
    a.Create<Recorder>("Scene");
    a.CreatePersistent<Recorder>("Runner");
  });
  app.Startup();
  app.RunFrame();
  EXPECT_EQ(app.Objects().size(), 1u);  // the persistent one is hidden
  // Find and FindObject still reach a persistent object, although Objects leaves it out.
  EXPECT_NE(app.Find("Runner"), nullptr);
  trace.clear();
  app.ClearScene();
  // The object can no longer be found as soon as ClearScene returns, before another frame has run.
  EXPECT_EQ(app.Find("Scene"), nullptr);
  app.RunFrame();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "Scene.Update"), 0);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "Scene.Destroy"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "Runner.Update"), 1);
  EXPECT_NE(app.FindObject<Recorder>(), nullptr);
}

TEST_F(Fixture, ClocksAndFrameCount) {
  backend.SetFrameTime(0.1);
  App app(backend);
  app.Startup();
  EXPECT_EQ(app.FrameCount(), 0);
  app.RunFrame();
  EXPECT_EQ(app.FrameCount(), 1);
  EXPECT_DOUBLE_EQ(app.UnscaledDeltaTime(), 0.1);
  app.SetTimeScale(0.5);
  app.RunFrame();
  app.RunFrame();
  // Three frames of 0.1 give 0.3 unscaled. Scaled time is 0.1 + 0.05 + 0.05 = 0.2, because the
  // scale was halved after the first frame.
  EXPECT_DOUBLE_EQ(app.UnscaledTime(), 0.3);
  EXPECT_DOUBLE_EQ(app.Time(), 0.2);
  EXPECT_DOUBLE_EQ(app.DeltaTime(), 0.05);
  EXPECT_DOUBLE_EQ(app.RealtimeSinceStartup(), 0.3);
  backend.SetFrameTime(2.0);  // a long stall: scaled delta is clamped, unscaled is not
  app.RunFrame();
  EXPECT_DOUBLE_EQ(app.UnscaledDeltaTime(), 2.0);
  // The cap of 1/3 second is applied before the time scale: min(2.0, 1/3) * 0.5. Scaling first
  // would give min(1.0, 1/3) = 1/3 instead.
  EXPECT_DOUBLE_EQ(app.DeltaTime(), 0.5 / 3.0);
}

TEST_F(Fixture, RunsTheGivenFramesThenQuitsCleanly) {
  HeadlessBackend::Options o;
  o.frames = 5;
  o.width = 32;
  o.height = 16;
  HeadlessBackend limited(o);
  App app(limited);
  app.SetClearColor({10, 20, 30, 255});
  app.SetFirstScene([](App& a) { a.Create<Recorder>("A"); });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.FrameCount(), 5);
  EXPECT_EQ(limited.FramesPresented(), 5);
  EXPECT_EQ(limited.LastFrame().width, 32);
  // (31, 15) is the last pixel of a 32 x 16 picture, so the clear must have reached the end of the
  // buffer.
  EXPECT_EQ(limited.LastFrame().At(31, 15), (Rgba8{10, 20, 30, 255}));
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "A.Update"), 5);
  // Run shuts the app down before it returns, so the destruction is already in the trace while the
  // app object still exists.
  EXPECT_EQ(trace.back(), "A.Destroy");
}

// The backend shows the app's own buffer without copying it, and keeps a copy once the app goes.
TEST_F(Fixture, LastFrameOutlivesTheApp) {
  HeadlessBackend::Options o;
  o.frames = 2;
  o.width = 8;
  o.height = 4;
  HeadlessBackend backend(o);
  {
    App app(backend);
    app.SetClearColor({1, 2, 3, 255});
    app.Run();
    // Comparing addresses shows that the two are one buffer; equal pixels would also be found in a
    // copy.
    EXPECT_EQ(&backend.LastFrame(), &app.Framebuffer());
  }
  ASSERT_EQ(backend.LastFrame().width, 8);
  EXPECT_EQ(backend.LastFrame().At(7, 3), (Rgba8{1, 2, 3, 255}));
}

// Each frame starts cleared to the clear colour in every pixel, whatever the last frame drew.
TEST_F(Fixture, EveryFrameStartsCleared) {
  struct Scribbler : Component {
    int* dirty = nullptr;
    void Update() override {
      Image& frame = GetApp().Framebuffer();
      // Counted before drawing, so whatever differs here was left over from the frame before.
      for (const Rgba8& p : frame.pixels) *dirty += p != Rgba8{9, 8, 7, 255};
      // Every pixel is overwritten, and with an alpha of 3 none can match the clear colour by
      // chance.
      for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = {static_cast<uint8_t>(i), 1, 2, 3};
    }
  };
  HeadlessBackend::Options o;
  o.frames = 3;
  o.width = 7;  // 21 pixels: runs of four and a tail
  o.height = 3;
  HeadlessBackend backend(o);
  App app(backend);
  app.SetClearColor({9, 8, 7, 255});
  int dirty = 0, updates = 0;
  app.SetFirstScene([&](App& a) { a.Create<Scribbler>("S").dirty = &dirty; });
  app.AddFrameHook(FramePhase::EndOfFrame, [&](App&) { ++updates; });
  app.Run();
  // Shows that three frames really ran; a count of zero dirty pixels would prove nothing
  // otherwise.
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(dirty, 0);
}

// Pixels kept out of a clear stay as drawn until settled; settling clears what is not about to
// be written, what nobody settles is cleared after the GUI pass, and the rectangle is clipped.
TEST_F(Fixture, KeptPixelsAreClearedUnlessWritten) {
  struct Keeper : Component {
    std::vector<std::string>* seen = nullptr;
    int frame = 0;
    // Appends one picture of the frame to seen, row 0 first, with '.' for a pixel in the clear
    // colour and '#' for any other.
    void Record() {
      const Image& f = GetApp().Framebuffer();
      std::string rows;
      for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) rows += f.At(x, y) == Rgba8{9, 8, 7, 255} ? '.' : '#';
        rows += '/';
      }
      seen->push_back(rows);
    }
    void Draw() {
      for (Rgba8& p : GetApp().Framebuffer().pixels) p = {1, 1, 1, 1};
    }
    void Update() override {
      Record();
      // The four numbers are left, top, right and bottom with the last two excluded, so this keeps
      // columns 2 to 4 of rows 1 and 2.
      if (frame == 0) Draw(), GetApp().KeepPixels({2, 1, 5, 3});
      if (frame == 1) {
        // Names the area about to be written, columns 3 and 4. Column 2 was kept but lies outside
        // it, so it is cleared now.
        GetApp().SettleClear({3, 1, 5, 3});
        Record();
        Draw();
        GetApp().KeepPixels({0, 0, 7, 3});
      }
    }
    void OnEndOfFrame() override {
      // Nobody settled the full keep made in frame 1, so this records the frame after the late
      // clear. The new rectangle covers row 2 alone once clipped to 7 x 3. The counter goes up
      // here, after the last use of its value in a frame.
      if (frame == 2) Record(), Draw(), GetApp().KeepPixels({-5, 2, 99, 9});
      ++frame;
    }
  };
  HeadlessBackend::Options o;
  o.frames = 4;
  o.width = 7;
  o.height = 3;
  HeadlessBackend backend(o);
  App app(backend);
  app.SetClearColor({9, 8, 7, 255});
  std::vector<std::string> seen;
  app.SetFirstScene([&](App& a) { a.Create<Keeper>("K").seen = &seen; });
  app.Run();
  const std::vector<std::string> want = {
      "......./......./......./",  // the first frame
      "......./..###../..###../",  // kept, not settled yet
      "......./...##../...##../",  // settled: the column not about to be written is cleared
      "#######/#######/#######/",  // the whole frame kept ...
      "......./......./......./",  // ... and nobody settled it: cleared after the GUI pass
      "......./......./#######/",  // a kept rectangle past the frame, clipped
  };
  EXPECT_EQ(seen, want);
}

TEST_F(Fixture, CommandLineAndPlatform) {
  AppOptions options;
  options.commandLine = {"quillory", "-vq-no-splash", "--headless"};
  backend.SetPlatform(Platform::Phone);
  App app(backend, options);
  EXPECT_TRUE(app.HasArgument("-vq-no-splash"));
  // An argument must match as a whole and in case; the beginning of a given one is not enough.
  EXPECT_FALSE(app.HasArgument("-vq-no"));
  EXPECT_FALSE(app.HasArgument("-VQ-NO-SPLASH"));
  EXPECT_TRUE(app.IsPhone());
  EXPECT_FALSE(app.IsDesktop());
  EXPECT_TRUE(app.IsBatchMode());
  EXPECT_EQ(App::Current(), &app);
  app.SetVSyncCount(0);
  app.SetTargetFrameRate(60);
  // A count of 0 set on the app has to reach the backend as vertical sync switched off.
  EXPECT_FALSE(backend.VSync());
  EXPECT_EQ(app.TargetFrameRate(), 60);
}

TEST_F(Fixture, QuitFromAComponentFinishesThatFrame) {
  struct Quitter : Component {
    void Update() override {
      if (GetApp().FrameCount() == 3) GetApp().Quit();
    }
    void LateUpdate() override { Trace("late " + std::to_string(GetApp().FrameCount())); }
    void OnApplicationQuit() override { Trace("quit"); }
  };
  App app(backend);
  app.SetFirstScene([](App& a) { a.Create<Quitter>("Q"); });
  app.Run();
  // Quit only asks for the end: LateUpdate of frame 3 still runs and the frame is presented before
  // OnApplicationQuit is called.
  EXPECT_EQ(trace, (std::vector<std::string>{"late 1", "late 2", "late 3", "quit"}));
  EXPECT_EQ(backend.FramesPresented(), 3);
  EXPECT_FALSE(app.RunFrame());  // after shut-down nothing runs
}

TEST_F(Fixture, ObjectsCreatedDuringAFrameStartInTheNext) {
  struct Spawner : Component {
    void Update() override {
      if (GetApp().FrameCount() == 1) GetApp().Create<Recorder>("Child");
    }
  };
  App app(backend);
  app.SetFirstScene([](App& a) { a.Create<Spawner>("S"); });
  app.Startup();
  app.RunFrame();
  // Create calls Awake at once, but the child takes no part in the rest of frame 1: no Start,
  // Update, LateUpdate or OnGUI is traced.
  EXPECT_EQ(trace, (std::vector<std::string>{"Child.Awake"}));
  trace.clear();
  app.RunFrame();
  EXPECT_EQ(trace[0], "Child.Start");
  // Entry 1 is the coroutine's first line, which comes between Start and Update. The spawner
  // itself writes nothing to the trace.
  EXPECT_EQ(trace[2], "Child.Update");
}
