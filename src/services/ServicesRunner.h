#pragma once
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/Component.h"
#include "services/ServicesEvent.h"

namespace Morrowick::GameServices {

// Brings work onto the main thread: actions posted from any thread run in the next frame's
// drain, delayed actions run after a wait in real time, and pause and resume are reported.
// The runner itself is a hidden persistent object of the running app.
class ServicesRunner : public Engine::Component {
 public:
  static constexpr const char* ObjectName = "Morrowick Game Services";

  // The runner of the running app, made on first use; null while no app runs. Main thread.
  static ServicesRunner* Instance();
  // Any thread. The queue is drained once a frame by the runner; nothing runs before one exists.
  static void Post(std::function<void()> action);
  // Main thread. Waits `seconds` of real time (one frame when not above 0), then runs the action
  // through Invoke; without a running app the action runs at once.
  static void Delay(double seconds, std::function<void()> action);
  // Runs the action; an exception from it is logged and goes no further.
  static void Invoke(const std::function<void()>& action);
  // Raised with true when the app pauses and false when it resumes.
  static ServicesEvent<bool>& Paused();
  // Forgets (and destroys) the runner, empties the queue and clears Paused.
  static void ResetStatics();
  // Runs every queued action, also those posted while draining.
  static void Drain();
  static size_t Pending();

  ~ServicesRunner() override;
  void Update() override { Drain(); }
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  static std::mutex& Lock();
  static std::deque<std::function<void()>>& Queue();
  static inline ServicesRunner* s_Instance = nullptr;
};

}  // namespace Morrowick::GameServices
