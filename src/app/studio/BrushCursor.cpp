/*
 * Draws the brush cursor as a faint disc inside a dotted ring over the world field. BrushCursorUI
 * asks BrushCursorCentre whether and where to draw, takes the size from BrushCursorRadius and the
 * tint from the selection, then draws in a group clipped to the field.
 */
#include "app/studio/BrushCursor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/studio/StudioHost.h"
#include "app/studio/StudioState.h"
#include "app/view/StageView.h"
#include "engine/gui/Gui.h"
#include "world/AddedMaterials.h"
#include "world/MaterialCodes.h"

namespace Kestrum2D {

using Engine::Color;
using Engine::Rect;
using Engine::Vec2;

// Added materials are looked up first and keep their own colour. Built-in ones share a colour by
// family, and the rest fall back to a pale grey.
Color BrushCursor::TileColor(int code) {
  if (const AddedMaterial* added = AddedMaterials::ByCode(code))
    return {added->Color.r, added->Color.g, added->Color.b, added->Color.a};
  switch (static_cast<Element>(code)) {
    case Element::Sand: case Element::Wood: case Element::Oil: case Element::Fuse: case Element::Coal:
      return {0.88f, 0.74f, 0.40f};
    case Element::Water: case Element::Steam: case Element::LiquidSample: case Element::Ice: case Element::Snow:
      return {0.48f, 0.75f, 0.94f};
    case Element::Fire: case Element::Lava: case Element::Gunpowder: case Element::Spark:
      return {0.94f, 0.55f, 0.35f};
    case Element::Soil: case Element::Seed: case Element::Plant:
      return {0.76f, 0.83f, 0.39f};
    case Element::Acid:
      return {0.78f, 0.39f, 0.64f};
    default:
      return {0.76f, 0.80f, 0.80f};
  }
}

float BrushCursor::BrushCursorRadius() const {
  // GUI units per cell: a field 600 wide with HalfX 50 gives 6, so brush 4 has a radius of 6 * 4.5
  // = 27.
  const float perCell = stage_.worldView.field.width / (2 * stage_.worldView.HalfX());
  // The keyboard also shows a small ring for the tools that place one thing.
  const float cells = studio_.painter.SinglePlacement() ? 1.5f : static_cast<float>(studio_.brush) + 0.5f;
  return perCell * cells;
}

std::optional<Vec2> BrushCursor::BrushCursorCentre() const {
  if (stage_.viewMode || stage_.rightPanning || host_.CanvasBlocked()) return std::nullopt;
  // The cell Return places in, at its middle.
  if (studio_.keyboard) return stage_.worldView.CellToGui({std::floor(studio_.cursor.x) + 0.5f, std::floor(studio_.cursor.y) + 0.5f});
  // Reached only with the pointer, since the keyboard case has returned: single-placement tools
  // then show no ring.
  if (studio_.painter.SinglePlacement()) return std::nullopt;
  const Vec2 p = host_.Pointer();
  if (!host_.CanvasPointerAllowed(p)) return std::nullopt;
  return p;
}

void BrushCursor::BrushCursorUI(Engine::Gui& gui) {
  const std::optional<Vec2> centre = BrushCursorCentre();
  if (!centre) return;
  gui.matrix = Engine::Matrix2D::Scale({stage_.worldView.scale, stage_.worldView.scale});
  const float rho = std::max(3.0f, BrushCursorRadius());
  Color tint = studio_.selected == 0 && studio_.selectedLife < 0 ? studio_.muted : TileColor(studio_.selected);

  gui.BeginGroup(stage_.worldView.field);
  // Drawing inside the group is relative to the field's corner, so the centre is shifted by it.
  const Vec2 at = *centre - stage_.worldView.field.Position();
  Color fill = tint;
  fill.a = 0.18f;
  // The disc's radius is 0.56 of the ring's, which leaves a clear gap before the dots.
  const float side = 1.12f * rho;
  studio_.ui.HomeRound(Rect(at.x - side / 2, at.y - side / 2, side, side), side / 2, fill);
  tint.a = 1;
  // Steps of pi / 24 make 48 dots close exactly one turn.
  for (int i = 0; i < 48; ++i) {
    const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 24;
    const Vec2 dot{at.x + rho * std::cos(angle), at.y + rho * std::sin(angle)};
    gui.DrawTexture(Rect(dot.x - 1, dot.y - 1, 2, 2), Engine::Gui::WhiteTexture(), Engine::ScaleMode::StretchToFill,
                    true, 0, tint);
  }
  gui.EndGroup();
}

}  // namespace Kestrum2D
