#pragma once
#include <functional>
#include <optional>
#include <string>

namespace Morrowick::GameServices {

// A full-screen prompt of test mode: a card saying what a real service would do here, with up
// to three answers. The first answer wins. It answers itself (at once, without a card) when an
// automatic answer is set, in batch mode, or when there is no retained UI to draw it with.
class TestOverlay {
 public:
  static constexpr int SortingOrder = 32100;
  static constexpr const char* RootName = "Game Services test overlay";
  static constexpr const char* Banner = "TEST MODE · NOTHING IS CHARGED OR SENT";
  // Set by the host from "-vq-sim-auto" in test mode.
  static inline std::optional<bool> AutoAnswer;

  // Empty labels leave their buttons out. Confirm answers true, cancel false; fail calls
  // `failed` instead of `done`. With autoCompleteSeconds above 0 the card answers true by itself
  // after that much real time. Returns a call that closes the card unanswered (nothing once it
  // was answered).
  static std::function<void()> Show(const std::string& title, const std::string& detail, float autoCompleteSeconds,
                   const std::string& confirmLabel, const std::string& cancelLabel, std::function<void(bool)> done,
                   const std::string& failLabel = {}, std::function<void()> failed = {});
  // Open cards (tests and screenshots).
  static int OpenCount();
};

}  // namespace Morrowick::GameServices
