/*
 * Picks the storage folder: on desktop the nearest folder, from dataPath upwards, that holds a
 * regular file named by marker, otherwise persistentDataPath.
 */
#include "engine/storage/StorageRoot.h"

#include <system_error>

namespace Engine {

std::filesystem::path StorageRoot::Choose(Platform platform, const std::filesystem::path& dataPath,
                                          const std::filesystem::path& persistentDataPath, std::string_view marker) {
  if (platform != Platform::Desktop || dataPath.empty()) return persistentDataPath;
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(dataPath, ec).lexically_normal();
  if (ec) return persistentDataPath;
  if (folder.has_relative_path() && folder.filename().empty()) folder = folder.parent_path();  // "a/b/" -> "a/b"
  while (true) {
    if (std::filesystem::is_regular_file(folder / marker, ec)) return folder;
    std::filesystem::path parent = folder.parent_path();
    // From "/a/b" the search tries "/a/b", "/a" and "/", which is its own parent and ends the
    // loop.
    if (parent == folder || parent.empty()) break;
    folder = parent;
  }
  return persistentDataPath;
}

}  // namespace Engine
