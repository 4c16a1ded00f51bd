/*
 * Shows queued messages one at a time and works out the sound and movement that go with them.
 * Advance returns true just on the call that starts a new one, so a caller can react once for
 * each.
 */
#include "ui/ToastQueue.h"

#include <algorithm>
#include <cmath>

namespace Kestrum2D {

bool ToastQueue::Advance(float now, bool blocked) {
  // Leaves a toast on screen untouched, though its time keeps running.
  if (blocked) return false;
  if (on && now - startedAt <= Seconds) return false;
  on = false;
  key = -1;
  if (pending.empty()) return false;
  key = pending.front();
  pending.pop_front();
  on = true;
  startedAt = now;
  return true;
}

ToastQueue::Cue ToastQueue::CueOf(int code) {
  if (code >= 0) return Cue::Chime;
  if (code == -1000 || code == -300 || (code <= -101 && code >= -199)) return Cue::RankUp;
  if (code == -800 || code == -500) return Cue::DailyDone;
  if (code == -600) return Cue::None;  // the snap plays its own sound
  return Cue::Sparkle;
}

float ToastQueue::CueGain(Cue cue) {
  switch (cue) {
    case Cue::RankUp: return 0.5f;
    case Cue::DailyDone: return 0.55f;
    case Cue::Sparkle: return 0.45f;
    default: return 1;
  }
}

float ToastQueue::Motion(float age, bool reducedMotion) {
  if (reducedMotion) return 1;
  // Overshoots towards 1.06 at 0.35 seconds, after which the value settles at 1.
  if (age < 0.35f) return 1.06f * std::sin(static_cast<float>(M_PI) / 2 * age / 0.35f);
  if (age > 2.9f) return std::clamp((Seconds - age) / 0.3f, 0.0f, 1.0f);
  return 1;
}

}  // namespace Kestrum2D
