#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/BodyOutlineShader.h"

namespace Kestrum2D {
namespace {

using Boxes = std::vector<PixelPainter::Box>;

// A 60 x 30 body texture (a 20 x 10 grid at three pixels a cell), clear outside the boxes; a
// sparse one also has clear stretches of 1 to 20 pixels inside them.
Engine::Texture2D Bodies(const Boxes& boxes, bool sparse = false) {
  Engine::Texture2D t(60, 30);
  t.Fill({0, 0, 0, 0});
  for (const PixelPainter::Box& box : boxes)
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = box.x0; x <= box.x1; ++x) {
      const int v = (7 * x + 13 * y) % 5;
      if (v == 0) continue;
      if (sparse && (x * x + 3 * y) % 23 > 2 + y % 3) continue;
      t.SetPixel(x, y, {static_cast<uint8_t>(40 * v), static_cast<uint8_t>(3 * x), static_cast<uint8_t>(5 * y),
                        static_cast<uint8_t>(v == 4 ? 255 : 60 * v)});
    }
  return t;
}

Engine::Image Frame(int w = 80, int h = 50) {
  Engine::Image f(w, h);
  for (size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i / 7), 90, 255};
  return f;
}

// Drawn with its used box, the texture gives the frame drawn without one, byte for byte, in views
// that zoom in, zoom out, pan off the grid and cut the frame, dense or with clear stretches, in
// frames small enough to be drawn in turn and large enough for the pool.
TEST(DrawBodyTexture, UsedBoxGivesTheSamePixels) {
  struct View {
    int x, y, w, h;
    float cx0, cy0, cx1, cy1;
    int frameW = 80, frameH = 50;
  };
  const View views[] = {
      {0, 0, 80, 50, 0, 0, 20, 10},      // whole grid
      {10, 5, 60, 40, 3, 2, 9, 6},       // zoomed in
      {0, 0, 80, 50, -10, -5, 30, 15},   // zoomed out, grid in the middle
      {-20, 10, 90, 60, 5, 1, 25, 12},   // cut by the frame, panned past the grid
      {30, -8, 25, 30, 12.5f, 4, 19, 9.5f},
      {0, 0, 600, 300, 0, 0, 20, 10, 600, 300},         // whole grid, on the pool
      {-50, 40, 700, 400, 4, 2.5f, 17, 9, 640, 360},  // zoomed in, cut, on the pool
  };
  // Apart, overlapping, touching, a single pixel, the whole texture.
  const Boxes cases[] = {{{7, 4, 22, 15}, {40, 10, 47, 25}},
                         {{5, 5, 30, 12}, {20, 8, 40, 20}, {41, 8, 44, 9}},
                         {{50, 20, 59, 29}},
                         {{31, 2, 31, 2}},
                         {{3, 0, 9, 0}, {12, 29, 30, 29}},  // the first and last rows
                         {{0, 0, 59, 29}}};
  for (const Boxes& boxes : cases)
  for (bool sparse : {false, true}) {
    const Engine::Texture2D t = Bodies(boxes, sparse);
    for (const View& v : views) {
      Engine::Image plain = Frame(v.frameW, v.frameH), boxed = Frame(v.frameW, v.frameH);
      DrawBodyTexture(plain, t, v.x, v.y, v.w, v.h, v.cx0, v.cy0, v.cx1, v.cy1, 20, 10);
      DrawBodyTexture(boxed, t, v.x, v.y, v.w, v.h, v.cx0, v.cy0, v.cx1, v.cy1, 20, 10, &boxes);
      EXPECT_EQ(plain.pixels, boxed.pixels) << boxes[0].x0 << "," << boxes[0].y0 << (sparse ? " sparse" : "") << " view " << v.x
                                            << "," << v.y;
    }
  }
  // No boxes draw nothing.
  const Engine::Texture2D t = Bodies({{7, 4, 22, 15}});
  Engine::Image boxed = Frame();
  const Boxes none;
  DrawBodyTexture(boxed, t, 0, 0, 80, 50, 0, 0, 20, 10, 20, 10, &none);
  EXPECT_EQ(boxed.pixels, Frame().pixels);
}

}  // namespace
}  // namespace Kestrum2D
