/*
 * Runs the SDL backend against a real window and checks both directions: frames and sizes going
 * out, and events coming back as input. Tests push SDL events into the queue and call Poll, which
 * treats all that is waiting as one frame of input. The window tests need a display and are
 * skipped without one, while sound goes to SDL's dummy driver. Engine images and positions have y
 * pointing up, whereas SDL's events count from the top.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/input/Input.h"

using Engine::FrameEvents;
using Engine::Image;
using Engine::Input;
using Engine::Key;
using Engine::Rgba8;
using Engine::SdlBackend;
using Engine::TouchPhase;
using Engine::Vec2;

namespace {

class SdlBackendTest : public ::testing::Test {
 protected:
  // A skip here also keeps the test body from running, so the bodies can use backend without
  // checking it.
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "No X display (DISPLAY unset; run under Xvfb): window test skipped";
    // Must be set before the backend is created, since SDL reads the driver's name when it opens
    // audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Held for the whole run (never quit) so the system libraries SDL loads stay loaded and
    // their allocations stay nameable for the leak checker (see SdlWindowTest.cpp).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL video unavailable: " << SDL_GetError();
    SdlBackend::Options options;
    options.width = 320;
    options.height = 200;
    options.vsync = false;
    std::string error;
    backend = SdlBackend::Create(options, &error);
    ASSERT_TRUE(backend) << error;
    // Drop the window's own start-up events.
    FrameEvents ignored;
    backend->PollEvents(input, ignored);
  }

  // SDL copies the event into its queue, so a caller can change and reuse its own. The result is 1
  // when queued, 0 when filtered out and negative on an error.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  // One call is one frame: presses, releases and wheel movement hold for the poll that delivers
  // them.
  FrameEvents Poll() {
    FrameEvents events;
    backend->PollEvents(input, events);
    return events;
  }

  std::unique_ptr<SdlBackend> backend;
  Input input;
};

}  // namespace

TEST_F(SdlBackendTest, OpensAWindowAndPresentsAFrameThatReadsBackTheSame) {
  const int w = backend->ScreenWidth(), h = backend->ScreenHeight();
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 200);
  EXPECT_EQ(backend->SafeArea(), Engine::Rect(0, 0, 320, 200));
  Image frame(w, h, {20, 40, 60, 255});
  // The red row and the green corner make the picture uneven, so a flipped image or swapped colour
  // channels would fail the comparison. Alpha isn't compared.
  for (int x = 0; x < w; ++x) frame.At(x, 0) = {255, 0, 0, 255};  // bottom row red
  frame.At(w - 1, h - 1) = {0, 255, 0, 255};                       // top right green
  backend->Present(frame);
  Image shown;
  ASSERT_TRUE(backend->Window().ReadBack(shown));
  ASSERT_EQ(shown.width, w);
  ASSERT_EQ(shown.height, h);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    const Rgba8 a = frame.pixels[i], b = shown.pixels[i];
    ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "pixel " << i;
  }
  // A frame of another size is stretched over the window.
  backend->Present(Image(2, 2, {0, 0, 255, 255}));
  ASSERT_TRUE(backend->Window().ReadBack(shown));
  EXPECT_EQ(shown.At(160, 100), (Rgba8{0, 0, 255, 255}));

  EXPECT_GE(backend->Dpi(), 0.0f);
  EXPECT_FALSE(backend->DisplayModes().empty());
  EXPECT_GT(backend->CurrentDisplayMode().width, 0);
}

TEST_F(SdlBackendTest, ResizedWindowChangesTheScreenSize) {
  backend->SetWindowSize(400, 300);
  // The window system may apply the new size later, so events are polled for up to 50 * 10 ms,
  // ending as soon as the width arrives.
  for (int i = 0; i < 50 && backend->ScreenWidth() != 400; ++i) {
    Poll();
    SDL_Delay(10);
  }
  EXPECT_EQ(backend->ScreenWidth(), 400);
  EXPECT_EQ(backend->ScreenHeight(), 300);
  backend->Present(Image(400, 300, {9, 99, 199, 255}));
  Image shown;
  ASSERT_TRUE(backend->Window().ReadBack(shown));
  EXPECT_EQ(shown.width, 400);
  EXPECT_EQ(shown.At(399, 299), (Rgba8{9, 99, 199, 255}));
}

TEST_F(SdlBackendTest, SyntheticEventsArriveAsInput) {
  const unsigned id = backend->Window().WindowId();
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = id;
  e.motion.x = 10;
  e.motion.y = 20;
  Push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = id;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.state = SDL_PRESSED;
  e.button.x = 12;
  e.button.y = 30;
  Push(e);
  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = id;
  e.wheel.y = 1;
  e.wheel.preciseY = 1.0f;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Push(e);
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.windowID = id;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = SDL_SCANCODE_F7;
  Push(e);
  // The rest of the event stays from F7, so this is another press in the same window.
  e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
  Push(e);
  e = {};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = id;
  std::strcpy(e.text.text, "\xC3\xA9");  // é
  Push(e);

  FrameEvents events = Poll();
  EXPECT_FALSE(events.quit);
  // The button event came last, so its position replaces the motion's. SDL's y of 30 from the top
  // becomes 200 - 1 - 30 = 169 from the bottom.
  EXPECT_EQ(input.MousePosition(), (Vec2{12, 200 - 1 - 30}));  // y up, in pixels
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_FLOAT_EQ(input.WheelDelta(), 1.0f);
  EXPECT_TRUE(input.GetKeyDown(Key::F7));
  EXPECT_TRUE(input.GetKeyDown(Key::Backspace));
  // F7 adds no character. Backspace adds \b and stands before the text because it was pushed
  // first.
  EXPECT_EQ(input.InputString(), "\b\xC3\xA9");

  e = {};
  e.type = SDL_KEYUP;
  e.key.windowID = id;
  e.key.keysym.scancode = SDL_SCANCODE_F7;
  Push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.windowID = id;
  e.button.button = SDL_BUTTON_RIGHT;
  Push(e);
  Poll();
  EXPECT_TRUE(input.GetKeyUp(Key::F7));
  EXPECT_TRUE(input.GetMouseButtonUp(1));
  // The wheel was not turned again, so its movement doesn't carry over from the frame before.
  EXPECT_EQ(input.WheelDelta(), 0.0f);

  // A touch acts as the mouse: button 0 at the touch's pixel.
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 7;
  // Finger positions are fractions of the window: 0.25 * 320 = 80, and 0.5 * 200 = 100 from the
  // top, which is 200 - 1 - 100 = 99 from the bottom.
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.5f;
  Push(e);
  Poll();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{80, 99}));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  // The touch and finger numbers stay the same, so this continues the first touch instead of
  // starting a second.
  e.type = SDL_FINGERMOTION;
  e.tfinger.x = 0.5f;
  Push(e);
  Poll();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.MousePosition(), (Vec2{160, 99}));
  e.type = SDL_FINGERUP;
  Push(e);
  Poll();
  // A lifted finger is still listed in the frame where it ends, so its last phase can be read.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButtonUp(0));

  e = {};
  e.type = SDL_QUIT;
  Push(e);
  EXPECT_TRUE(Poll().quit);
}

TEST_F(SdlBackendTest, AudioDeviceIsFedByTheSource) {
  ASSERT_TRUE(backend->HasAudioDevice());
  EXPECT_GT(backend->AudioSampleRate(), 0);
  // Atomic because the audio source can be called from SDL's audio thread while the test waits
  // here.
  std::atomic<int> frames{0};
  backend->SetAudioSource([&](float* stereo, int n) {
    // A frame holds a left and a right sample, so n frames fill 2 * n floats.
    for (int i = 0; i < 2 * n; ++i) stereo[i] = 0;
    frames += n;
  });
  // Waits for the first callback for about two seconds at most, 200 * 10 ms.
  for (int i = 0; i < 200 && frames.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Detached while the counter still exists, because the lambda refers to this local variable.
  backend->SetAudioSource({});
  EXPECT_GT(frames.load(), 0);
}

// The star is three bytes in UTF-8, so the round trip covers more than plain ASCII.
TEST_F(SdlBackendTest, ClipboardRoundTrips) {
  EXPECT_TRUE(backend->SetClipboard("Quillory \xE2\x98\x85"));
  EXPECT_EQ(backend->GetClipboard(), "Quillory \xE2\x98\x85");
  EXPECT_FALSE(backend->OpenUrl(""));
}
