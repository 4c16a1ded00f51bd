#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "app/session/BodyPlacement.h"
#include "engine/core/Vec2.h"

namespace Kestrum2D {

class SandWorld;

// The 13 ready-made scenes: their captions, hints, starting tools and the layouts drawn on the
// fresh 320 x 300 grid before it is fitted to the screen. Rectangles are inclusive cell ranges
// written in order, later ones overwriting earlier ones.
class ScenePresets {
 public:
  static constexpr int Count = 13;
  static constexpr int BlankSandbox = 4;
  static constexpr int Gallery = 6;
  static constexpr int PresetWidth = 320;
  static constexpr int PresetHeight = 300;
  static constexpr int FireLife = 220;

  // Places a battery (27), lamp (28) or switch (29) anchored at (x, y); false when refused.
  using PlaceDevice = std::function<bool(int type, int x, int y)>;

  // What a scene starts with: selected material, brush radius, paused, drawer tab, cursor.
  struct Setup {
    int selected = 1;
    int brush = 4;
    bool paused = false;
    int tab = 0;
    Engine::Vec2 cursor{160, 150};
  };

  static bool Valid(int p) { return p >= 0 && p < Count; }
  // The home page's caption of a scene ("Garden discovery", ...).
  static std::string_view Caption(int p);
  // The one-line hint shown when the scene starts.
  static std::string Hint(int p);
  // The hint of scenes 9 to 12 (and the volcano's for any other number).
  static std::string MoreSceneNote(int p);
  static Setup SetupOf(int p);
  // Whether the scene is built after the refit, at the fitted size.
  static bool BuiltAfterRefit(int p) { return p == 0 || p == Gallery || (p >= 9 && p <= 12); }
  // Scene 3's close zoom: clamp(min(W / 270, H / 180), 1, 1.4); 1 for every other scene.
  static float ShowcaseZoom(int p, int width, int height);

  // The fixed layout of scene p on the fresh grid: layouts 1, 2, 3 and 5; the others leave the
  // grid empty (their worlds are built after the refit, or come from the life world).
  static void Layout(SandWorld& world, int p, const SpawnBody& spawn, const PlaceDevice& placeDevice);

  // Clears the grid; layout 1 draws the hot-and-cold pools, any other number leaves it empty.
  static void Preset(SandWorld& world, int p);
  static void ReactionPlayground(SandWorld& world);
  static void CircuitWorkshop(SandWorld& world, const PlaceDevice& placeDevice);
  static void ReactionTheatre(SandWorld& world, const SpawnBody& spawn);
};

}  // namespace Kestrum2D
