#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Kestrum2D {

// How progression reaches the rest of the game: the toast queue, analytics, the notice line and
// the sparkle cue, and the review-capture switches that hold toasts back. Unset hooks do nothing.
struct ProgressSignals {
  using Params = std::vector<std::pair<std::string, int>>;

  std::function<void(int code)> toast;
  std::function<std::size_t()> toastsWaiting;
  std::function<void(const std::string& event, const Params& params)> track;
  std::function<void(const std::string& text)> note;
  std::function<void()> sparkle;
  const bool* reviewCapture = nullptr;
  const bool* toastCapture = nullptr;

  bool Capturing() const { return reviewCapture != nullptr && *reviewCapture; }
  // Pushed unless review capture runs without toast capture.
  void Toast(int code) const {
    if (toast && (!Capturing() || (toastCapture != nullptr && *toastCapture))) toast(code);
  }
  // Pushed only outside review capture.
  void ToastOutsideCapture(int code) const {
    if (toast && !Capturing()) toast(code);
  }
  std::size_t ToastsWaiting() const { return toastsWaiting ? toastsWaiting() : 0; }
  void Track(const std::string& event, const Params& params) const {
    if (track) track(event, params);
  }
  void Note(const std::string& text) const {
    if (note) note(text);
  }
  void Sparkle() const {
    if (sparkle) sparkle();
  }
};

}  // namespace Kestrum2D
