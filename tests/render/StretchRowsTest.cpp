/*
 * Checks that stretching rows through a prepared plan gives exactly the pixels that a plain
 * one-by-one lookup gives. The first test builds the source index of each output pixel, makes one
 * plan from it and runs that plan under the four settings of Wide and Widest. The second renders
 * whole world views with Wide on and off and compares the frames. Both switches and the world size
 * are static state, so the tests put them back for whatever runs next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "render/MaterialCanvas.h"
#include "render/StretchRows.h"
#include "world/Element.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

using Engine::Rgba8;

// Eight at a time is pixel by pixel: zoomed in by whole and broken factors, sources at the row's
// end, groups reaching further than eight inputs, rows shorter than a group.
TEST(StretchRows, WideRowsMatchPixelByPixel) {
  struct Case {
    const char* name;
    int inWidth, outWidth;
    double scale;  // inputs per output
  };
  const Case cases[] = {
      {"1.82 outputs an input", 1056, 1920, 1056.0 / 1920},
      {"three an input", 100, 300, 1.0 / 3},
      {"a little under one", 250, 251, 250.0 / 251},
      {"shrunk: groups span more than eight", 400, 130, 400.0 / 130},
      {"shorter than a group", 5, 21, 5.0 / 21},
      {"1.41 outputs an input, sixteen reach twelve", 1360, 1920, 1360.0 / 1920},
      {"under sixteen inputs", 12, 40, 12.0 / 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Rgba8> in(static_cast<size_t>(c.inWidth));
    // Red and green hold the low and high byte of the index, so each input has its own colour and
    // a wrong source shows. Input 1300 becomes red 20, green 5.
    for (int i = 0; i < c.inWidth; ++i) in[static_cast<size_t>(i)] = {uint8_t(i), uint8_t(i >> 8), uint8_t(3 * i), 255};
    std::vector<int> source(static_cast<size_t>(c.outWidth));
    // Samples at the middle of each output pixel. With 5 inputs and 21 outputs, the last output
    // gives 20.5 * 5 / 21 = 4.88, so input 4; the min guards the row's end against rounding.
    for (int k = 0; k < c.outWidth; ++k)
      source[static_cast<size_t>(k)] = std::min(c.inWidth - 1, static_cast<int>(std::floor((k + 0.5) * c.scale)));
    StretchRows::Plan plan;
    StretchRows::Make(plan, source, c.inWidth);
    std::vector<Rgba8> expected(static_cast<size_t>(c.outWidth));
    for (int k = 0; k < c.outWidth; ++k) expected[static_cast<size_t>(k)] = in[static_cast<size_t>(source[static_cast<size_t>(k)])];
    for (bool wide : {true, false})
      for (bool widest : {true, false}) {
        StretchRows::Wide = wide;
        StretchRows::Widest = widest;
        std::vector<Rgba8> out(static_cast<size_t>(c.outWidth));
        StretchRows::Row(plan, in.data(), out.data());
        EXPECT_EQ(out, expected) << (wide ? "wide" : "narrow") << (widest ? ", sixteen" : ", eight");
      }
    StretchRows::Wide = StretchRows::Widest = true;
  }
}

// The world view's frame through the canvas: the same pixels either way, zoomed in and out.
TEST(StretchRows, ViewFramesMatchPixelByPixel) {
  // The size is set for the class, so it has to come before the world is constructed.
  SandWorld::Configure(160, 120);
  SandWorld world;
  world.Rect(0, 0, 160, 4, Element::Stone);
  world.Rect(10, 4, 40, 20, Element::Sand);
  world.Rect(60, 4, 40, 20, Element::Water);
  world.Rect(110, 4, 20, 10, Element::Lava);
  world.Paint(120, 30, 5, Element::Fire);
  for (int i = 0; i < 10; ++i) world.Step();
  MaterialCanvas canvas;
  // Drawn once for all views, so the two frames of a pair differ only by the switch.
  canvas.Draw(world, false, 0.5f);
  struct View {
    float x0, y0, x1, y1;
    int w, h;
  };
  // Roughly 3.6, 10.7 and 0.6 frame pixels per cell, the middle one on a part of the world.
  for (const View v : {View{0, 0, 160, 120, 583, 437}, View{30, 10, 90, 40, 640, 320}, View{0, 0, 160, 120, 97, 73}}) {
    std::vector<Engine::Image> frames;
    for (bool wide : {true, false}) {
      StretchRows::Wide = wide;
      Engine::Image frame(v.w, v.h);
      canvas.RenderView(frame, 0, 0, v.w, v.h, v.x0, v.y0, v.x1, v.y1);
      frames.push_back(frame);
    }
    StretchRows::Wide = true;
    EXPECT_EQ(frames[0].pixels, frames[1].pixels) << v.w << " x " << v.h;
  }
  SandWorld::Configure(320, 300);
}

}  // namespace
}  // namespace Kestrum2D
