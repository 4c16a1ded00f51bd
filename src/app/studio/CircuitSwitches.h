/*
 * Lets a tap flip a circuit switch while the Switch tool is selected. SwitchTouchEnabled gates
 * both OverSwitch, which only tests a point, and CircuitUI, which takes the tap; both measure a
 * switch with DeviceHitRect.
 */
#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

namespace Engine {
class Gui;
}

namespace Kestrum2D {

class AppClock;
class Guides;
class HomeMenu;
class Overlays;
class StageView;
class StudioHost;
class StudioState;
class WorldSession;
struct CircuitDevice;

// Switches that a tap with the Switch tool flips.
class CircuitSwitches {
 public:
  CircuitSwitches(const StudioState& studio, const AppClock& clock, WorldSession& session, Overlays& overlays,
                  const StageView& stage, const HomeMenu& home, Guides& guides, StudioHost& host)
      : studio_(studio), clock_(clock), session_(session), overlays_(overlays), stage_(stage), home_(home),
        guides_(guides), host_(host) {}

  bool SwitchTouchEnabled() const;
  Engine::Rect DeviceHitRect(const CircuitDevice& device) const;
  bool OverSwitch(Engine::Vec2 p) const;
  // Takes the undo snapshot before the flip, so undo holds the switch's former state.
  void CircuitUI(Engine::Gui& gui);

 private:
  const StudioState& studio_;
  const AppClock& clock_;
  WorldSession& session_;
  Overlays& overlays_;
  const StageView& stage_;
  const HomeMenu& home_;
  Guides& guides_;
  StudioHost& host_;
};

}  // namespace Kestrum2D
