#pragma once
// Bodies and a box model for the body renderer tests.
#include <atomic>
#include <cmath>
#include <vector>

#include "life/CreatureState.h"
#include "life/LifeWorld.h"
#include "render/NativeBodies.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

// A box model of 40 x 100 model units in one colour, and a 70 x 100 block for a device (pale
// yellow for the lit lamp, grey for the rest); counts its draws (made on the worker threads too).
struct BoxModel {
  static inline std::atomic<int> draws = 0;
  static inline RgbaF color{0.6f, 0.5f, 0.4f, 1};
  static void Draw(NativeBodies& r, PixelPainter& p, const ModelCall& call) {
    ++draws;
    if (call.id >= 200) {
      const Engine::Vec2 a = call.at;
      const float w = 35 * call.size, h = 100 * call.size;
      const Engine::Vec2 block[4] = {{a.x - w, a.y}, {a.x + w, a.y}, {a.x + w, a.y + h}, {a.x - w, a.y + h}};
      p.Poly(block, call.id == 202 ? RgbaF{1, 0.92f, 0.45f, 1} : RgbaF{0.5f, 0.5f, 0.52f, 1}, false);
      return;
    }
    const float c = std::cos(r.bodyAngle), s = std::sin(r.bodyAngle);
    auto V = [&](float x, float y) {
      float X = x * call.facing * call.size, Y = y * call.size;
      return Engine::Vec2{call.at.x + r.bodyShift.x + X * c - Y * s, call.at.y + r.bodyShift.y + Y * c + X * s};
    };
    const Engine::Vec2 pts[4] = {V(-20, 0), V(20, 0), V(20, 100), V(-20, 100)};
    p.Poly(pts, color, false);
  }
};

// Installs the box model for a test's lifetime, with a fixed clock for the blink half.
struct BoxModelScope {
  static inline double now = 0.25;
  BoxModelScope() {
    BoxModel::draws = 0;
    BoxModel::color = {0.6f, 0.5f, 0.4f, 1};
    NativeBodies::SetModelDraw(&BoxModel::Draw);
    NativeBodies::ElapsedSeconds = [] { return now; };
    now = 0.25;
    LifeWorld::BodyScale = 1;
  }
  ~BoxModelScope() {
    NativeBodies::SetModelDraw(nullptr);
    NativeBodies::ElapsedSeconds = nullptr;
  }
};

// An upright body of species 7 (height 27 at scale 1) standing at (x, y).
inline CreatureState Body(int id, float x, float y) {
  CreatureState c;
  c.species = 7;
  c.id = id;
  c.x = x;
  c.y = y;
  return c;
}

inline int MaskCount(const SandWorld& w) {
  int n = 0;
  for (auto m : w.bodyMask) n += m != 0;
  return n;
}

}  // namespace Kestrum2D
