// One GUI frame of 300 rounded rects and 100 labels at 1920 x 1080. Each frame lies a point to
// the side of the last, so that all of it is drawn (a frame like the last is copied), except in
// BM_GuiFrameUnchanged.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/FrameHold.h"
#include "engine/gui/Gui.h"
#include "engine/text/Font.h"
#include "render/Workers.h"

namespace {

using namespace Engine;

// A point to the right of the last frame, or back.
float Nudge(float& at) { return at = 1 - at; }

void DrawScene(Gui& gui, float scale, float nudge) {
  gui.matrix = Matrix2D::Scale({scale, scale}) * Matrix2D::Translate({nudge, 0});
  const float w = 1920 / scale, h = 1080 / scale;
  Texture2D* white = Gui::WhiteTexture();
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 16777216.0f;
  };
  for (int i = 0; i < 300; ++i) {
    const float rw = 40 + next() * 220 / scale * 1.5f, rh = 24 + next() * 90 / scale * 1.5f;
    const Rect r(next() * (w - rw), next() * (h - rh), rw, rh);
    const Color c(next(), next(), next(), 0.4f + next() * 0.6f);
    const float radius = 4 + next() * 18;
    if (i % 5 == 4) {
      gui.DrawTexture(r, white, ScaleMode::StretchToFill, true, 0, c, EdgeWidths::All(1), CornerRadii::All(radius));
    } else {
      gui.DrawTexture(r, white, ScaleMode::StretchToFill, true, 0, c, {}, CornerRadii::All(radius));
    }
  }
  GuiStyle style = gui.skin.label;
  style.wordWrap = false;
  style.normal.textColor = {1, 1, 1, 1};
  style.alignment = TextAnchor::MiddleLeft;
  for (int i = 0; i < 100; ++i) {
    style.fontSize = 12 + i % 5;
    const Rect r(next() * (w - 200), next() * (h - 30), 200, 30);
    gui.Label(r, "Label " + std::to_string(i) + " · Water & ice ★", style);
  }
}

// How the frame's draws reach the pixels.
enum class Drawing { Banded, OnPool, Immediate, Unchanged, Held };

void RunGuiFrame(benchmark::State& state, Drawing drawing) {
  const float scale = static_cast<float>(state.range(0));
  const Rgba8 clear{10, 19, 40, 255};
  const Image background(1920, 1080, clear);
  Image frame = background;
  FrameHold hold(frame);
  Gui gui;
  gui.SetRecording(drawing != Drawing::Immediate);
  const bool same = drawing == Drawing::Unchanged || drawing == Drawing::Held;
  if (drawing == Drawing::OnPool || same) GuiCanvas::SetBandRunner(Kestrum2D::Workers::For);
  if (drawing == Drawing::Held) gui.SetFrameHold(&hold);
  gui.SetTarget(&frame);
  float nudge = 0;
  gui.AddClient([&] { DrawScene(gui, scale, same ? 0 : Nudge(nudge)); });
  gui.RunFrame({});  // warms the glyph cache
  for (auto _ : state) {
    // The same frame over the same pixels, as the game's interface over its cleared frame.
    if (drawing == Drawing::Unchanged) frame.pixels = background.pixels;
    // The game's frame clear, which leaves the held tiles out.
    if (drawing == Drawing::Held) {
      hold.Start(clear, true);
      hold.ClearFrame({}, clear);
    }
    gui.RunFrame({});
    if (drawing == Drawing::Held) hold.Release();
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  GuiCanvas::SetBandRunner(nullptr);
  state.SetLabel(scale == 1 ? "1 px per point" : "2 px per point");
}

// Recorded and drawn band by band on this thread.
void BM_GuiFrame(benchmark::State& state) { RunGuiFrame(state, Drawing::Banded); }
BENCHMARK(BM_GuiFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The bands on the worker pool, as in the game.
void BM_GuiFrameOnPool(benchmark::State& state) { RunGuiFrame(state, Drawing::OnPool); }
BENCHMARK(BM_GuiFrameOnPool)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every draw at once, for comparison.
void BM_GuiFrameImmediate(benchmark::State& state) { RunGuiFrame(state, Drawing::Immediate); }
BENCHMARK(BM_GuiFrameImmediate)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The frame of the last frame again on the pool: its tiles are copied, the restore included.
void BM_GuiFrameUnchanged(benchmark::State& state) { RunGuiFrame(state, Drawing::Unchanged); }
BENCHMARK(BM_GuiFrameUnchanged)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same, into a frame that holds the tiles drawn over the clear colour (the game's frame).
void BM_GuiFrameHeld(benchmark::State& state) { RunGuiFrame(state, Drawing::Held); }
BENCHMARK(BM_GuiFrameHeld)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A page of interface faces: 300 buttons of 90 x 36 points with rims and 100 captions, at 1.5
// pixels a point (rects mostly side by side, little overdraw).
void BM_GuiFacesPage(benchmark::State& state) {
  Image frame(1920, 1080, {10, 19, 40, 255});
  Gui gui;
  gui.SetTarget(&frame);
  GuiStyle caption = gui.skin.label;
  caption.wordWrap = false;
  caption.fontSize = 13;
  caption.alignment = TextAnchor::MiddleCenter;
  caption.normal.textColor = {0.02f, 0.14f, 0.23f, 1};
  float nudge = 0;
  gui.AddClient([&] {
    gui.matrix = Matrix2D::Scale({1.5f, 1.5f}) * Matrix2D::Translate({Nudge(nudge), 0});
    Texture2D* white = Gui::WhiteTexture();
    for (int i = 0; i < 150; ++i) {
      const Rect r(8 + (i % 12) * 105.0f, 8 + (i / 12) * 54.0f, 90, 36);
      gui.DrawTexture(r, white, ScaleMode::StretchToFill, true, 0, {0.31f, 0.89f, 1, 0.9f}, {}, CornerRadii::All(18));
      gui.DrawTexture(r, white, ScaleMode::StretchToFill, true, 0, {1, 1, 1, 0.38f}, EdgeWidths::All(1),
                      CornerRadii::All(18));
      if (i < 100) gui.Label(r, "Item " + std::to_string(i), caption);
    }
  });
  gui.RunFrame({});
  for (auto _ : state) {
    gui.RunFrame({});
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_GuiFacesPage)->Unit(benchmark::kMillisecond);

// Text alone: 100 labels, to separate the glyph cost from the fills.
void BM_GuiLabels(benchmark::State& state) {
  Image frame(1920, 1080);
  Gui gui;
  gui.SetTarget(&frame);
  GuiStyle style = gui.skin.label;
  style.wordWrap = true;
  style.fontSize = 14;
  float nudge = 0;
  gui.AddClient([&] {
    gui.matrix = Matrix2D::Translate({Nudge(nudge), 0});
    for (int i = 0; i < 100; ++i)
      gui.Label(Rect(20 + (i % 5) * 380, 20 + (i / 5) * 50, 360, 48),
                "Water beside lava turns to steam and the lava to obsidian " + std::to_string(i), style);
  });
  gui.RunFrame({});
  for (auto _ : state) {
    gui.RunFrame({});
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_GuiLabels)->Unit(benchmark::kMillisecond);

}  // namespace
