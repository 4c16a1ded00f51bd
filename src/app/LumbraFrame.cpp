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
  // The discoveries and Daily Lab polls join here.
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

void Lumbra::ReleaseTick() {
  if (!session_.sessionStarted || home_.menu) return;
  float now = Now();
  if (now < session_.nextAutosave) return;
  session_.nextAutosave = now + AutosaveSeconds;
  QueueAutosave(false);
}

bool Lumbra::HitStopHolds() const { return HitStopActive(); }

void Lumbra::CheckSceneGoals() {
  bool met = false;
  switch (session_.scene) {
    case 0: met = session_.paintActions >= 1 && session_.world->Tick > 80; break;
    case 1: met = session_.world->Cooled > 99; break;
    case 2: met = session_.power; break;
    default: break;
  }
  if (!met || home_.menu || (session_.progress & (1 << session_.scene)) != 0) return;
  session_.progress |= 1 << session_.scene;
  SaveText(ProgressPath(), std::to_string(session_.progress));
  Note("Discovery recorded");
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

int Lumbra::MaxStepsPerFrame() const { return StepPlanner::MaxStepsPerFrame(GetApp().IsPhone()); }

int Lumbra::SimulationSteps(float& accumulator, float frameTime, float speed) {
  int n = StepPlanner::Steps(accumulator, frameTime, speed, MaxStepsPerFrame());
  PlanFrameSteps(n);
  return n;
}

void Lumbra::PlanFrameSteps(int count) {
  WorldSession::plannedFrame = static_cast<int>(GetApp().FrameCount());
  WorldSession::plannedSteps = count;
  WorldSession::plannedDone = 0;
}

bool Lumbra::GeometryDue() {
  StepPlanner::Plan plan{WorldSession::plannedFrame, WorldSession::plannedSteps, WorldSession::plannedDone};
  StepPlanner::GeometryState state;
  state.frame = static_cast<int>(GetApp().FrameCount());
  state.bodies = session_.life->Count();
  state.phone = GetApp().IsPhone();
  state.now = Now();
  state.bodiesAt = session_.bodiesAt;
  state.clock = session_.clock;
  state.geometryClock = session_.geometryClock;
  bool due = StepPlanner::GeometryDue(plan, state);
  WorldSession::plannedDone = plan.done;
  return due;
}

bool Lumbra::StepSimulation() {
  // A finished campaign run or playground holds the world still here.
  session_.world->Step();
  session_.life->Step(*session_.world, StepPlanner::StepSeconds);
  KeepCreaturesOnScreen();
  bool geometry = GeometryDue();
  session_.clock += StepPlanner::StepSeconds;
  if (geometry) {
    RebuildGeometry();
    session_.geometryClock = session_.clock;
  }
  // The campaign run and the playground tick here.
  return geometry;
}


}  // namespace Kestrum2D
