#pragma once

namespace Kestrum2D {

// Turns frame time into whole fixed simulation steps and decides which step rebuilds the
// body collision geometry. Pure functions; the plan itself lives in the main component.
struct StepPlanner {
  static constexpr float StepSeconds = 0.025f;
  static constexpr float StepsPerSecond = 40.0f;
  static constexpr float FrameTimeCap = 0.1f;
  static constexpr float MinSpeed = 0.1f;
  static constexpr float MaxSpeed = 4.0f;
  static constexpr float FloatGuard = 0.000001f;
  static constexpr float RemainderCap = 0.024975f;
  static constexpr int PhoneBudget = 2;
  static constexpr int DesktopBudget = 4;
  static constexpr int DenseBodies = 40;
  static constexpr float GeometryPeriod = 0.0499f;

  // The step plan of one frame: for which frame, how many steps, how many ran.
  struct Plan {
    int frame = -1;
    int steps = 0;
    int done = 0;
  };

  static int MaxStepsPerFrame(bool phone) { return phone ? PhoneBudget : DesktopBudget; }

  // Steps for a frame of `frameTime` seconds at `speed`; the unspent time stays in `accum`.
  static int Steps(float& accum, float frameTime, float speed, int maxSteps);

  // What one step needs to know to decide whether it rebuilds the collision geometry.
  struct GeometryState {
    int frame = 0;          // current frame number
    int bodies = 0;         // bodies in the life world
    bool phone = false;
    float now = 0;          // unscaled time
    float bodiesAt = 0;     // unscaled time the next body render is due
    float clock = 0;        // simulation clock before this step
    float geometryClock = -1;
  };

  // Called once per step; counts the step against `plan`.
  static bool GeometryDue(Plan& plan, const GeometryState& state);
};

}  // namespace Kestrum2D
