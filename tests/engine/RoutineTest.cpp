/*
 * Checks in which frame a coroutine resumes after each kind of wait, and how routines nest, fail
 * and stop. The tests start routines on an App with a headless backend, run a fixed number of
 * frames and compare the log with the expected entries. Every entry carries the frame number, so
 * the comparison covers both order and timing.
 */
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {

// Starts a new App for each test. The backend is declared before app, so it is destroyed after the
// App that uses it.
struct RoutineFixture : ::testing::Test {
  HeadlessBackend backend;
  std::unique_ptr<App> app;
  std::vector<std::string> log;

  void SetUp() override {
    // Fixed steps of 0.1 s make the due times below exact enough to name the frame.
    backend.SetFrameTime(0.1);
    app = std::make_unique<App>(backend);
    app->Startup();
  }
  void Mark(const std::string& what) {
    log.push_back(what + "@" + std::to_string(app->FrameCount()));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app->RunFrame();
  }
};

}  // namespace

TEST_F(RoutineFixture, WaitsResumeInTheFrameTheyShould) {
  // A coroutine lambda reads its captures from the lambda object, not from the coroutine's frame.
  // The named local must therefore outlive the last resume; starting a temporary lambda would
  // leave this dangling.
  auto routine = [this]() -> Routine {
    Mark("start");
    co_await NextFrame();
    Mark("next");
    co_await WaitFrames(3);
    Mark("three");
    co_await EndOfFrame();
    Mark("eof");
    co_await EndOfFrame();  // awaited during the end of a frame: the next frame's end
    Mark("eof again");
    co_await WaitSeconds(0.25);  // frame 6 is at 0.6 s: due at 0.85, frame 9 is at 0.9
    Mark("seconds");
    co_await WaitSeconds(0);  // never within the same frame
    Mark("zero");
  };
  Frames(1);
  app->StartRoutine(routine());
  // StartRoutine runs the body up to its first wait at once, here in frame 1.
  EXPECT_EQ(log, (std::vector<std::string>{"start@1"}));
  Frames(12);
  EXPECT_EQ(log, (std::vector<std::string>{"start@1", "next@2", "three@5", "eof@5", "eof again@6", "seconds@9",
                                           "zero@10"}));
}

TEST_F(RoutineFixture, ScaledAndUnscaledSeconds) {
  app->SetTimeScale(0.5);
  auto scaled = [this]() -> Routine {
    co_await WaitSeconds(0.2);
    Mark("scaled");
  };
  auto real = [this]() -> Routine {
    co_await WaitSecondsRealtime(0.2);
    Mark("real");
  };
  app->StartRoutine(scaled());  // started at 0: scaled time advances 0.05 a frame
  app->StartRoutine(real());
  Frames(5);
  // Real time reaches 0.2 s after two frames of 0.1, scaled time after four of 0.05.
  EXPECT_EQ(log, (std::vector<std::string>{"real@2", "scaled@4"}));
}

TEST_F(RoutineFixture, NestedRoutinesRunToTheirEndFirst) {
  auto child = [this](int frames) -> Routine {
    Mark("child in");
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    Mark("child out");
  };
  auto parent = [this, child]() -> Routine {
    Mark("parent");
    co_await child(2);
    Mark("after slow child");
    co_await child(0);  // ends at once: no frame passes
    Mark("after quick child");
  };
  app->StartRoutine(parent());
  Frames(3);
  // The slow child waits two frames and the parent goes on in the same frame 2, in which the quick
  // child also starts and ends.
  EXPECT_EQ(log, (std::vector<std::string>{"parent@0", "child in@0", "child out@2", "after slow child@2", "child in@2",
                                           "child out@2", "after quick child@2"}));
}

TEST_F(RoutineFixture, ExceptionsEndTheRoutineAndReachTheParent) {
  LogCapture capture;
  auto failing = [this]() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("child failed");
  };
  auto catching = [this, failing]() -> Routine {
    try {
      co_await failing();
    } catch (const std::runtime_error& e) {
      Mark(e.what());
    }
  };
  auto uncaught = [this]() -> Routine {
    co_await NextFrame();
    Mark("before throw");
    throw std::runtime_error("oops");
  };
  app->StartRoutine(catching());
  RoutineId id = app->StartRoutine(uncaught());
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"child failed@1", "before throw@1"}));
  EXPECT_FALSE(app->RoutineRunning(id));
  EXPECT_TRUE(capture.Contains(LogLevel::Exception, "oops"));
  // The child's exception was caught by its parent, so only "oops" is logged.
  EXPECT_EQ(capture.Count(LogLevel::Exception), 1);
}

TEST_F(RoutineFixture, StoppedAndOwnerDestroyedRoutinesNeverResume) {
  struct Owner : Component {};
  Owner& owner = app->Create<Owner>("Owner");
  auto forever = [this](std::string name) -> Routine {
    while (true) {
      co_await NextFrame();
      Mark(name);
    }
  };
  RoutineId a = app->StartRoutine(forever("a"));
  owner.StartRoutine(forever("owned"));
  auto selfStop = [this, &a]() -> Routine {
    co_await NextFrame();
    app->StopRoutine(a);
    Mark("stopped a");
    co_await NextFrame();
    Mark("never");
  };
  RoutineId s = app->StartRoutine(selfStop());
  Frames(1);
  // Stopped from outside between frames while it waits for its second frame, so "never" is not
  // logged.
  app->StopRoutine(s);
  app->Destroy(owner);
  Frames(3);
  // Routines resume in the order they were started: a logs once in frame 1 before selfStop ends
  // it, and the destroyed owner takes its routine along.
  EXPECT_EQ(log, (std::vector<std::string>{"a@1", "owned@1", "stopped a@1"}));
  EXPECT_FALSE(app->RoutineRunning(a));
}
