#pragma once

#include <span>

#include "app/session/BodyPlacement.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

namespace Kestrum2D {

class SandWorld;
struct CreatureState;

// The animal gallery: every species on four floors, twelve to a page, fish each in a small
// water tank, and the page panel at the top right of the screen.
class SpeciesGallery {
 public:
  static constexpr int PerPage = 12;
  static constexpr int TankWidth = 54;
  static constexpr int TankHeight = 18;
  static constexpr int TankDepth = 8;  // a fish swims this far above its tank's floor
  static constexpr int SoilRows = 9;
  static constexpr int ShelfRows = 3;

  // (species + 11) / 12, at least 1.
  static int PageCount();
  static int ClampPage(int page);
  // The standing point of slot 0..11 on a W x H grid: three columns; slots 0-2 on the soil,
  // 3-5, 6-8 and 9-11 on the three shelves; slot 11 moved left by W / 9.
  static Engine::Vec2 Position(int slot, int width, int height);
  // How much a species is grown for show: clamp(18 / height at the current body scale, 1, 1.35).
  static float Growth(int species);
  // The first row of the shelf above a slot, or the grid height above the top floor.
  static int Ceiling(int slot, int height);
  // Clears the grid, draws the soil, the shelves and the water tanks of `page` (for the fish and
  // the craft placed only on water), and asks `spawn` for each species of the page (the caller
  // removes the old bodies first). Refused bodies leave their slot empty. Returns how many
  // bodies were placed.
  static int Populate(SandWorld& world, int page, const SpawnBody& spawn);
  // Shrinks each body of `page` that reaches into the shelf above its slot (or out of the grid),
  // measured on the world's owner grid of the placed bodies (their collision geometry). True
  // when one shrank: the geometry is then out of date.
  static bool FitUnderShelves(std::span<CreatureState> bodies, const SandWorld& world, int page);

  // The page panel in GUI points, its origin at (x0, a): the raised surface, the two buttons
  // and the dot of page i (rows of five).
  struct Panel {
    Engine::Rect surface;
    Engine::Rect back;
    Engine::Rect forward;
    float x0 = 0, a = 0;
    Engine::Rect Dot(int page) const;
  };
  static constexpr float PanelInset = 132;
  static Panel PanelAt(float uiWidth, float safeTop, float safeRight);
};

}  // namespace Kestrum2D
