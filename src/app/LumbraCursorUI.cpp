// The brush cursor; the studio draws it.
#include "app/Lumbra.h"

namespace Kestrum2D {

using Engine::Color;
using Engine::Vec2;

// Needs no cursor object, unlike the calls below, which read the one the studio owns.
Color Lumbra::TileColor(int code) { return BrushCursor::TileColor(code); }

float Lumbra::BrushCursorRadius() const { return studio_.brushCursor.BrushCursorRadius(); }

// Can come back empty, so test it before reading a position.
std::optional<Vec2> Lumbra::BrushCursorCentre() const { return studio_.brushCursor.BrushCursorCentre(); }

void Lumbra::BrushCursorUI(Engine::Gui& gui) { studio_.brushCursor.BrushCursorUI(gui); }

}  // namespace Kestrum2D
