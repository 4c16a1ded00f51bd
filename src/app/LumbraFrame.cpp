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
  if (phoneViewFrames > 0 && --phoneViewFrames == 0 && scene == 4 && !menu) worldView.PhoneSandboxView();
  // Input: pointer, touches, wheel and keys are routed here (home keys while the menu is open,
  // the world's key bindings and the canvas pointer otherwise).
  InputStep();

  bool simulate = !menu && !paused && modal.empty() && !HitStopHolds();
  bool geometry = false;
  if (!simulate) {
    accum = 0;
  } else {
    int n = SimulationSteps(accum, static_cast<float>(GetApp().DeltaTime()), playback);
    for (int i = 0; i < n; ++i) geometry |= StepSimulation();
  }

  power = connected = world->Circuits.PoweredLamps > 0;
  // Guided experiments join here.
  CheckSceneGoals();
  AnimatePreviews();
  PlayReactionFeedback();
  // The discoveries and Daily Lab polls join here.
  SaveDaily();
  PollJuice();
  // The tutorial step joins here.
  TickImpactAudio();
  TickToyboxAudio();
  SetCanvasFlags();
  if (!menu && view) view->Draw(*world, paused || !modal.empty(), static_cast<float>(GetApp().DeltaTime()));
  if (!menu) RenderBodies(geometry);
  RoarCue();
}

void Lumbra::SetCanvasFlags() {
  if (!view) return;
  // A campaign room sets its own room, garden and sky here.
  view->Room = 0;
  view->Garden = scene == 0 || scene == 6;
  view->SkyTheme = 0;  // the profile's chosen backdrop (0..9) outside playgrounds joins here
}

void Lumbra::ReleaseTick() {
  if (!sessionStarted || menu) return;
  float now = Now();
  if (now < nextAutosave) return;
  nextAutosave = now + AutosaveSeconds;
  QueueAutosave(false);
}

bool Lumbra::HitStopHolds() const { return HitStopActive(); }

void Lumbra::CheckSceneGoals() {
  bool met = false;
  switch (scene) {
    case 0: met = paintActions >= 1 && world->Tick > 80; break;
    case 1: met = world->Cooled > 99; break;
    case 2: met = power; break;
    default: break;
  }
  if (!met || menu || (progress & (1 << scene)) != 0) return;
  progress |= 1 << scene;
  SaveText(ProgressPath(), std::to_string(progress));
  Note("Discovery recorded");
}

void Lumbra::OnGUIFrame() {
  SettleFrameClear();
  // Nothing at all without a material canvas or while a services screen is up.
  if (!view || KitOverlayOpen()) return;
  SyncBodyScale();
  Layout();
  ui.BeginGuiEvent();
  if (SplashRunning()) return;  // the title splash is all that is drawn; it joins with the interface
  TrackTransitions();
  WorldUI();
  // The world field fill, the home menu or the world interface, and the overlays (modal,
  // challenge entry, race menu, tuning sheet, age question) are drawn here by the interface.
}

void Lumbra::TrackTransitions() {
  if (menu == transitionMenu) return;
  transitionMenu = menu;
  if (menu) pageChangedAt = Now();
  else worldShownAt = Now();
}

// ---------------------------------------------------------------------------------- fixed steps

int Lumbra::MaxStepsPerFrame() const { return StepPlanner::MaxStepsPerFrame(GetApp().IsPhone()); }

int Lumbra::SimulationSteps(float& accumulator, float frameTime, float speed) {
  int n = StepPlanner::Steps(accumulator, frameTime, speed, MaxStepsPerFrame());
  PlanFrameSteps(n);
  return n;
}

void Lumbra::PlanFrameSteps(int count) {
  plannedFrame = static_cast<int>(GetApp().FrameCount());
  plannedSteps = count;
  plannedDone = 0;
}

bool Lumbra::GeometryDue() {
  StepPlanner::Plan plan{plannedFrame, plannedSteps, plannedDone};
  StepPlanner::GeometryState state;
  state.frame = static_cast<int>(GetApp().FrameCount());
  state.bodies = life->Count();
  state.phone = GetApp().IsPhone();
  state.now = Now();
  state.bodiesAt = bodiesAt;
  state.clock = clock;
  state.geometryClock = geometryClock;
  bool due = StepPlanner::GeometryDue(plan, state);
  plannedDone = plan.done;
  return due;
}

bool Lumbra::StepSimulation() {
  // A finished campaign run or playground holds the world still here.
  world->Step();
  life->Step(*world, StepPlanner::StepSeconds);
  KeepCreaturesOnScreen();
  bool geometry = GeometryDue();
  clock += StepPlanner::StepSeconds;
  if (geometry) {
    RebuildGeometry();
    geometryClock = clock;
  }
  // The campaign run and the playground tick here.
  return geometry;
}


}  // namespace Kestrum2D
