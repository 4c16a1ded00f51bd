#pragma once
#include <filesystem>
#include <string_view>

#include "engine/core/Platform.h"

namespace Engine {

// Where the app keeps its saved files. On a phone or in the browser: the persistent data
// folder. On desktop: the first folder, from the application's data folder itself up through
// its parents, that holds a file named `marker`; the persistent data folder when none does.
class StorageRoot {
 public:
  static std::filesystem::path Choose(Platform platform, const std::filesystem::path& dataPath,
                                      const std::filesystem::path& persistentDataPath,
                                      std::string_view marker = "AGENTS.md");
};

}  // namespace Engine
