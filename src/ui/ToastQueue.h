#pragma once

#include <deque>

namespace Kestrum2D {

// Toast codes pushed from anywhere, shown one at a time in the order pushed, each for
// `Seconds` of unscaled time.
class ToastQueue {
 public:
  // The sound a toast starts with, and its gain.
  enum class Cue { None, Chime, RankUp, DailyDone, Sparkle };
  static Cue CueOf(int code);
  static float CueGain(Cue cue);

  static constexpr float Seconds = 3.2f;

  std::deque<int> pending;
  bool on = false;
  float startedAt = 0;
  int key = -1;  // the current code, -1 when none

  void Push(int code) { pending.push_back(code); }
  // Advances at `now`: retires an expired toast and starts the next one. Returns true when a
  // toast started this call (its cue is due). Nothing moves while `blocked` (review capture
  // without toast capture).
  bool Advance(float now, bool blocked);
  bool Visible(float now, bool blocked) const { return on && now - startedAt <= Seconds && !blocked; }
  // Drop-in and slide-out of the card: 0..1.06.
  static float Motion(float age, bool reducedMotion);
};

}  // namespace Kestrum2D
