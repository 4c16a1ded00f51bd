/*
 * Runs an app deterministically by replacing the clock, screen and input with values held in
 * memory. Script helpers store actions under a frame number through At; PollEvents advances the
 * frame and clock, then runs that frame's actions on the Input and FrameEvents it was given.
 * Present and Retire keep the latest image readable, first by pointer and then as a copy. Actions
 * must be added before their frame is polled, since earlier frames are not visited again.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

HeadlessBackend::HeadlessBackend() : HeadlessBackend(Options{}) {}

HeadlessBackend::HeadlessBackend(const Options& options) : options_(options) {
  if (options_.width <= 0 || options_.height <= 0) throw std::invalid_argument("Screen size must be positive");
  // The negated test also rejects NaN. Zero is allowed and holds the clock still.
  if (!(options_.frameTime >= 0)) throw std::invalid_argument("Frame time must not be negative");
}

void HeadlessBackend::PollEvents(Input& input, FrameEvents& events) {
  // Frame n starts n frame times after start-up (counted from the last change of frame time).
  ++frame_;
  // Multiplying from a base instead of adding each frame keeps rounding errors from piling up.
  now_ = base_ + double(frame_ - baseFrame_) * options_.frameTime;
  input.BeginFrame();
  // Actions of one frame run in the order they were added, so a later one can override an earlier
  // one. An action that adds another for the current frame gets it run in this same poll.
  auto [begin, end] = script_.equal_range(frame_);
  for (auto it = begin; it != end; ++it) it->second(input, events);
  // The limit counts the current frame: with 3, the third poll reports quit, and with 0 the first
  // one does.
  if (options_.frames >= 0 && frame_ >= options_.frames) events.quit = true;
}

void HeadlessBackend::Present(const Image& frame) {
  // Only the address is kept, so the image must be retired before it is destroyed.
  shown_ = &frame;
  ++presented_;
}

void HeadlessBackend::Retire(const Image& frame) {
  // Retiring some other image leaves the shown one alone.
  if (shown_ != &frame) return;
  last_ = frame;
  shown_ = nullptr;
}

void HeadlessBackend::SetFrameTime(double seconds) {
  if (!(seconds >= 0)) throw std::invalid_argument("Frame time must not be negative");
  // Restarts the count here so the clock does not jump. At frame 10 with 0.1 s frames the clock
  // reads 1.0; after a change to 0.5, frame 11 reads 1.0 + 1 * 0.5 = 1.5 rather than 5.5.
  base_ = now_;
  baseFrame_ = frame_;
  options_.frameTime = seconds;
}

Rect HeadlessBackend::SafeArea() const {
  if (hasSafeArea_) return safeArea_;
  return Rect(0, 0, float(options_.width), float(options_.height));
}

DisplayMode HeadlessBackend::CurrentDisplayMode() const {
  if (modesFail_) throw std::runtime_error("Display modes unavailable");
  if (hasModes_) return currentMode_;
  return DisplayMode{options_.width, options_.height, 60, 1};
}

std::vector<DisplayMode> HeadlessBackend::DisplayModes() const {
  if (modesFail_) throw std::runtime_error("Display modes unavailable");
  if (hasModes_) return modes_;
  return {CurrentDisplayMode()};
}

void HeadlessBackend::SetDisplayModes(DisplayMode current, std::vector<DisplayMode> modes) {
  currentMode_ = current;
  modes_ = std::move(modes);
  hasModes_ = true;
}

void HeadlessBackend::SetWindowSize(int width, int height) { SetScreenSize(width, height); }

void HeadlessBackend::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("Screen size must be positive");
  options_.width = width;
  options_.height = height;
}

bool HeadlessBackend::OpenUrl(const std::string& url) {
  urls_.push_back(url);
  return true;
}

std::vector<float> HeadlessBackend::RenderAudio(int frames) {
  // A negative count is raised to 0 before the cast, which would otherwise make it a huge size.
  // The zero fill is the silence returned when no source is installed.
  std::vector<float> samples(static_cast<size_t>(std::max(frames, 0)) * 2, 0.0f);
  if (audio_ && frames > 0) audio_(samples.data(), frames);
  return samples;
}

void HeadlessBackend::At(int frame, std::function<void(Input&, FrameEvents&)> action) {
  script_.emplace(frame, std::move(action));
}

void HeadlessBackend::MovePointer(int frame, Vec2 p) {
  At(frame, [p](Input& in, FrameEvents&) { in.SetMousePosition(p); });
}

void HeadlessBackend::PressMouse(int frame, int button, Vec2 p) {
  At(frame, [=](Input& in, FrameEvents&) {
    // The position goes first so that the button change happens at p.
    in.SetMousePosition(p);
    in.SetMouseButton(button, true);
  });
}

void HeadlessBackend::ReleaseMouse(int frame, int button, Vec2 p) {
  At(frame, [=](Input& in, FrameEvents&) {
    in.SetMousePosition(p);
    in.SetMouseButton(button, false);
  });
}

void HeadlessBackend::Click(int frame, Vec2 p, int button) {
  // Press and release fall in separate polls, so the app gets a frame with the button held.
  PressMouse(frame, button, p);
  ReleaseMouse(frame + 1, button, p);
}

void HeadlessBackend::TouchDown(int frame, int id, Vec2 p) {
  At(frame, [=](Input& in, FrameEvents&) { in.TouchEvent(id, TouchPhase::Began, p); });
}

void HeadlessBackend::TouchMove(int frame, int id, Vec2 p) {
  At(frame, [=](Input& in, FrameEvents&) { in.TouchEvent(id, TouchPhase::Moved, p); });
}

void HeadlessBackend::TouchUp(int frame, int id, Vec2 p) {
  At(frame, [=](Input& in, FrameEvents&) { in.TouchEvent(id, TouchPhase::Ended, p); });
}

void HeadlessBackend::Wheel(int frame, float delta) {
  At(frame, [=](Input& in, FrameEvents&) { in.AddWheel(delta); });
}

void HeadlessBackend::PressKey(int frame, Key key) {
  At(frame, [=](Input& in, FrameEvents&) { in.SetKey(key, true); });
}

void HeadlessBackend::ReleaseKey(int frame, Key key) {
  At(frame, [=](Input& in, FrameEvents&) { in.SetKey(key, false); });
}

void HeadlessBackend::TapKey(int frame, Key key) {
  PressKey(frame, key);
  ReleaseKey(frame + 1, key);
}

void HeadlessBackend::TypeText(int frame, const std::string& text) {
  At(frame, [=](Input& in, FrameEvents&) { in.AddText(text); });
}

void HeadlessBackend::SendHostMessage(int frame, const std::string& target, const std::string& message,
                                      const std::string& argument) {
  // The strings are captured by value because the action runs long after the caller's arguments
  // may be gone.
  At(frame, [=](Input&, FrameEvents& ev) { ev.messages.push_back({target, message, argument}); });
}

void HeadlessBackend::SetFocus(int frame, bool focus) {
  At(frame, [=](Input&, FrameEvents& ev) { ev.focus = focus; });
}

void HeadlessBackend::SetPaused(int frame, bool paused) {
  At(frame, [=](Input&, FrameEvents& ev) { ev.paused = paused; });
}

void HeadlessBackend::QuitAt(int frame) {
  At(frame, [](Input&, FrameEvents& ev) { ev.quit = true; });
}

}  // namespace Engine
