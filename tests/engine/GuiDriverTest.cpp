#include <gtest/gtest.h>

#include <new>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/App.h"
#include "engine/gui/GuiDriver.h"
#include "engine/input/Input.h"

namespace Engine {
namespace {

TEST(GuiDriver, OneEventPerInputOccurrenceInScreenPixelsYDown) {
  Input input;
  input.BeginFrame();
  input.SetMousePosition({30, 70});
  input.SetMouseButton(0, true);
  input.AddWheel(1);
  input.SetKey(Key::LeftShift, true);
  input.SetKey(Key::Backspace, true);
  input.AddText("a\b★");
  const auto events = GuiDriver::EventsFrom(input, 100, Vec2(30, 70));
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].type, GuiEventType::MouseDown);
  EXPECT_EQ(events[0].pixelPosition, Vec2(30, 30));
  EXPECT_TRUE(events[0].shift);
  EXPECT_EQ(events[1].type, GuiEventType::ScrollWheel);
  EXPECT_EQ(events[1].delta.y, -1);              // a notch up scrolls towards the top
  EXPECT_EQ(events[2].keyCode, Key::Backspace);  // modifiers alone send nothing
  EXPECT_EQ(events[3].character, U'a');
  EXPECT_EQ(events[4].character, U'★');
  // Held and moved: a drag; then the release.
  input.BeginFrame();
  input.SetMousePosition({40, 70});
  auto drag = GuiDriver::EventsFrom(input, 100, Vec2(30, 70));
  ASSERT_EQ(drag.size(), 1u);
  EXPECT_EQ(drag[0].type, GuiEventType::MouseDrag);
  EXPECT_EQ(drag[0].delta, Vec2(10, 0));
  input.BeginFrame();
  input.SetMouseButton(0, false);
  auto up = GuiDriver::EventsFrom(input, 100, Vec2(40, 70));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].type, GuiEventType::MouseUp);
  // Nothing happening: no events (the frame still gets its repaint).
  input.BeginFrame();
  EXPECT_TRUE(GuiDriver::EventsFrom(input, 100, Vec2(40, 70)).empty());
}

struct Counts {
  int repaints = 0, events = 0, taps = 0;
  Vec2 repaintPointer;
};

// Counts into the test's record: the app destroys its objects when it shuts down.
class Panel : public Component {
 public:
  explicit Panel(Counts& c) : counts(c) {}
  Counts& counts;
  void OnGUI() override {
    int& repaints = counts.repaints;
    int& events = counts.events;
    int& taps = counts.taps;
    Gui* gui = Gui::Current();
    ASSERT_NE(gui, nullptr);
    ++events;
    gui->matrix = Matrix2D::Scale({2, 2});
    if (gui->IsRepaint()) {
      ++repaints;
      counts.repaintPointer = gui->EventPosition();
    }
    gui->matrix = Matrix2D::Scale({2, 2});
    taps += gui->InvisibleButton(Rect(10, 10, 40, 20));
    gui->DrawTexture(Rect(10, 10, 40, 20), Gui::WhiteTexture(), ScaleMode::StretchToFill, true, 0, {1, 0, 0, 1}, {},
                     CornerRadii::All(6));
  }
};

TEST(GuiDriver, RunsTheAppsComponentsPerEventAndDrawsIntoTheFrame) {
  HeadlessBackend::Options options;
  options.width = 200;
  options.height = 100;
  options.frames = 4;
  HeadlessBackend backend(options);
  // A tap at GUI point (30, 20): pixel (60, 40), screen y up 100 - 40.
  backend.MovePointer(1, {60, 60});
  backend.Click(2, {60, 60});
  App app(backend);
  Counts counts;
  app.SetFirstScene([&](App& a) { a.Create<Panel>("panel", counts); });
  GuiDriver driver(app);
  app.Run();
  EXPECT_EQ(counts.repaints, 4);
  EXPECT_EQ(counts.events, 6);  // four repaints, the press and the release
  EXPECT_EQ(counts.taps, 1);
  EXPECT_EQ(counts.repaintPointer, Vec2(30, 20));  // repaints know the pointer, in local points
  const Image& shown = backend.LastFrame();
  EXPECT_EQ(shown.At(60, 100 - 1 - 40), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(shown.At(5, 5).r, 0);
}

class SearchBox : public Component {
 public:
  explicit SearchBox(std::string& t) : text(t) {}
  std::string& text;
  void OnGUI() override {
    Gui* gui = Gui::Current();
    gui->SetNextControlName("search");
    text = gui->TextField(Rect(0, 0, 200, 30), text, 64);
  }
};

TEST(GuiDriver, HeldBackspaceRepeatsAfterADelay) {
  HeadlessBackend::Options options;
  options.width = 200;
  options.height = 100;
  options.frames = 60;  // one second at 60 frames a second
  HeadlessBackend backend(options);
  backend.Click(1, {190, 90});  // into the field, caret at the end
  backend.PressKey(3, Key::Backspace);
  backend.ReleaseKey(60, Key::Backspace);
  std::string text = "abcdefghijklmnopqrstuvwxyz";
  App app(backend);
  app.SetFirstScene([&](App& a) { a.Create<SearchBox>("search", text); });
  GuiDriver driver(app);
  app.Run();
  // One deletion at the press, then one every 0.05 s after 0.45 s: frames 3..59 hold 0.95 s.
  EXPECT_GE(text.size(), 26u - 12u);
  EXPECT_LE(text.size(), 26u - 9u);
}

TEST(GuiDriver, AttachesOnceToTheApp) {
  HeadlessBackend::Options options;
  options.frames = 2;
  HeadlessBackend backend(options);
  Counts counts;
  {
    App app(backend);
    app.SetFirstScene([&](App& a) { a.Create<Panel>("panel", counts); });
    GuiDriver& driver = GuiDriver::AttachTo(app);
    EXPECT_EQ(&GuiDriver::AttachTo(app), &driver);
    EXPECT_EQ(GuiDriver::Main(), &driver);
    app.Run();
  }
  GuiDriver::Detach();
  EXPECT_EQ(GuiDriver::Main(), nullptr);
  EXPECT_EQ(counts.repaints, 2);
}

// An app made where a gone one lived gets its own driver, not the gone app's.
TEST(GuiDriver, ANewAppAtAGoneAppsAddressIsAttachedAgain) {
  HeadlessBackend::Options options;
  options.frames = 2;
  alignas(App) unsigned char place[sizeof(App)];
  Counts counts;
  for (int round = 0; round < 2; ++round) {
    HeadlessBackend backend(options);
    App* app = new (place) App(backend);
    app->SetFirstScene([&](App& a) { a.Create<Panel>("panel", counts); });
    GuiDriver::AttachTo(*app);
    app->Run();
    app->~App();
  }
  GuiDriver::Detach();
  EXPECT_EQ(counts.repaints, 4);
}

}  // namespace
}  // namespace Engine
