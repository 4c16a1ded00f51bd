#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Vec2.h"
#include "render/BodyModelHook.h"
#include "render/PixelPainter.h"

namespace Kestrum2D {

struct CreatureState;

// The body renderer: draws the bodies of a life world into the world-size body canvas, derives
// the grid's collision mask and owner grid from it, and draws the per-frame effects and the
// display canvas. The models are reached through one hook (SetModelDraw); without one, every
// species is drawn as a plain stand-in outline.
class NativeBodies {
 public:
  using Vec2 = Engine::Vec2;

  // --- Models ---------------------------------------------------------------------------------
  // Installs the model library's draw function; nullptr brings back the stand-in.
  static void SetModelDraw(ModelDrawFn fn);
  static ModelDrawFn ModelDraw();
  // The stand-in: an outline of the body's height in its category colour; blocks for devices.
  static void StandInModel(NativeBodies& renderer, PixelPainter& painter, const ModelCall& call);

  // Blink half of the last geometry rebuild; flashing lights of the models follow it.
  static inline bool BlinkOn = false;
  // The unit circle at angles 2 pi k / 18, k = 0..17.
  static std::array<Vec2, 18> CreateOvalUnit();
  static const std::array<Vec2, 18>& OvalUnit();

  // Draws model id into p at `at` (bottom centre) with `s` painter units per model unit,
  // mirrored when facing < 0; leaves headAngle at 0.
  void Draw(PixelPainter& p, int id, Vec2 at, float s, float facing, float time, float burn, float eating,
            float growth, float wet, float oil);

  // Two passes of corner cutting (0.18 and 0.82 of every edge) of the closed polygon of the first
  // n points of input into smoothB; returns 4n.
  int SmoothInto(std::span<const Vec2> input, int n);

  // Pose the renderer sets before each model draw.
  int action = 0;
  const CreatureState* activeCreature = nullptr;
  float bodyAngle = 0;
  float headAngle = 0;
  Vec2 bodyShift;
  Vec2 headPivot;
  // The model library's own per-renderer state.
  std::unique_ptr<ModelScratch> modelScratch;
  std::vector<Vec2> smoothA = std::vector<Vec2>(64);
  std::vector<Vec2> smoothB = std::vector<Vec2>(128);
};

}  // namespace Kestrum2D
