/*
 * Resolves resource names to files under one process-wide root and reads the text ones. Until
 * SetRoot is given a folder, lookups find nothing; FindRootNear only returns a candidate and does
 * not set it. The root is an unguarded static, so set it before other threads start looking things
 * up.
 */
#include "engine/storage/Resources.h"

#include <system_error>

#include "engine/storage/Files.h"

namespace Engine {
namespace {
std::filesystem::path& RootPath() {
  static std::filesystem::path root;
  return root;
}

bool SafeName(const std::filesystem::path& name) {
  if (name.empty() || name.is_absolute() || name.has_root_name()) return false;
  // Compares whole components: "a..b" passes, while "a/../b" is refused although it stays inside
  // the root.
  for (const auto& part : name)
    if (part == "..") return false;
  return true;
}
}  // namespace

void Resources::SetRoot(std::filesystem::path folder) { RootPath() = std::move(folder); }
const std::filesystem::path& Resources::Root() { return RootPath(); }

std::filesystem::path Resources::FindRootNear(const std::filesystem::path& programFolder) {
  std::error_code ec;
  const std::filesystem::path up = programFolder.parent_path();
  // The error_code overload makes an unreadable candidate count as absent instead of throwing.
  for (const auto& candidate : {programFolder / "resources", up / "resources", up / InstalledFolder})
    if (std::filesystem::is_directory(candidate, ec)) return candidate;
  return {};
}

std::optional<std::filesystem::path> Resources::Find(std::string_view name, const std::vector<std::string>& extensions) {
  const std::filesystem::path relative(name);
  if (Root().empty() || !SafeName(relative)) return std::nullopt;
  const std::filesystem::path base = Root() / relative;
  if (Files::Exists(base)) return base;
  for (const auto& ext : extensions) {
    // Appends rather than replaces, so "a.b" becomes "a.b.json".
    std::filesystem::path candidate = base.string() + ext;
    if (Files::Exists(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  auto file = Find(name, {".json", ".txt", ".bytes"});
  if (!file) return std::nullopt;
  try {
    return Files::ReadAllText(*file);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace Engine
