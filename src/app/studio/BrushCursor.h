/*
 * Declares the brush cursor, which stores no place or size of its own and works them out from the
 * studio, stage and host at each call.
 */
#pragma once

#include <optional>

#include "engine/core/Vec2.h"
#include "engine/graphics/Color.h"

namespace Engine {
class Gui;
}

namespace Kestrum2D {

class StageView;
class StudioHost;
class StudioState;

// The brush cursor under the pointer or the keyboard cursor.
class BrushCursor {
 public:
  // The three objects are held by reference and must outlive the cursor.
  BrushCursor(StudioState& studio, const StageView& stage, const StudioHost& host)
      : studio_(studio), stage_(stage), host_(host) {}

  static Engine::Color TileColor(int code);
  std::optional<Engine::Vec2> BrushCursorCentre() const;
  float BrushCursorRadius() const;
  void BrushCursorUI(Engine::Gui& gui);

 private:
  StudioState& studio_;
  const StageView& stage_;
  const StudioHost& host_;
};

}  // namespace Kestrum2D
