/*
 * Passes batches of tab-separated lines to ApplyPageEvents and checks what they leave behind.
 * Pointer, wheel, key, text and touch lines end up in Input; focus, pause and host messages end up
 * in FrameEvents. The first field selects the kind of event, and each batch stands for one frame.
 */
#include "engine/input/PageEvents.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

constexpr int W = 200, H = 100;

// The input lives on between batches, so held keys and touches carry over. The events are emptied
// each time, so focus and paused have a value only if this batch set them.
struct Frame {
  Input input;
  FrameEvents events;
  void Apply(std::string_view lines) {
    input.BeginFrame();
    events = {};
    ApplyPageEvents(lines, W, H, input, events);
  }
};

}  // namespace

TEST(PageEvents, PointerWheelAndKeysReachTheInput) {
  Frame f;
  // The d line carries its own position and overrides the m line before it. Its row 20 becomes 100
  // - 1 - 20 = 79.
  f.Apply("m\t10\t0\nd\t0\t10.5\t20\nw\t-1.5\nk\t1\tKeyA\t0\nc\ta\n");
  // Canvas rows count from the top; the screen's from the bottom.
  EXPECT_EQ(f.input.MousePosition(), (Vec2{10.5f, 79}));
  EXPECT_TRUE(f.input.GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(f.input.WheelDelta(), -1.5f);
  EXPECT_TRUE(f.input.GetKeyDown(Key::A));
  EXPECT_EQ(f.input.InputString(), "a");

  // A repeat types again but does not press again; Backspace and Enter type their characters.
  f.Apply("k\t1\tKeyA\t1\nk\t1\tBackspace\t0\nk\t1\tEnter\t0\nu\t0\t500\t-20");
  EXPECT_FALSE(f.input.GetKeyDown(Key::A));
  EXPECT_TRUE(f.input.GetKey(Key::A));
  EXPECT_TRUE(f.input.GetKeyDown(Key::Backspace));
  EXPECT_EQ(f.input.InputString(), "\b\n");
  EXPECT_TRUE(f.input.GetMouseButtonUp(0));
  // The 500 is limited to 199; row -20 flips to 119 and is limited to 99.
  EXPECT_EQ(f.input.MousePosition(), (Vec2{W - 1, H - 1}));  // off the canvas: kept on screen
}

TEST(PageEvents, TouchesFocusVisibilityAndHostMessages) {
  Frame f;
  // Losing focus lets go of what was held, so it comes first here.
  f.Apply("f\t0\nt\tb\t7\t50\t0\np\t1\nh\t\tSaveFailedFromBrowser\tQuotaExceededError\nh\tLumbra\tSetReducedMotion\t1");
  ASSERT_EQ(f.input.TouchCount(), 1);
  EXPECT_EQ(f.input.GetTouch(0).fingerId, 7);
  EXPECT_EQ(f.input.GetTouch(0).position, (Vec2{50, H - 1}));
  EXPECT_EQ(f.events.focus, false);
  EXPECT_EQ(f.events.paused, true);
  ASSERT_EQ(f.events.messages.size(), 2u);
  // The empty field between two tabs is kept as an empty target, so the message and argument do
  // not shift.
  EXPECT_EQ(f.events.messages[0].target, "");
  EXPECT_EQ(f.events.messages[0].message, "SaveFailedFromBrowser");
  EXPECT_EQ(f.events.messages[0].argument, "QuotaExceededError");
  EXPECT_EQ(f.events.messages[1].target, "Lumbra");
  EXPECT_EQ(f.events.messages[1].argument, "1");

  f.Apply("t\tm\t7\t60\t0\nf\t1\np\t0");
  EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(f.events.focus, true);
  EXPECT_EQ(f.events.paused, false);
  f.Apply("t\te\t7\t60\t0");
  EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Ended);
  // A batch without lines still begins a frame, and that drops the ended touch.
  f.Apply("");
  EXPECT_EQ(f.input.TouchCount(), 0);
}

TEST(PageEvents, MalformedLinesAreSkipped) {
  Frame f;
  // Covers missing fields, unknown kinds and flags, text in place of numbers, and numbers that are
  // not finite: nan, and 1e999, which overflows a double.
  const char* bad[] = {
      "m\tx\t1",       "m\t1",          "d\t0\t1",        "d\t9\t1\t1",      "w\t",
      "w\tnan",        "k\t2\tKeyA\t0", "k\t1\tKeyA",     "t\tz\t1\t1\t1",   "t\tb\tone\t1\t1",
      "f\tyes",        "p\t",           "h\tx\t\ty",      "h\tonly",         "zz\t1",
      "",              "\t\t\t",        "m\t1e999\t1",
  };
  for (const char* line : bad) {
    f.Apply(std::string(line) + "\nk\t1\tKeyZ\t0");  // the good line after it still counts
    SCOPED_TRACE(line);
    EXPECT_TRUE(f.input.GetKeyDown(Key::Z));
    EXPECT_FALSE(f.input.GetMouseButton(0));
    EXPECT_EQ(f.input.TouchCount(), 0);
    EXPECT_EQ(f.input.WheelDelta(), 0);
    EXPECT_TRUE(f.events.messages.empty());
    EXPECT_FALSE(f.events.focus.has_value());
    EXPECT_FALSE(f.events.paused.has_value());
    // The same input serves every line, so Z is let go here; otherwise it would still be held and
    // the next press would not count as a new one.
    f.Apply("k\t0\tKeyZ\t0");
  }
  // A button beyond the three the input knows moves the pointer only.
  f.Apply("d\t3\t5\t5");
  EXPECT_EQ(f.input.MousePosition(), (Vec2{5, H - 6}));
}

// A code must match in full and in case: keya and KeyAA give None. The two Enter keys stay
// distinct, as Return and KeypadEnter.
TEST(PageEvents, DomCodesMapToKeys) {
  const std::pair<const char*, Key> rows[] = {
      {"KeyA", Key::A},          {"KeyZ", Key::Z},         {"Digit0", Key::Alpha0}, {"Digit9", Key::Alpha9},
      {"F1", Key::F1},           {"F12", Key::F12},        {"Space", Key::Space},   {"Enter", Key::Return},
      {"BracketLeft", Key::LeftBracket}, {"Slash", Key::Slash}, {"ArrowLeft", Key::LeftArrow},
      {"ShiftRight", Key::RightShift},   {"NumpadEnter", Key::KeypadEnter}, {"Numpad7", Key::Keypad7},
      {"", Key::None},           {"keya", Key::None},      {"Fn", Key::None},       {"KeyAA", Key::None},
  };
  for (const auto& [code, key] : rows) EXPECT_EQ(KeyFromDomCode(code), key) << code;
}
