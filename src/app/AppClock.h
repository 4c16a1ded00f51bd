#pragma once

namespace Engine {
class App;
}

namespace Kestrum2D {

// The app as the concerns of the main component see it: its clocks, input and screen. Bound
// when the component wakes; the concerns hold it by reference.
class AppClock {
 public:
  void Bind(Engine::App& app) { app_ = &app; }
  bool Bound() const { return app_ != nullptr; }
  Engine::App& App() const { return *app_; }
  float Now() const;      // unscaled time
  float RealNow() const;  // real time since start-up

 private:
  Engine::App* app_ = nullptr;
};

}  // namespace Kestrum2D
