#pragma once

#include <functional>
#include <string>

namespace Kestrum2D {

// The one way the game shares: a text, optionally with a picture file. The platform's share
// sheet gets it; when there is none (desktop) or it fails, the text goes to the clipboard, with
// the picture's full path on a line of its own when the picture exists.
class ShareBridge {
 public:
  // The platform's share sheet: returns the message for the player, throws when it cannot share.
  using Sheet = std::function<std::string(const std::string& text, const std::string& filePath, const std::string& mime)>;
  // True when the text is on the clipboard.
  using Clipboard = std::function<bool(const std::string& text)>;

  // None on desktop and in the browser.
  static inline Sheet PlatformSheet;
  static inline Clipboard SetClipboard;

  static constexpr const char* Copied = "Copied to the clipboard";
  static constexpr const char* NotCopied = "Could not share or copy this";

  // A short message for the notice line, empty when there is nothing to say. Never throws.
  static std::string Share(const std::string& text, const std::string& filePath, const std::string& mime);
  // What the clipboard gets in place of a share.
  static std::string ClipboardText(const std::string& text, const std::string& filePath);
};

}  // namespace Kestrum2D
