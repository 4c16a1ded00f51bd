#include <string>

#include "app/Lumbra.h"
#include "engine/core/App.h"

namespace Kestrum2D {

// ----------------------------------------------------------------------------------- each frame

void Lumbra::UpdateFrame() {
  SyncBodyScale();
  Layout();
  if (SplashInput()) return;
  // The first-run check joins here.
  AnalyticsTick();
  SettleSaves(false);
  ReleaseTick();
  AdaptCanvas(false);
  // Campaign levels, playgrounds and the tutorial also hold the phone framing back here.
  if (stage_.phoneViewFrames > 0 && --stage_.phoneViewFrames == 0 && session_.scene == 4 && !home_.menu) stage_.worldView.PhoneSandboxView();
  // Input: pointer, touches, wheel and keys are routed here (home keys while the menu is open,
  // the world's key bindings and the canvas pointer otherwise).
  InputStep();

  bool simulate = !home_.menu && !session_.paused && overlays_.modal.empty() && !HitStopHolds();
  bool geometry = false;
  if (!simulate) {
    session_.accum = 0;
  } else {
    int n = SimulationSteps(session_.accum, static_cast<float>(GetApp().DeltaTime()), session_.playback);
    for (int i = 0; i < n; ++i) geometry |= StepSimulation();
  }

  session_.power = session_.connected = session_.world->Circuits.PoweredLamps > 0;
  // Guided experiments join here.
  CheckSceneGoals();
  AnimatePreviews();
  PlayReactionFeedback();
  PollDiscoveries();
  PollDaily();
  SaveDaily();
  PollJuice();
  // The tutorial step joins here.
  TickImpactAudio();
  TickToyboxAudio();
  SetCanvasFlags();
  if (!home_.menu && session_.view) session_.view->Draw(*session_.world, session_.paused || !overlays_.modal.empty(), static_cast<float>(GetApp().DeltaTime()));
  if (!home_.menu) RenderBodies(geometry);
  RoarCue();
}

void Lumbra::SetCanvasFlags() {
  if (!session_.view) return;
  // A campaign room sets its own room, garden and sky here.
  session_.view->Room = 0;
  session_.view->Garden = session_.scene == 0 || session_.scene == 6;
  session_.view->SkyTheme = 0;  // the profile's chosen backdrop (0..9) outside playgrounds joins here
}

void Lumbra::ReleaseTick() { session_.AutosaveTick(!home_.menu, RecordExtras()); }

bool Lumbra::HitStopHolds() const { return HitStopActive(); }

void Lumbra::CheckSceneGoals() {
  if (!home_.menu) session_.CheckSceneGoal();
}

void Lumbra::OnGUIFrame() {
  SettleFrameClear();
  // Nothing at all without a material canvas or while a services screen is up.
  if (!session_.view || KitOverlayOpen()) return;
  SyncBodyScale();
  Layout();
  studio_.ui.BeginGuiEvent();
  if (SplashRunning()) return;  // the title splash is all that is drawn; it joins with the interface
  TrackTransitions();
  WorldUI();
  // The world field fill, the home menu or the world interface, and the overlays (modal,
  // challenge entry, race menu, tuning sheet, age question) are drawn here by the interface.
}

void Lumbra::TrackTransitions() {
  if (home_.menu == home_.transitionMenu) return;
  home_.transitionMenu = home_.menu;
  if (home_.menu) home_.pageChangedAt = Now();
  else home_.worldShownAt = Now();
}

// ---------------------------------------------------------------------------------- fixed steps

int Lumbra::MaxStepsPerFrame() const { return session_.MaxStepsPerFrame(); }

int Lumbra::SimulationSteps(float& accumulator, float frameTime, float speed) {
  return session_.SimulationSteps(accumulator, frameTime, speed);
}

void Lumbra::PlanFrameSteps(int count) { session_.PlanFrameSteps(count); }

bool Lumbra::GeometryDue() { return session_.GeometryDue(); }

bool Lumbra::StepSimulation() { return session_.StepSimulation(stage_.worldView); }

}  // namespace Kestrum2D
