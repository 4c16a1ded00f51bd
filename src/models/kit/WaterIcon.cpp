/*
 * Paints a water drop into its own 72 by 92 painter and returns the resulting texture, using a
 * body model for the shape calls.
 */
#include "models/kit/BodyModels.h"

namespace Kestrum2D {

std::shared_ptr<Engine::Texture2D> BodyModels::MakeWaterIcon(NativeBodies& renderer) {
  PixelPainter painter(72, 92, 1);
  BodyModels& m = For(renderer);
  // The model may hold an earlier body's pose, so each setting is reset here before drawing.
  m.action = 0;
  m.activeCreature = nullptr;
  m.bodyAngle = 0;
  m.bodyShift = {0, 0};
  m.target = &painter;
  m.origin = {36, 8};
  m.size = 1;
  m.dir = 1;
  m.transformReady = false;
  // The drop, a highlight down its left side, a glint and a reflection.
  m.P({0.13f, 0.45f, 0.55f, 1}, 0, 75, -7, 59, -19, 39, -23, 26, -21, 12, -12, 3, 0, 0, 12, 3, 21, 12, 23, 26, 19, 39, 7,
      59);
  m.L({0.51f, 0.83f, 0.88f, 1}, 2, -14, 13, -18, 23, -15, 38, -5, 58);
  m.Oval({0.82f, 0.98f, 1, 1}, -8, 37, 4, 7);
  m.Oval({0.3f, 0.67f, 0.75f, 1}, 9, 15, 7, 4);
  // The painter is local, so the model must not keep pointing at it.
  m.target = nullptr;
  painter.Apply();
  return painter.Texture;
}

}  // namespace Kestrum2D
