#include "app/SaveStore.h"

#include "engine/storage/Files.h"

namespace Kestrum2D {

using Engine::Files;

void SaveStore::Write(const std::string& path, const std::string& contents) {
  Files::Path target(path);
  if (target.has_parent_path()) Files::CreateDirectories(target.parent_path());
  Files::Path tmp(path + ".tmp");
  Files::WriteAllText(tmp, contents);
  if (Files::Exists(target)) {
    Files::Copy(target, Files::Path(path + ".bak"), true);
    Files::Delete(target);
  }
  Files::Move(tmp, target, true);
}

bool SaveStore::Exists(const std::string& path) {
  return Files::Exists(Files::Path(path)) || Files::Exists(Files::Path(path + ".bak"));
}

void SaveStore::ReadText(const std::string& path, const std::function<void(const std::string&)>& accept) {
  std::exception_ptr first;
  const std::string candidates[] = {path, path + ".bak"};
  for (int i = 0; i < 2; ++i) {
    if (!Files::Exists(Files::Path(candidates[i]))) continue;
    try {
      accept(Files::ReadAllText(Files::Path(candidates[i])));
      if (i == 1) {
        try {
          Files::Copy(Files::Path(candidates[1]), Files::Path(path), true);
        } catch (const Engine::IoError&) {
          // The backup was read; putting it back can wait for the next write.
        }
      }
      return;
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  throw NoReadableStateError(first);
}

void SaveStore::Migrate(const std::string& oldRoot, const std::string& newRoot) {
  if (oldRoot == newRoot) return;
  Files::Path from = Files::Path(oldRoot) / "UserData";
  if (!Files::DirectoryExists(from)) return;
  Files::Path to = Files::Path(newRoot) / "UserData";
  Files::CreateDirectories(to);
  for (const std::string& name : Files::ListFiles(from)) {
    if (Files::Exists(to / name)) continue;
    Files::Copy(from / name, to / name, false);
  }
}

}  // namespace Kestrum2D
