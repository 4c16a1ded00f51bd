// GUI tiles left in the frame from one frame to the next (out of the clear) give, frame after
// frame, the pixels of a frame cleared whole and drawn again, whatever changed in between.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/BandThreads.h"
#include "engine/TempDir.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/App.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiCanvas.h"
#include "engine/gui/GuiDriver.h"

namespace Engine {
namespace {

// What a frame draws; the cases change it part way.
struct Knobs {
  Color panel{0.2f, 0.5f, 0.9f, 1};
  float panelX = 10;
  bool panelShown = true;
  PixelRect world{40, 100, 200, 160};  // written straight into the frame (declared), y up
  int scribble = 0;                    // frames that write pixels over a panel after the GUI pass
  bool recording = true;
  int bandRows = 32;
};

class Painter : public Component {
 public:
  Knobs* k = nullptr;
  void OnGUI() override {
    Gui* gui = Gui::Current();
    if (gui == nullptr || !gui->IsRepaint()) return;
    gui->SetRecording(k->recording);
    gui->SetBandRows(k->bandRows);
    if (!k->world.Empty()) {
      Image& f = *gui->Target();
      GetApp().Overwrite(k->world);
      const int t = static_cast<int>(GetApp().FrameCount());
      for (int y = k->world.y0; y < k->world.y1; ++y)
        for (int x = k->world.x0; x < k->world.x1; ++x)
          f.At(x, y) = {static_cast<uint8_t>(x + t), static_cast<uint8_t>(y * 3), 90, 255};
    }
    Texture2D* white = Gui::WhiteTexture();
    // An opaque bar along the top, a see-through card half over the world, a rim.
    if (k->panelShown)
      gui->DrawTexture(Rect(k->panelX, 4, 260, 40), white, ScaleMode::StretchToFill, true, 0, k->panel, {},
                       CornerRadii::All(10));
    gui->DrawTexture(Rect(150, 50, 120, 60), white, ScaleMode::StretchToFill, true, 0, {1, 0.8f, 0.2f, 0.6f}, {},
                     CornerRadii::All(8));
    gui->DrawTexture(Rect(20, 150, 90, 40), white, ScaleMode::StretchToFill, true, 0, {1, 1, 1, 0.7f},
                     EdgeWidths::All(3), CornerRadii::All(6));
  }
  void OnEndOfFrame() override {
    if (k->scribble == 0) return;
    --k->scribble;
    Image& f = GetApp().Framebuffer();
    for (int x = 30; x < 60; ++x) f.At(x, f.height - 20) = {255, 0, 255, 255};
  }
};

struct Change {
  const char* what;
  std::function<void(Knobs&, App&, HeadlessBackend&)> apply;
};

// Frames of the script: 4 frames, the change, 5 more. full: every frame cleared whole (nothing
// held). heldBefore: tiles left in place in the frames before the change.
std::vector<std::vector<Rgba8>> RunScript(const Change& change, bool full, int* heldBefore = nullptr) {
  HeadlessBackend::Options o;
  o.width = 300;
  o.height = 200;
  HeadlessBackend backend(o);
  TempDir dir;
  AppOptions options;
  options.persistentDataPath = dir.Path();
  App app(backend, options);
  app.SetClearColor({30, 40, 50, 255});
  app.ForceFullClear(full);
  Knobs k;
  GuiDriver::AttachTo(app);
  app.SetFirstScene([&](App& a) { a.Create<Painter>("Painter").k = &k; });
  app.Startup();
  std::vector<std::vector<Rgba8>> frames;
  for (int i = 0; i < 10; ++i) {
    if (i == 4) change.apply(k, app, backend);
    app.RunFrame();
    // Read through the const view: asking the app for its frame to write would count as a write.
    const App& view = app;
    frames.push_back(view.Framebuffer().pixels);
    if (heldBefore != nullptr && i < 4) *heldBefore += GuiDriver::Main()->GetGui().Canvas().HeldTiles();
  }
  app.Shutdown();
  GuiDriver::Detach();
  return frames;
}

TEST(FrameHold, HeldTilesMatchAFrameClearedWhole) {
  const Change changes[] = {
      {"nothing", [](Knobs&, App&, HeadlessBackend&) {}},
      {"a panel's colour", [](Knobs& k, App&, HeadlessBackend&) { k.panel.g = 0.51f; }},
      {"a panel moved", [](Knobs& k, App&, HeadlessBackend&) { k.panelX = 14; }},
      {"a panel closed", [](Knobs& k, App&, HeadlessBackend&) { k.panelShown = false; }},
      {"the world moved under a panel", [](Knobs& k, App&, HeadlessBackend&) { k.world = {0, 150, 120, 200}; }},
      {"the world gone", [](Knobs& k, App&, HeadlessBackend&) { k.world = {}; }},
      {"the clear colour", [](Knobs&, App& a, HeadlessBackend&) { a.SetClearColor({31, 40, 50, 255}); }},
      {"the window's size", [](Knobs&, App&, HeadlessBackend& b) { b.SetScreenSize(280, 210); }},
      {"a frame cleared whole", [](Knobs&, App& a, HeadlessBackend&) { a.ForceFullClear(true); }},
      {"pixels written after the GUI pass", [](Knobs& k, App&, HeadlessBackend&) { k.scribble = 2; }},
      {"the band height", [](Knobs& k, App&, HeadlessBackend&) { k.bandRows = 16; }},
      {"recording off", [](Knobs& k, App&, HeadlessBackend&) { k.recording = false; }},
      {"a screenshot", [](Knobs&, App& a, HeadlessBackend&) { a.CaptureScreenshot(a.PersistentDataPath() / "shot.png"); }},
  };
  for (int threads : {0, 3}) {
    GuiCanvas::SetBandRunner(threads == 0 ? GuiCanvas::BandRunner() : BandThreads(threads));
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(threads) + " threads");
      int held = 0;
      const auto frames = RunScript(c, false, &held);
      const auto expected = RunScript(c, true);
      EXPECT_GT(held, 0);
      ASSERT_EQ(frames.size(), expected.size());
      for (size_t i = 0; i < frames.size(); ++i) ASSERT_TRUE(frames[i] == expected[i]) << "frame " << i;
    }
  }
  GuiCanvas::SetBandRunner(nullptr);
}

// An 8 x 4 screen.
HeadlessBackend::Options Tiny() {
  HeadlessBackend::Options o;
  o.width = 8;
  o.height = 4;
  return o;
}

// The hold on its own: a held rectangle stays out of the clear while the clear colour and the
// size stay; a write announced over it, or the end of the GUI pass, clears it.
TEST(FrameHold, HeldRectanglesAreClearedWhenWrittenOverOrLeft) {
  HeadlessBackend backend(Tiny());
  App app(backend);
  const Rgba8 clear{9, 8, 7, 255}, ink{1, 1, 1, 1};
  app.SetClearColor(clear);
  app.Startup();
  app.RunFrame();
  std::vector<FrameHold::Held> rects;
  // Marks every pixel: '#' ink, '.' the clear colour.
  auto rows = [&] {
    std::string s;
    const Image& f = app.Framebuffer();
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x) s += f.At(x, y) == clear ? '.' : f.At(x, y) == ink ? '#' : '?';
      s += '/';
    }
    return s;
  };
  // Frame one: ink everywhere, two rectangles held.
  auto inkAndHold = [&](Rgba8 under) {
    for (Rgba8& p : app.Framebuffer().pixels) p = ink;
    rects = {{{0, 0, 2, 2}, under}, {{4, 2, 8, 4}, under}};
    app.Held().Hold(1, rects);
  };
  std::string seen;
  app.AddFrameHook(FramePhase::BeginFrame, [&](App&) { seen = rows(); });
  inkAndHold(clear);
  app.RunFrame();
  const std::string cleared = "......../......../......../......../";
  EXPECT_EQ(seen, "##....../##....../....####/....####/");
  EXPECT_EQ(rows(), cleared) << "left after the GUI pass";
  // A write announced over one clears it first; the other stays until the pass ends.
  inkAndHold(clear);
  std::string written;
  app.AddFrameHook(FramePhase::Render, [&](App& a) {
    a.Overwrite({1, 1, 2, 2});
    written = rows();
  });
  app.RunFrame();
  EXPECT_EQ(written, "......../" "......../" "....####/" "....####/");
  // Over another colour than the clear, or a frame of another size, nothing is held.
  inkAndHold({9, 8, 7, 254});
  app.RunFrame();
  EXPECT_EQ(seen, cleared);
  inkAndHold(clear);
  backend.SetScreenSize(8, 5);
  app.RunFrame();
  EXPECT_EQ(seen.find('#'), std::string::npos);
  app.Shutdown();
}

// A held rectangle is checked before it is left in place only when the frame was handed out
// after the ask: asked for to write after the GUI pass or between frames, or written over.
TEST(FrameHold, FrameHandedOutAfterTheAskIsExposed) {
  HeadlessBackend backend(Tiny());
  App app(backend);
  app.Startup();
  app.RunFrame();
  const App& view = app;
  std::vector<FrameHold::Held> rects;
  auto ask = [&] {
    rects = {{{0, 0, 2, 2}, app.ClearColor()}};
    app.Held().Hold(1, rects);
  };
  ask();
  EXPECT_FALSE(app.Held().Exposed());
  (void)view.Framebuffer();
  app.Overwrite({});
  EXPECT_FALSE(app.Held().Exposed()) << "read, or nothing written";
  (void)app.Framebuffer();
  EXPECT_TRUE(app.Held().Exposed()) << "asked for between frames";
  ask();
  EXPECT_FALSE(app.Held().Exposed()) << "a new ask";
  app.Overwrite({5, 0, 6, 1});
  EXPECT_TRUE(app.Held().Exposed()) << "written over after the ask";
  // Within the frame, before the GUI pass asks again, the frame is being drawn: writes there
  // are announced and clear what they meet.
  ask();
  bool during = true;
  app.AddFrameHook(FramePhase::Render, [&](App& a) {
    a.Framebuffer().At(7, 3) = {1, 2, 3, 4};
    a.Overwrite({7, 3, 8, 4});
    during = a.Held().Exposed();
  });
  bool after = false;
  app.AddFrameHook(FramePhase::EndOfFrame, [&](App& a) { after = a.Held().Exposed(); });
  app.RunFrame();
  EXPECT_FALSE(during);
  EXPECT_FALSE(after) << "no ask since the frame started";
  app.Shutdown();
}

}  // namespace
}  // namespace Engine
