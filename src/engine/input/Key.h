/*
 * Numbers the keys so that a key can serve directly as an array index, as Input uses it.
 */
#pragma once
#include <cstdint>

namespace Engine {

// Keyboard keys by their position on a US layout.
enum class Key : uint16_t {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Space, Return, Escape, Backspace, Tab, Delete, Insert,
  Period, Comma, Slash, Backslash, Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, BackQuote,
  PageUp, PageDown, Home, End,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadEnter,
  // Must stay last: KeyCount, and with it the size of Input's key array, comes from its value.
  // Input::Index would treat a key placed after it as None.
  Count
};

constexpr int KeyCount = static_cast<int>(Key::Count);

}  // namespace Engine
