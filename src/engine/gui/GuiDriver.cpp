/*
 * Connects an App to the GUI. Each frame it turns the polled input into a list of GUI events, adds
 * repeats for held keys, and runs the GUI on the app's framebuffer. The constructor hooks Frame
 * into the app and gives the GUI its clipboard and drawing callbacks. The last pointer position
 * and the repeat times carry over between frames, so drags and repeats depend on Frame running
 * regularly. One driver for the process is kept behind AttachTo, Main and Detach.
 */
#include "engine/gui/GuiDriver.h"

#include <algorithm>
#include <memory>

#include "engine/core/App.h"
#include "engine/input/Input.h"
#include "engine/text/Utf8.h"

namespace Engine {

namespace {

// Modifiers reach the GUI as flags on events, so EventsFrom sends no KeyDown for them.
bool IsModifier(Key k) {
  switch (k) {
    case Key::LeftShift:
    case Key::RightShift:
    case Key::LeftControl:
    case Key::RightControl:
    case Key::LeftAlt:
    case Key::RightAlt:
    case Key::LeftCommand:
    case Key::RightCommand:
      return true;
    default:
      return false;
  }
}

std::unique_ptr<GuiDriver>& Attached() {
  static std::unique_ptr<GuiDriver> driver;
  return driver;
}

}  // namespace

GuiDriver::GuiDriver(App& app) : app_(app), appSerial_(app.Serial()) {
  gui_.AddClient([this] { app_.DispatchGui(); }, 0);
  gui_.getClipboard = [this] { return app_.GetBackend().GetClipboard(); };
  gui_.setClipboard = [this](const std::string& text) { app_.GetBackend().SetClipboard(text); };
  app_.SetGuiDriver([this](App&) { Frame(); });
}

GuiDriver::~GuiDriver() {
  if (detachOnDestroy_) app_.SetGuiDriver(nullptr);
}

// Calling this again for the same app returns the existing driver, with its GUI and repeat times
// intact.
GuiDriver& GuiDriver::AttachTo(App& app) {
  auto& attached = Attached();
  // A new app can take a gone app's address: the serial tells them apart.
  if (attached && &attached->app_ == &app && attached->appSerial_ == app.Serial()) return *attached;
  if (attached) attached->detachOnDestroy_ = false;  // its app may be gone already
  attached.reset();
  attached = std::make_unique<GuiDriver>(app);
  attached->detachOnDestroy_ = false;  // lives past its app at process exit
  return *attached;
}

GuiDriver* GuiDriver::Main() { return Attached().get(); }

void GuiDriver::Detach() {
  auto& attached = Attached();
  if (attached) attached->detachOnDestroy_ = false;
  attached.reset();
}

// Events come in a fixed order: mouse by button, wheel, keys, then text. All of them carry the
// pointer position and modifiers as they are now, whatever happened earlier in the frame.
std::vector<GuiEvent> GuiDriver::EventsFrom(const Input& input, int screenHeight, std::optional<Vec2> previousPointer) {
  std::vector<GuiEvent> events;
  const Vec2 mouse = input.MousePosition();
  // Input has y up, the GUI has y down: at a height of 600, a mouse y of 100 becomes 500.
  const Vec2 pixel(mouse.x, static_cast<float>(screenHeight) - mouse.y);
  const bool shift = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
  const bool control = input.GetKey(Key::LeftControl) || input.GetKey(Key::RightControl);
  const bool alt = input.GetKey(Key::LeftAlt) || input.GetKey(Key::RightAlt);
  const bool command = input.GetKey(Key::LeftCommand) || input.GetKey(Key::RightCommand);
  auto make = [&](GuiEventType type) {
    GuiEvent e;
    e.type = type;
    e.pixelPosition = pixel;
    e.shift = shift, e.control = control, e.alt = alt, e.command = command;
    return e;
  };
  // Without a previous position, as on the first frame, there is no drag.
  const bool moved = previousPointer.has_value() && !(*previousPointer == mouse);
  for (int b = 0; b < Input::MouseButtons; ++b) {
    if (input.GetMouseButtonDown(b)) {
      GuiEvent e = make(GuiEventType::MouseDown);
      e.button = b;
      events.push_back(e);
    } else if (input.GetMouseButton(b) && moved) {
      GuiEvent e = make(GuiEventType::MouseDrag);
      e.button = b;
      // The y difference is reversed to match y down: moving from 100 to 90 gives +10.
      e.delta = Vec2(mouse.x - previousPointer->x, previousPointer->y - mouse.y);
      events.push_back(e);
    }
    // Not an else: a press and release within one frame sends both MouseDown and MouseUp.
    if (input.GetMouseButtonUp(b)) {
      GuiEvent e = make(GuiEventType::MouseUp);
      e.button = b;
      events.push_back(e);
    }
  }
  if (input.WheelDelta() != 0) {
    GuiEvent e = make(GuiEventType::ScrollWheel);
    e.delta = Vec2(0, -input.WheelDelta());  // the input counts notches up; the GUI scrolls down
    events.push_back(e);
  }
  for (int k = 1; k < KeyCount; ++k) {
    const Key key = static_cast<Key>(k);
    if (IsModifier(key) || !input.GetKeyDown(key)) continue;
    GuiEvent e = make(GuiEventType::KeyDown);
    e.keyCode = key;
    events.push_back(e);
  }
  // Text comes as separate events with a character and no key set, so one key press can give two
  // KeyDown events.
  for (char32_t c : Utf8::ToCodePoints(input.InputString())) {
    if (c < 0x20 || c == 0x7F) continue;  // backspace and return arrive as keys
    GuiEvent e = make(GuiEventType::KeyDown);
    e.character = c;
    events.push_back(e);
  }
  return events;
}

void GuiDriver::AddKeyRepeats(const Input& input, double now, std::vector<GuiEvent>& events) {
  static constexpr Key kRepeating[] = {Key::Backspace, Key::Delete, Key::LeftArrow, Key::RightArrow};
  for (Key key : kRepeating) {
    // The time of the next repeat, or 0 when none is due. A key that is held without its press
    // having been seen here stays at 0 and does not repeat.
    double& next = repeatAt_[static_cast<size_t>(key)];
    if (input.GetKeyDown(key)) {
      next = now + kRepeatDelay;
    } else if (!input.GetKey(key)) {
      next = 0;
    } else if (next > 0 && now >= next) {
      // One repeat a frame at most: a slow frame does not burst.
      GuiEvent e;
      e.type = GuiEventType::KeyDown;
      e.keyCode = key;
      e.pixelPosition = events.empty() ? Vec2() : events.back().pixelPosition;
      e.shift = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
      e.control = input.GetKey(Key::LeftControl) || input.GetKey(Key::RightControl);
      e.alt = input.GetKey(Key::LeftAlt) || input.GetKey(Key::RightAlt);
      e.command = input.GetKey(Key::LeftCommand) || input.GetKey(Key::RightCommand);
      events.push_back(e);
      // Repeats missed in a slow frame are dropped. With an interval of 0.05, one due at 1.0 but
      // sent at 1.3 sets the next to 1.3, not 1.05.
      next = std::max(next + kRepeatInterval, now);
    }
  }
}

void GuiDriver::Frame() {
  gui_.SetTarget(&app_.Framebuffer());
  gui_.SetFrameHold(&app_.Held());
  const Input& input = app_.GetInput();
  auto events = EventsFrom(input, app_.Framebuffer().height, previousPointer_);
  AddKeyRepeats(input, app_.UnscaledTime(), events);
  // Must follow EventsFrom, which needs the old position; stored earlier, no movement would be
  // seen and no drags sent.
  previousPointer_ = input.MousePosition();
  const Vec2 mouse = input.MousePosition();
  // Worked out here as well, because a repeat added to an empty list has no pointer position to
  // copy.
  const Vec2 pointer(mouse.x, static_cast<float>(app_.Framebuffer().height) - mouse.y);
  for (auto& e : events)
    if (e.type == GuiEventType::KeyDown) e.pixelPosition = pointer;
  gui_.RunFrame(events, pointer);
}

}  // namespace Engine
