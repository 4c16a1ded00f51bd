#pragma once

#include "engine/core/Vec2.h"

namespace Kestrum2D {

class AppClock;
class Overlays;
class SandWorld;
class SoundAndFeel;
class StageView;
class StudioHost;
class StudioState;
class WorldSession;

// Painting and placing: the canvas pointer and its strokes, the placement of the current tool,
// the choice of tool, playback and undo.
class Painter {
 public:
  Painter(StudioState& studio, const AppClock& clock, WorldSession& session, Overlays& overlays, StageView& stage,
          const SoundAndFeel& feel, StudioHost& host)
      : studio_(studio), clock_(clock), session_(session), overlays_(overlays), stage_(stage), feel_(feel),
        host_(host) {}

  void BeginCanvasPointer(Engine::Vec2 p);
  void ContinueCanvasPointer(Engine::Vec2 p, bool initial);
  void EndCanvasPointer();
  void Place(float x, float y, bool initial);
  // Tools that place one thing at the pointer instead of painting a disc.
  bool SinglePlacement() const;
  int SelectedToken() const;
  void SelectMaterial(int code);
  void SelectToken(int token);
  // The current tool among the recent items, kept in the collection preferences.
  void Remember(int token);
  void TogglePlayback();
  void Undo();
  static void ClearSandbox(SandWorld& grid);

 private:
  StudioState& studio_;
  const AppClock& clock_;
  WorldSession& session_;
  Overlays& overlays_;
  StageView& stage_;
  const SoundAndFeel& feel_;
  StudioHost& host_;
};

}  // namespace Kestrum2D
