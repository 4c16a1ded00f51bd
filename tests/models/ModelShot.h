#pragma once
// One model drawn alone into its own painter, in a chosen pose.
#include "models/ModelSheet.h"

namespace Kestrum2D::Testing {

// One model drawn alone into its own painter.
struct Shot {
  using Rgba8 = Engine::Rgba8;
  PixelPainter p;
  Shot(int w, int h) : p(w, h) {}
  Rgba8 At(int x, int y) const { return p.Pixels[static_cast<size_t>(y) * p.Width + x]; }
  int Count(auto pred) const {
    int n = 0;
    for (auto px : p.Pixels) n += pred(px) ? 1 : 0;
    return n;
  }
};

struct Pose {
  float time = 0;
  float facing = 1;
  float oil = 0;
  float eating = 0;
  int action = 0;
  const CreatureState* body = nullptr;
};

inline Shot Draw(int id, float size, Pose pose = {}, int w = 240, int h = 240, Engine::Vec2 at = {120, 20}) {
  Shot shot(w, h);
  NativeBodies r{8, 8};
  BodyModels m{r};
  r.action = pose.action;
  r.activeCreature = pose.body;
  m.Draw(shot.p, id, at, size, pose.facing, pose.time, 0, pose.eating, 1, 0, pose.oil);
  return shot;
}

// Solid in the collision mask.
inline bool Solid(Engine::Rgba8 px) { return px.a > 180; }

}  // namespace Kestrum2D::Testing
