#pragma once
#include <functional>

#include "app/session/BodyPlacement.h"
#include "engine/core/Vec2.h"

namespace Kestrum2D {

class SandWorld;

// The authored worlds that are built after the grid took the screen's shape, so they scale with
// the grid's width and height: the starter garden (scene 0), the farm meadow (9), the worm
// garden (10), the traffic town (11) and the volcano island (12). Each is deterministic for a
// given grid size.
class StarterWorlds {
 public:
  // The garden guide's three targets, in cells.
  struct GardenTargets {
    Engine::Vec2 water;
    Engine::Vec2 fire;
    Engine::Vec2 acid;
  };

  // Whether the vehicle table knows a species; unknown traffic is replaced by a city car.
  using IsVehicle = std::function<bool(int species)>;

  StarterWorlds(SandWorld& world, SpawnBody spawn, IsVehicle isVehicle = nullptr);

  // Empties the grid (the caller removes the bodies) and builds the garden.
  GardenTargets BuildStarterGarden();
  // Empties the grid and builds scene 9, 10, 11 or 12; any other number stays empty.
  void BuildMoreScene(int p);
  void BuildFarmMeadow();
  void BuildWormGarden();
  void BuildTrafficTown();
  void BuildVolcanoIsland();

  // The row just above the highest cell of the column that is neither Empty nor Water.
  int MoreSurface(float x) const;
  // One body at (clamp(x, 4, W - 5), clamp(y, 0, H - 2)); false for an unknown species or when
  // the life world refused it.
  bool MorePut(int species, float x, float y, int direction);
  bool MorePutOnGround(int species, float x, int direction);

 private:
  SandWorld& world_;
  SpawnBody spawn_;
  IsVehicle isVehicle_;
};

}  // namespace Kestrum2D
