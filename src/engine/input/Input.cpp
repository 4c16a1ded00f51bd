/*
 * Gathers the events of a frame into state that reads the same until the next BeginFrame. The
 * setters and TouchEvent record changes as they arrive; BeginFrame clears the one-frame edges and
 * then carries out the releases that were held back. Mouse buttons, keys and touches each hold
 * back a release that follows its press within a frame. A mirrored touch drives button 0 through
 * SetMouseButton, so both keep the same timing.
 */
#include "engine/input/Input.h"

namespace Engine {

void Input::BeginFrame() {
  pointerWithheld_ = false;
  // Cleared before the touch loop: a held-back touch end calls SetMouseButton(0, false), which
  // would put the release off for another frame if pressed_ were still set.
  pressed_ = {};
  released_ = {};
  for (int b = 0; b < MouseButtons; ++b) {
    if (pendingRelease_[b]) {
      pendingRelease_[b] = false;
      held_[b] = false;
      released_[b] = true;
    }
  }
  for (auto& k : keys_) {
    k.down = k.up = false;
    if (k.pendingUp) {
      k.pendingUp = false;
      k.held = false;
      k.up = true;
    }
  }
  wheel_ = 0;
  text_.clear();

  std::vector<Touch> kept;
  kept.reserve(touches_.size());
  for (auto& t : touches_) {
    // An ended touch has been readable for one frame by now, so it is dropped here.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.deltaPosition = {};
    if (t.pendingEnd != TouchPhase::Began) {
      TouchPhase end = t.pendingEnd;
      // Began stands for "no end waiting" in pendingEnd.
      t.pendingEnd = TouchPhase::Began;
      ApplyTouchEnd(t, end);
    } else {
      t.phase = TouchPhase::Stationary;
    }
    kept.push_back(t);
  }
  touches_ = std::move(kept);
}

void Input::SetMousePosition(Vec2 screen) { mouse_ = screen; }

void Input::SetMouseButton(int button, bool down) {
  if (!Valid(button)) return;
  if (down) {
    if (held_[button] && !pendingRelease_[button]) return;
    if (pendingRelease_[button]) {  // down, up and down again in one frame: stays held
      pendingRelease_[button] = false;
      // pressed_ is still set from the first press, so nothing else needs to change.
      return;
    }
    held_[button] = true;
    pressed_[button] = true;
  } else {
    if (!held_[button] || pendingRelease_[button]) return;
    if (pressed_[button]) {
      pendingRelease_[button] = true;
    } else {
      held_[button] = false;
      released_[button] = true;
    }
  }
}

void Input::AddWheel(float delta) { wheel_ += delta; }

void Input::SetKey(Key key, bool down) {
  size_t i = Index(key);
  // Slot 0 serves Key::None and out-of-range keys, so it must never read as held.
  if (i == 0) return;
  KeyState& k = keys_[i];
  if (down) {
    if (k.pendingUp) {
      k.pendingUp = false;
      return;
    }
    if (k.held) return;
    k.held = k.down = true;
  } else {
    if (!k.held || k.pendingUp) return;
    if (k.down) {
      k.pendingUp = true;
    } else {
      k.held = false;
      k.up = true;
    }
  }
}

void Input::AddText(const std::string& utf8) { text_ += utf8; }

Touch* Input::FindTouch(int fingerId) {
  for (auto& t : touches_)
    if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}

// Frees the mouse for the next touch that begins; a finger already down does not take it over.
void Input::MirrorRelease() {
  mouseFinger_ = -1;
  SetMouseButton(0, false);
}

void Input::ApplyTouchEnd(Touch& touch, TouchPhase phase) {
  touch.phase = phase;
  if (touch.fingerId == mouseFinger_) MirrorRelease();
}

void Input::TouchEvent(int fingerId, TouchPhase phase, Vec2 screen) {
  Touch* t = FindTouch(fingerId);
  switch (phase) {
    case TouchPhase::Began:
      if (t) {  // a new touch with a live id replaces it
        t->deltaPosition += screen - t->position;
        t->position = screen;
        return;
      }
      touches_.push_back({fingerId, screen, {}, TouchPhase::Began, TouchPhase::Began});
      if (touchesActAsMouse_ && mouseFinger_ < 0) {
        mouseFinger_ = fingerId;
        mouse_ = screen;
        SetMouseButton(0, true);
      }
      return;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (!t) return;
      // Adds up over the frame: moves from x 10 to 13 and then to 18 give a delta of 8.
      t->deltaPosition += screen - t->position;
      t->position = screen;
      // A touch that began this frame stays Began even when it moves, so its start is not missed.
      if (t->phase != TouchPhase::Began && t->deltaPosition != Vec2{}) t->phase = TouchPhase::Moved;
      if (fingerId == mouseFinger_) mouse_ = screen;
      return;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (!t) return;
      t->deltaPosition += screen - t->position;
      t->position = screen;
      if (fingerId == mouseFinger_) mouse_ = screen;
      if (t->phase == TouchPhase::Began) {
        t->pendingEnd = phase;
      } else {
        ApplyTouchEnd(*t, phase);
      }
      return;
  }
}

// Takes effect at once, with no release held back: a key pressed in this same frame reads both
// down and up.
void Input::ReleaseAll() {
  for (auto& t : touches_) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.pendingEnd = TouchPhase::Began;
    t.phase = TouchPhase::Canceled;
  }
  mouseFinger_ = -1;
  for (int b = 0; b < MouseButtons; ++b) {
    if (held_[b]) released_[b] = true;
    held_[b] = pendingRelease_[b] = false;
  }
  for (auto& k : keys_) {
    if (k.held) k.up = true;
    k.held = k.pendingUp = false;
  }
}

bool Input::AnyKeyDown() const {
  for (int b = 0; b < MouseButtons; ++b)
    if (GetMouseButtonDown(b)) return true;
  for (const auto& k : keys_)
    if (k.down) return true;
  return false;
}

bool Input::AnyKey() const {
  for (int b = 0; b < MouseButtons; ++b)
    if (GetMouseButton(b)) return true;
  for (const auto& k : keys_)
    if (k.held) return true;
  return false;
}

}  // namespace Engine
