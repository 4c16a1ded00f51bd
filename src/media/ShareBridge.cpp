#include "media/ShareBridge.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace Kestrum2D {

std::string ShareBridge::Share(const std::string& text, const std::string& filePath, const std::string& mime) {
  try {
    if (!PlatformSheet) throw std::runtime_error("No share sheet on this platform");
    return PlatformSheet(text, filePath, mime);
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Share fell back to the clipboard: ") + e.what());
  } catch (...) {
    Engine::Log::Warning("Share fell back to the clipboard: unknown error");
  }
  try {
    if (SetClipboard && SetClipboard(text)) return Copied;
    Engine::Log::Warning("Clipboard unavailable");
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Clipboard unavailable: ") + e.what());
  }
  return NotCopied;
}

}  // namespace Kestrum2D
