/*
 * Turns the text a web page queued into calls on Input and changes to FrameEvents. ApplyPageEvents
 * cuts the text into lines, and ApplyLine splits each one at its tabs and picks the action by the
 * one-letter first field. The small parsers check the numbers before they are used. Nothing is
 * kept between calls: lines take effect in their order, and Input settles how they combine within
 * a frame.
 */
#include "engine/input/PageEvents.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace Engine {

namespace {

struct Row {
  std::string_view code;
  Key key;
};

// Sorted by code for the binary search below.
constexpr Row kRows[] = {
    {"AltLeft", Key::LeftAlt}, {"AltRight", Key::RightAlt}, {"ArrowDown", Key::DownArrow},
    {"ArrowLeft", Key::LeftArrow}, {"ArrowRight", Key::RightArrow}, {"ArrowUp", Key::UpArrow},
    {"Backquote", Key::BackQuote}, {"Backslash", Key::Backslash}, {"Backspace", Key::Backspace},
    {"BracketLeft", Key::LeftBracket}, {"BracketRight", Key::RightBracket}, {"Comma", Key::Comma},
    {"ControlLeft", Key::LeftControl}, {"ControlRight", Key::RightControl}, {"Delete", Key::Delete},
    {"Digit0", Key::Alpha0}, {"Digit1", Key::Alpha1}, {"Digit2", Key::Alpha2}, {"Digit3", Key::Alpha3},
    {"Digit4", Key::Alpha4}, {"Digit5", Key::Alpha5}, {"Digit6", Key::Alpha6}, {"Digit7", Key::Alpha7},
    {"Digit8", Key::Alpha8}, {"Digit9", Key::Alpha9}, {"End", Key::End}, {"Enter", Key::Return},
    {"Equal", Key::Equals}, {"Escape", Key::Escape}, {"F1", Key::F1}, {"F10", Key::F10}, {"F11", Key::F11},
    {"F12", Key::F12}, {"F2", Key::F2}, {"F3", Key::F3}, {"F4", Key::F4}, {"F5", Key::F5}, {"F6", Key::F6},
    {"F7", Key::F7}, {"F8", Key::F8}, {"F9", Key::F9}, {"Home", Key::Home}, {"Insert", Key::Insert},
    {"KeyA", Key::A}, {"KeyB", Key::B}, {"KeyC", Key::C}, {"KeyD", Key::D}, {"KeyE", Key::E}, {"KeyF", Key::F},
    {"KeyG", Key::G}, {"KeyH", Key::H}, {"KeyI", Key::I}, {"KeyJ", Key::J}, {"KeyK", Key::K}, {"KeyL", Key::L},
    {"KeyM", Key::M}, {"KeyN", Key::N}, {"KeyO", Key::O}, {"KeyP", Key::P}, {"KeyQ", Key::Q}, {"KeyR", Key::R},
    {"KeyS", Key::S}, {"KeyT", Key::T}, {"KeyU", Key::U}, {"KeyV", Key::V}, {"KeyW", Key::W}, {"KeyX", Key::X},
    {"KeyY", Key::Y}, {"KeyZ", Key::Z}, {"MetaLeft", Key::LeftCommand}, {"MetaRight", Key::RightCommand},
    {"Minus", Key::Minus}, {"Numpad0", Key::Keypad0}, {"Numpad1", Key::Keypad1}, {"Numpad2", Key::Keypad2},
    {"Numpad3", Key::Keypad3}, {"Numpad4", Key::Keypad4}, {"Numpad5", Key::Keypad5}, {"Numpad6", Key::Keypad6},
    {"Numpad7", Key::Keypad7}, {"Numpad8", Key::Keypad8}, {"Numpad9", Key::Keypad9},
    {"NumpadAdd", Key::KeypadPlus}, {"NumpadDecimal", Key::KeypadPeriod}, {"NumpadDivide", Key::KeypadDivide},
    {"NumpadEnter", Key::KeypadEnter}, {"NumpadMultiply", Key::KeypadMultiply},
    {"NumpadSubtract", Key::KeypadMinus}, {"PageDown", Key::PageDown}, {"PageUp", Key::PageUp},
    {"Period", Key::Period}, {"Quote", Key::Quote}, {"Semicolon", Key::Semicolon},
    {"ShiftLeft", Key::LeftShift}, {"ShiftRight", Key::RightShift}, {"Slash", Key::Slash},
    {"Space", Key::Space}, {"Tab", Key::Tab},
};

// Stops the build when a row is out of place, as the binary search would then miss keys silently.
// The order is by character, so F10, F11 and F12 stand between F1 and F2.
static_assert(std::is_sorted(std::begin(kRows), std::end(kRows),
                             [](const Row& a, const Row& b) { return a.code < b.code; }));

// Keeps empty fields, so two tabs in a row give an empty field between them and an empty line
// gives one empty field. The views point into the text of line and are valid only as long as it
// is.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return out;
    start = tab + 1;
  }
}

bool Number(std::string_view text, float& out) {
  // from_chars for floats: the page writes plain decimals.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up, so "12px" and an empty field fail. from_chars also accepts
  // "inf" and "nan", which isfinite turns away. out may have changed even when the result is
  // false.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool Whole(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Canvas pixels (top left origin) to screen pixels (bottom left origin, y up), kept on screen.
bool Point(std::string_view xs, std::string_view ys, int w, int h, Vec2& out) {
  float x = 0, y = 0;
  if (!Number(xs, x) || !Number(ys, y)) return false;
  // The inner max keeps the upper bound from falling below 0 on a screen without size, since clamp
  // needs its bounds in order.
  x = std::clamp(x, 0.0f, static_cast<float>(std::max(0, w - 1)));
  y = std::clamp(y, 0.0f, static_cast<float>(std::max(0, h - 1)));
  // With h = 600, y 0 at the top becomes 599 and y 599 becomes 0.
  out = {x, static_cast<float>(h) - 1.0f - y};
  return true;
}

void ApplyLine(std::string_view line, int w, int h, Input& input, FrameEvents& events) {
  const auto f = Fields(line);
  if (f.empty() || f[0].size() != 1) return;
  Vec2 at;
  int n = 0;
  float v = 0;
  switch (f[0][0]) {
    case 'm':
      if (f.size() == 3 && Point(f[1], f[2], w, h, at)) input.SetMousePosition(at);
      break;
    case 'd':
    case 'u':
      if (f.size() == 4 && Whole(f[1], n) && Point(f[2], f[3], w, h, at)) {
        // The pointer moves before the button changes, so a click is seen at its own place. A
        // button number that Input does not have, such as 3, still moves the pointer.
        input.SetMousePosition(at);
        if (n >= 0 && n < Input::MouseButtons) input.SetMouseButton(n, f[0][0] == 'd');
      }
      break;
    case 'w':
      if (f.size() == 2 && Number(f[1], v)) input.AddWheel(v);
      break;
    case 'k': {
      if (f.size() != 4 || (f[1] != "1" && f[1] != "0")) break;
      const bool down = f[1] == "1";
      // An unknown code gives Key::None, which SetKey ignores.
      const Key key = KeyFromDomCode(f[2]);
      // Repeats stay away from SetKey: after ReleaseAll, a repeat of a key still physically down
      // would otherwise count as a new press.
      if (f[3] != "1") input.SetKey(key, down);
      // Editing keys reach text fields as characters, repeats included.
      if (down && key == Key::Backspace) input.AddText("\b");
      if (down && (key == Key::Return || key == Key::KeypadEnter)) input.AddText("\n");
      break;
    }
    case 'c':
      // Text that contains a tab splits into more than two fields, and the line is then skipped.
      if (f.size() == 2 && !f[1].empty()) input.AddText(std::string(f[1]));
      break;
    case 't': {
      if (f.size() != 5 || f[1].size() != 1 || !Whole(f[2], n) || !Point(f[3], f[4], w, h, at)) break;
      const char p = f[1][0];
      // Letters other than b, m and e all come out as Canceled here, so the check below has to run
      // before the phase is used.
      const TouchPhase phase = p == 'b' ? TouchPhase::Began : p == 'm' ? TouchPhase::Moved
                             : p == 'e' ? TouchPhase::Ended : TouchPhase::Canceled;
      // The mask clears the sign bit because Input keeps -1 for "no finger": an id of -1 becomes
      // 2147483647. The same page id gives the same result each time, so later events still find
      // their touch.
      if (p == 'b' || p == 'm' || p == 'e' || p == 'c') input.TouchEvent(n & 0x7fffffff, phase, at);
      break;
    }
    case 'f':
      if (f.size() == 2 && (f[1] == "1" || f[1] == "0")) {
        events.focus = f[1] == "1";
        // A page without focus gets no key-up events, so keys held at this moment would otherwise
        // stay held.
        if (f[1] == "0") input.ReleaseAll();
      }
      break;
    case 'p':
      if (f.size() == 2 && (f[1] == "1" || f[1] == "0")) events.paused = f[1] == "1";
      break;
    case 'h':
      // The message name must not be empty, while target and argument may be. The fields are views
      // into the caller's text, hence the string copies.
      if (f.size() == 4 && !f[2].empty()) events.messages.push_back({std::string(f[1]), std::string(f[2]), std::string(f[3])});
      break;
    default:
      break;
  }
}

}  // namespace

// Empty lines are passed over and the last line needs no line break. A carriage return is not
// removed and stays part of the last field.
void ApplyPageEvents(std::string_view lines, int screenWidth, int screenHeight, Input& input, FrameEvents& events) {
  size_t start = 0;
  while (start < lines.size()) {
    size_t end = lines.find('\n', start);
    if (end == std::string_view::npos) end = lines.size();
    if (end > start) ApplyLine(lines.substr(start, end - start), screenWidth, screenHeight, input, events);
    start = end + 1;
  }
}

Key KeyFromDomCode(std::string_view code) {
  auto it = std::lower_bound(std::begin(kRows), std::end(kRows), code,
                             [](const Row& r, std::string_view c) { return r.code < c; });
  // lower_bound finds the first code that is not less, which need not be equal: "F13" lands on
  // "F2" and so gives Key::None.
  return it != std::end(kRows) && it->code == code ? it->key : Key::None;
}

}  // namespace Engine
