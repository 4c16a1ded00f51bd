/*
 * Times the title splash from one stamp, brandStart, and resets the studio's gestures when the
 * splash begins or the player goes home. A skip does not stop the splash: it moves the stamp into
 * the past, so that SplashRunning soon turns false by itself.
 */
#include "app/home/HomeMenu.h"

#include "app/sound/SoundAndFeel.h"
#include "app/studio/StudioState.h"
#include "app/view/StageView.h"
#include "engine/core/App.h"
#include "engine/input/Input.h"
#include "services/StudioSplash.h"

namespace Kestrum2D {

float HomeMenu::SplashDuration() const { return feel_.reducedMotion ? ReducedSplashSeconds : SplashSeconds; }

void HomeMenu::BeginSplash() {
  studio_.drawerGesture = false;
  studio_.stroke = false;
  studio_.previous = false;
  brandStart = clock_.RealNow();
}

bool HomeMenu::SplashRunning() const { return clock_.RealNow() - brandStart < SplashDuration(); }

bool HomeMenu::SplashInput() {
  // Behind the studio splash the title splash waits at its start; the studio splash takes the taps.
  if (Morrowick::GameServices::StudioSplash::IsPlaying() && SplashRunning()) {
    BeginSplash();
    return true;
  }
  if (!SplashRunning()) return false;
  float duration = SplashDuration();
  float elapsed = clock_.RealNow() - brandStart;
  const Engine::Input& input = clock_.App().GetInput();
  bool skip = input.GetMouseButtonDown(0) || input.GetKeyDown(Engine::Key::Return) ||
              input.GetKeyDown(Engine::Key::Escape);
  // With the 3.4 s splash a skip counts from 0.65 s up to 3.28 s; with the reduced 1.15 s one, up
  // to 1.03 s.
  if (skip && elapsed >= 0.65f && elapsed < duration - 0.12f) {
    // Leaves 0.12 s still to run.
    brandStart = clock_.RealNow() - (duration - 0.12f);
    suppressTapUntil = clock_.Now() + 0.3f;
  }
  return true;
}

void HomeMenu::GoHome() {
  stage_.viewMode = false;
  host_.Autosave(false);
  studio_.drawerGesture = false;
  studio_.stroke = false;
  homePage = homeFocus = 0;
  menu = true;
}

}  // namespace Kestrum2D
