#pragma once
#include "engine/core/Vec2.h"

namespace Kestrum2D {

class NativeBodies;
class PixelPainter;

// One model draw: a body, a circuit device or a preview frame.
struct ModelCall {
  // Species index 0..171, or 200 battery, 201 lamp off, 202 lamp on, 203 switch open,
  // 204 switch closed.
  int id = 0;
  Engine::Vec2 at;   // bottom centre, in base units of the painter
  float size = 1;    // painter units per model unit; a body's height is about 100 units
  float facing = 1;  // below 0 mirrors the model
  float time = 0;    // animation time in seconds
  float burn = 0;
  float eating = 0;
  float growth = 1;
  float wet = 0;
  float oil = 0;
};

// Working state a model library keeps per renderer (transform cache, scratch buffers). The
// renderer owns one per instance and never looks inside.
struct ModelScratch {
  virtual ~ModelScratch() = default;
};

// The entry of the model library. Draws call.id into painter with the painter's current Owner
// and Clip, reading the renderer's pose (action, activeCreature, bodyAngle, headAngle, bodyShift,
// headPivot, NativeBodies::BlinkOn) and keeping its own state in renderer.modelScratch. During a
// parallel record each worker draws through its own renderer, so one renderer is never used by
// two threads at once.
using ModelDrawFn = void (*)(NativeBodies& renderer, PixelPainter& painter, const ModelCall& call);

}  // namespace Kestrum2D
