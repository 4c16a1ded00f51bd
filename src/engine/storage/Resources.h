#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Files the app ships with, loaded by name relative to the resources folder ("Fonts/Inter-Regular",
// "game_services"). The launcher points the root at the "resources" folder found from the
// program's place (FindRootNear). Names are relative and may not climb out of the root.
class Resources {
 public:
  static void SetRoot(std::filesystem::path folder);
  static const std::filesystem::path& Root();
  // Where an installed game keeps its resources, from the install prefix.
  static constexpr const char* InstalledFolder = "share/games/quillory/resources";
  // The "resources" folder beside `programFolder` (a build tree links it there) or one level up
  // (a build folder inside the source tree), else the installed one: the program in
  // <prefix>/games or <prefix>/bin, its resources in <prefix>/InstalledFolder. Empty when none exists.
  static std::filesystem::path FindRootNear(const std::filesystem::path& programFolder);

  // The first existing file: the name as given, then with each extension (".json", ...).
  static std::optional<std::filesystem::path> Find(std::string_view name, const std::vector<std::string>& extensions);
  // A text resource: the name as given, then ".json", ".txt", ".bytes". Empty when missing or unreadable.
  static std::optional<std::string> LoadText(std::string_view name);
};

}  // namespace Engine
