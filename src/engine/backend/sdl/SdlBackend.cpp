/*
 * Runs the app in an SDL window by translating SDL's events, clock and display data into the
 * engine's terms. Create starts the subsystems and opens the window and audio; the destructor
 * undoes this in reverse. Each frame, PollEvents drains SDL's queue through HandleEvent, which
 * converts positions to bottom-up framebuffer pixels before they reach Input. Present then shows
 * the image, pacing itself by Now and SleepUntil when the renderer cannot wait for the display.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/backend/sdl/SdlKeyMap.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace Engine {

namespace {

// Negative numerators become 0 and the denominator is at least 1, so the unsigned casts cannot
// wrap and the rate can be divided out.
DisplayMode ToDisplayMode(const SdlWindow::DisplayMode& m) {
  DisplayMode d;
  d.width = m.width;
  d.height = m.height;
  d.refreshNumerator = static_cast<uint32_t>(std::max(0, m.refreshNumerator));
  d.refreshDenominator = static_cast<uint32_t>(std::max(1, m.refreshDenominator));
  return d;
}

// SDL counts the middle button before the right one, while the indices here put right at 1 and
// middle at 2. Other buttons give -1, which the caller skips.
int MouseButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// SDL finger ids are 64-bit; the Input model keys touches by int.
int FingerId(SDL_FingerID id) { return static_cast<int>(static_cast<uint64_t>(id) & 0x7fffffff); }

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const Options& options, std::string* error) {
  // Touches come in as touches; Input turns the first into the mouse, so SDL must not as well.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The reverse is off too, so a mouse click does not also arrive as a finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("Cannot start the display: ") + SDL_GetError();
    return nullptr;
  }
  auto backend = std::make_unique<SdlBackend>();
  // Set as soon as SDL is running: if the window fails to open below, destroying backend shuts SDL
  // down again.
  backend->ownsSdl_ = true;
  backend->startCounter_ = SDL_GetPerformanceCounter();
  if (!backend->window_.Open(options.title, options.width, options.height, options.vsync)) {
    if (error) *error = "Cannot open a window: " + backend->window_.Error();
    return nullptr;
  }
  // SDL_TEXTINPUT events, the source of typed characters, arrive only while text input is on.
  SDL_StartTextInput();
  if (options.audio) {
    // Missing audio is logged and not treated as a failure; the app then runs without sound.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) Log::Warning(std::string("No audio: ") + SDL_GetError());
    else if (!backend->audio_.Open(48000)) Log::Warning("No audio device: " + backend->audio_.Error());
  }
  return backend;
}

SdlBackend::~SdlBackend() {
  // The device and window must go before the subsystems they belong to.
  audio_.Close();
  window_.Close();
  if (ownsSdl_) {
    // Audio may never have started, so it is quit only if it is running.
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

// Mouse events come in window units, which differ from pixels on high-density displays. With a
// 400x300 window over an 800x600 framebuffer, (100, 50) scales to (200, 100) and flips to (200,
// 499). A window size of 0 falls back to a scale of 1.
Vec2 SdlBackend::ToScreen(float x, float y) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_.Handle(), &ww, &wh);
  const int pw = ScreenWidth(), ph = ScreenHeight();
  const float sx = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
  // Pixel row r from the top is framebuffer row ph - 1 - r.
  return {x * sx, static_cast<float>(ph) - 1.0f - y * sy};
}

// Finger positions are fractions of the window. The outer edge would land one pixel outside, so it
// is pulled back: on 800x600, (1, 1) gives (800, -1) before the limits and (799, 0) after.
Vec2 SdlBackend::TouchToScreen(float x, float y) const {
  const float pw = static_cast<float>(ScreenWidth()), ph = static_cast<float>(ScreenHeight());
  const float px = std::clamp(x, 0.0f, 1.0f) * pw, py = std::clamp(y, 0.0f, 1.0f) * ph;
  return {std::min(px, pw - 1.0f), std::max(0.0f, ph - 1.0f - py)};
}

void SdlBackend::HandleEvent(const SDL_Event& e, Input& input, FrameEvents& events) {
  switch (e.type) {
    case SDL_QUIT:
      events.quit = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != window_.WindowId()) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: events.focus = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          events.focus = false;
          // Releases that happen while another window has focus may never arrive here, which would
          // leave keys and buttons stuck down.
          input.ReleaseAll();
          break;
        case SDL_WINDOWEVENT_MINIMIZED: events.paused = true; break;
        case SDL_WINDOWEVENT_RESTORED: events.paused = false; break;
        case SDL_WINDOWEVENT_CLOSE: events.quit = true; break;
        default: break;
      }
      break;
    case SDL_MOUSEMOTION:
      // Skips mouse events SDL made from touches, since the finger events already cover them.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input.SetMousePosition(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const int b = MouseButtonIndex(e.button.button);
      // The position is updated before the button so the press lands in the right place, and also
      // for buttons that have no index.
      input.SetMousePosition(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      if (b >= 0) input.SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      float dy = e.wheel.preciseY;
      // Flipped (natural) scrolling reports the opposite sign; undo it so the direction means the
      // same on all setups.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
      input.AddWheel(dy);  // SDL: positive away from the user, i.e. scrolled up
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const Key key = KeyFromSdlScancode(e.key.keysym.scancode);
      // Auto-repeat is not a new press, so key state changes only on the real one.
      if (!e.key.repeat) input.SetKey(key, down);
      // Editing keys reach text fields as characters, repeats included.
      if (down && key == Key::Backspace) input.AddText("\b");
      if (down && (key == Key::Return || key == Key::KeypadEnter)) input.AddText("\n");
      break;
    }
    case SDL_TEXTINPUT:
      input.AddText(e.text.text);
      break;
    case SDL_FINGERDOWN:
      input.TouchEvent(FingerId(e.tfinger.fingerId), TouchPhase::Began, TouchToScreen(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      input.TouchEvent(FingerId(e.tfinger.fingerId), TouchPhase::Moved, TouchToScreen(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      input.TouchEvent(FingerId(e.tfinger.fingerId), TouchPhase::Ended, TouchToScreen(e.tfinger.x, e.tfinger.y));
      break;
    default:
      break;
  }
}

void SdlBackend::PollEvents(Input& input, FrameEvents& events) {
  input.BeginFrame();
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, input, events);
}

void SdlBackend::Present(const Image& frame) {
  if (window_.Vsync() && !window_.VsyncEffective()) {
    // Vsync asked for but the renderer cannot wait for the display: keep to its refresh rate
    // instead of spinning.
    const SdlWindow::DisplayMode mode = window_.CurrentMode();
    // An unknown refresh rate counts as 60 Hz.
    const double hz = mode.refreshNumerator > 0 ? static_cast<double>(mode.refreshNumerator) / mode.refreshDenominator : 60.0;
    double now = Now();
    if (now < nextPresent_) {
      SleepUntil(nextPresent_);
      // Continuing from the planned time, not the actual wake-up, keeps small oversleeps from
      // adding up.
      now = nextPresent_;
    }
    // At 50 Hz, a frame shown at 1.000 sets the next to 1.020. One that comes late, at 1.030,
    // moves the schedule to 1.050 instead of rushing to catch up.
    nextPresent_ = now + 1.0 / hz;
  }
  window_.Present(frame);
}

double SdlBackend::Now() const {
  // The counters are subtracted as integers first, which keeps precision that large values would
  // lose as doubles.
  return static_cast<double>(SDL_GetPerformanceCounter() - startCounter_) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::SleepUntil(double time) {
  // Sleep most of the way, then yield for the last stretch: sleeps overshoot by a millisecond or so.
  for (;;) {
    const double left = time - Now();
    if (left <= 0) return;
    // With 10 ms left this sleeps 8.5 ms and leaves about 1.5 ms to the yielding loop.
    if (left > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.0015));
    else std::this_thread::yield();
  }
}

Rect SdlBackend::SafeArea() const {
  // Desktop windows have no cut-outs: the whole screen.
  return Rect(0, 0, static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight()));
}

DisplayMode SdlBackend::CurrentDisplayMode() const {
  SDL_DisplayMode m{};
  // A failed lookup returns a negative index; use the first display then.
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_.Handle()));
  // This query only detects failure, so the caller gets an exception; the mode returned comes from
  // the window.
  if (SDL_GetCurrentDisplayMode(display, &m) != 0)
    throw std::runtime_error(std::string("Cannot read the display mode: ") + SDL_GetError());
  return ToDisplayMode(window_.CurrentMode());
}

std::vector<DisplayMode> SdlBackend::DisplayModes() const {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_.Handle()));
  // Only a negative count is an error; zero modes pass on to the window's list.
  if (SDL_GetNumDisplayModes(display) < 0)
    throw std::runtime_error(std::string("Cannot read the display modes: ") + SDL_GetError());
  std::vector<DisplayMode> modes;
  for (const auto& m : window_.Modes()) modes.push_back(ToDisplayMode(m));
  return modes;
}

void SdlBackend::SetWindowSize(int width, int height) {
  // Sizes that are not positive, or a call without a window, are ignored silently.
  if (width > 0 && height > 0 && window_.Handle()) SDL_SetWindowSize(window_.Handle(), width, height);
}

std::string SdlBackend::GetClipboard() const {
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  // SDL allocated the text, so SDL has to free it, after the copy is made.
  SDL_free(text);
  return out;
}

bool SdlBackend::SetClipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

bool SdlBackend::OpenUrl(const std::string& url) {
  // SDL starts the desktop's opener with the URL as one argument (no shell).
  if (url.empty()) return false;
  return SDL_OpenURL(url.c_str()) == 0;
}

// Turns Create's null result into an exception carrying its error text. Only title and size are
// passed on; the remaining options keep their defaults.
std::unique_ptr<Backend> CreateSdlBackend(const WindowOptions& options) {
  SdlBackend::Options o;
  o.title = options.title;
  o.width = options.width;
  o.height = options.height;
  std::string error;
  auto backend = SdlBackend::Create(o, &error);
  if (!backend) throw std::runtime_error(error);
  return backend;
}

}  // namespace Engine
