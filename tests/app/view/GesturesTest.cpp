/*
 * Checks the gesture rules as plain functions: a wheel delta, a selected code, a speed or an Input
 * state goes in and the result is compared at its limits. No app runs here. The pointer test alone
 * carries state, feeding one Input frame by frame because press and release depend on the frame
 * before.
 */
#include "app/view/Gestures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "world/AddedMaterials.h"

namespace Kestrum2D {
namespace {

using Engine::Input;
using Engine::TouchPhase;

TEST(Gestures, WheelZoomFactor) {
  EXPECT_FALSE(Gestures::WheelZoomFactor(0.005f).has_value());
  EXPECT_FALSE(Gestures::WheelZoomFactor(-0.005f).has_value());
  // A large delta is capped at 3 steps, so 10 gives 1.12 cubed and one violent scroll cannot jump
  // further.
  EXPECT_FLOAT_EQ(*Gestures::WheelZoomFactor(10), std::pow(1.12f, 3.0f));
  EXPECT_FLOAT_EQ(*Gestures::WheelZoomFactor(-1), 1 / 1.12f);
  EXPECT_GT(*Gestures::WheelZoomFactor(1), 1);  // scrolling up zooms in
}

TEST(Gestures, SelectionKeysCycle) {
  const int last = AddedMaterials::Last;
  struct Case { int from, material, element; };
  const Case cases[] = {
      {32, 0, 33}, {1, 2, 33}, {134, 135 % 33, 135}, {135, 136 % 33, 33}, {150, 151 % 33, 33},
      {151, 152, 33}, {last - 1, last, 33}, {last, 0, 33}, {33, 1, 34}, {0, 1, 33},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Gestures::NextMaterial(c.from, last), c.material) << c.from;
    EXPECT_EQ(Gestures::NextElement(c.from), c.element) << c.from;
  }
}

TEST(Gestures, SpeedStepsAndNotice) {
  EXPECT_FLOAT_EQ(Gestures::NextSpeed(4, 1), 4);
  EXPECT_FLOAT_EQ(Gestures::NextSpeed(0.3f, -1), 0.25f);
  EXPECT_FLOAT_EQ(Gestures::NextSpeed(0.1f, -1), 0.1f);
  EXPECT_FLOAT_EQ(Gestures::NextSpeed(1, 1), 2);
  // A direction of 0 counts as a step down.
  EXPECT_FLOAT_EQ(Gestures::NextSpeed(1, 0), 0.5f);
  EXPECT_EQ(Gestures::SpeedNotice(4), "Scene speed \u00b7 4\u00d7");
  EXPECT_EQ(Gestures::SpeedNotice(0.25f), "Scene speed \u00b7 0.25\u00d7");
}

TEST(Gestures, PointerPhasesFromMouseAndTouches) {
  Input in;
  in.SetTouchesActAsMouse(false);
  in.BeginFrame();
  in.SetMouseButton(0, true);
  Gestures::Phases p = Gestures::PointerPhases(in);
  EXPECT_TRUE(p.press && p.held && !p.release);
  in.BeginFrame();
  in.SetMouseButton(0, false);
  p = Gestures::PointerPhases(in);
  EXPECT_TRUE(!p.press && !p.held && p.release);

  in.BeginFrame();
  in.TouchEvent(1, TouchPhase::Began, {10, 10});
  p = Gestures::PointerPhases(in);
  EXPECT_TRUE(p.press && p.held && !p.release);
  in.BeginFrame();
  in.TouchEvent(2, TouchPhase::Began, {50, 10});
  p = Gestures::PointerPhases(in);
  EXPECT_TRUE(!p.press && !p.held && p.release);  // two fingers release every frame
  // The first finger still gives the position while two are down.
  EXPECT_EQ(Gestures::PointerScreen(in).x, 10);
}

}  // namespace
}  // namespace Kestrum2D
