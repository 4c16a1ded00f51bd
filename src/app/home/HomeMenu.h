#pragma once

#include "app/AppClock.h"
#include "engine/core/Vec2.h"

namespace Kestrum2D {

class SoundAndFeel;
class StageView;
class StudioState;

// What going home needs from the operations still on the main component.
class HomeHost {
 public:
  virtual void Autosave(bool acknowledge) = 0;

 protected:
  ~HomeHost() = default;
};

// The home menu and the title splash: which page is open, its focus and scroll, and the
// moments the menu and the world were last shown.
class HomeMenu {
 public:
  static constexpr float SplashSeconds = 3.4f;
  static constexpr float ReducedSplashSeconds = 1.15f;

  HomeMenu(const AppClock& clock, HomeHost& host, StudioState& studio, StageView& stage, const SoundAndFeel& feel)
      : clock_(clock), host_(host), studio_(studio), stage_(stage), feel_(feel) {}

  // The title splash starts over and ends any stroke.
  void BeginSplash();
  bool SplashRunning() const;
  // Takes the frame's input while the splash runs: a tap or key skips to its last moment.
  bool SplashInput();
  // Saves the world and opens the first page of the menu.
  void GoHome();

  bool menu = true;
  int homePage = 0;
  int homeFocus = 0;
  bool homeDragging = false;
  Engine::Vec2 homeDrag;
  Engine::Vec2 roomScroll;
  bool transitionMenu = true;
  float pageChangedAt = -10;
  float worldShownAt = -10;
  float brandStart = -100;
  float suppressTapUntil = 0;

 private:
  float SplashDuration() const;

  const AppClock& clock_;
  HomeHost& host_;
  StudioState& studio_;
  StageView& stage_;
  const SoundAndFeel& feel_;
};

}  // namespace Kestrum2D
