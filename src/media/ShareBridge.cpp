/*
 * Tries the platform's share sheet first and the clipboard second, returning the message for the
 * player. The clipboard text is built before either attempt, so both kinds of sheet failure,
 * absent or throwing, lead to the same fallback. Failures along the way are logged as warnings.
 */
#include "media/ShareBridge.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"

namespace Kestrum2D {

std::string ShareBridge::ClipboardText(const std::string& text, const std::string& filePath) {
  std::error_code error;
  // With the error_code overload a failed lookup counts as no file, and the text goes alone.
  if (filePath.empty() || !std::filesystem::is_regular_file(filePath, error)) return text;
  const std::string path = std::filesystem::absolute(filePath, error).string();
  return text.empty() ? path : text + "\n" + path;
}

std::string ShareBridge::Share(const std::string& text, const std::string& filePath, const std::string& mime) {
  const std::string copied = ClipboardText(text, filePath);
  try {
    if (!PlatformSheet) throw std::runtime_error("No share sheet on this platform");
    return PlatformSheet(text, filePath, mime);
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Share fell back to the clipboard: ") + e.what());
  } catch (...) {
    Engine::Log::Warning("Share fell back to the clipboard: unknown error");
  }
  try {
    // An unset function tests false, so it ends in NotCopied just like a clipboard that refuses
    // the text.
    if (SetClipboard && SetClipboard(copied)) return Copied;
    Engine::Log::Warning("Clipboard unavailable");
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Clipboard unavailable: ") + e.what());
  }
  return NotCopied;
}

}  // namespace Kestrum2D
