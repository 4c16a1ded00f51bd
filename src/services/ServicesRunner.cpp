/*
 * Carries work to the main thread by two routes: Post puts actions in a locked queue that Drain
 * empties, and Delay starts a routine on the runner. Both end in Invoke, which stops exceptions,
 * so one failing action does not keep the next from running. The queue and the pause event are
 * static and outlive a single runner; ResetStatics clears them.
 */
#include "services/ServicesRunner.h"

#include <exception>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace Morrowick::GameServices {

namespace {

// The parameters are taken by value because the coroutine is still using them after Delay has
// returned.
Engine::Routine DelayRoutine(double seconds, std::function<void()> action) {
  if (seconds > 0) co_await Engine::WaitSecondsRealtime(seconds);
  else co_await Engine::NextFrame();
  ServicesRunner::Invoke(action);
}

}  // namespace

std::mutex& ServicesRunner::Lock() {
  static std::mutex lock;
  return lock;
}

std::deque<std::function<void()>>& ServicesRunner::Queue() {
  static std::deque<std::function<void()>> queue;
  return queue;
}

ServicesEvent<bool>& ServicesRunner::Paused() {
  static ServicesEvent<bool> paused;
  return paused;
}

ServicesRunner* ServicesRunner::Instance() {
  Engine::App* app = Engine::App::Current();
  if (!app) return nullptr;
  // A cached runner is reused only while it belongs to the current app and is not destroyed;
  // otherwise a new one replaces it.
  if (s_Instance && &s_Instance->GetApp() == app && !s_Instance->Destroyed()) return s_Instance;
  s_Instance = &app->CreatePersistent<ServicesRunner>(ObjectName);
  return s_Instance;
}

void ServicesRunner::Post(std::function<void()> action) {
  if (!action) return;
  std::lock_guard guard(Lock());
  Queue().push_back(std::move(action));
}

void ServicesRunner::Delay(double seconds, std::function<void()> action) {
  if (!action) return;
  ServicesRunner* runner = Instance();
  if (!runner) {
    Invoke(action);
    return;
  }
  runner->StartRoutine(DelayRoutine(seconds, std::move(action)));
}

void ServicesRunner::Invoke(const std::function<void()>& action) {
  if (!action) return;
  try {
    action();
  } catch (const std::exception& e) {
    Engine::Log::Exception("GameServices action", e);
  } catch (...) {
    Engine::Log::Error("GameServices action: unknown exception");
  }
}

void ServicesRunner::Drain() {
  while (true) {
    std::function<void()> action;
    {
      // The lock covers only the removal. The action runs after it is released, because an action
      // that calls Post would otherwise lock the same non-recursive mutex twice.
      std::lock_guard guard(Lock());
      if (Queue().empty()) return;
      action = std::move(Queue().front());
      Queue().pop_front();
    }
    Invoke(action);
  }
}

size_t ServicesRunner::Pending() {
  std::lock_guard guard(Lock());
  return Queue().size();
}

void ServicesRunner::ResetStatics() {
  // The runner is destroyed through its app only while that app is still the current one; in other
  // cases the pointer is just dropped.
  if (s_Instance && !s_Instance->Destroyed() && Engine::App::Current() == &s_Instance->GetApp())
    s_Instance->GetApp().Destroy(*s_Instance);
  s_Instance = nullptr;
  {
    std::lock_guard guard(Lock());
    Queue().clear();
  }
  Paused().Clear();
}

void ServicesRunner::OnApplicationPause(bool paused) {
  try {
    Paused().Raise(paused);
  } catch (const std::exception& e) {
    Engine::Log::Exception("GameServices pause", e);
  }
}

ServicesRunner::~ServicesRunner() {
  // The comparison keeps an old runner's end from clearing the pointer to a newer one.
  if (s_Instance == this) s_Instance = nullptr;
}

void ServicesRunner::OnDestroy() {
  if (s_Instance == this) s_Instance = nullptr;
}

}  // namespace Morrowick::GameServices
