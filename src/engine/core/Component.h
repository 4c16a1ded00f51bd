#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Routine.h"

namespace Engine {

class App;
using RoutineId = uint64_t;

// A scripted object driven by the app. Override the callbacks you need; each runs on the main
// thread, and an exception thrown from one is logged and the app goes on.
//
// Order: Awake at creation; Start before the first Update (its routine, when it returns one, runs
// at once up to its first wait); then each frame Update, LateUpdate, OnGUI (once per GUI event),
// OnEndOfFrame. OnApplicationFocus/OnApplicationPause at the start of the frame in which the host
// reported them; OnApplicationQuit and OnDestroy when the app shuts down (or on Destroy()).
class Component {
 public:
  virtual ~Component() = default;

  virtual void Awake() {}
  virtual Routine Start() { return {}; }
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnEndOfFrame() {}
  virtual void OnApplicationFocus(bool /*focus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}

  const std::string& Name() const { return name_; }
  App& GetApp() const { return *app_; }
  // Disabled components get no Update, LateUpdate, OnGUI or OnEndOfFrame; their routines go on.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  // Hidden objects are left out of App::Objects(); persistent ones survive App::ClearScene().
  bool Hidden() const { return hidden_; }
  bool Persistent() const { return persistent_; }
  bool Destroyed() const { return destroyed_; }

  // Routines owned by this component stop when it is destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // A handler for a host message sent to this object by name (App::SendHostMessage).
  void OnHostMessage(const std::string& message, std::function<void(const std::string& argument)> handler);

 private:
  friend class App;
  App* app_ = nullptr;
  std::string name_;
  bool enabled_ = true;
  bool hidden_ = false;
  bool persistent_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  std::map<std::string, std::function<void(const std::string&)>> messages_;
};

}  // namespace Engine
