#include "app/SaveStore.h"

#include <mutex>

#include "engine/storage/Files.h"

namespace Kestrum2D {

using Engine::Files;

namespace {

std::recursive_mutex& StoreLock() {
  static std::recursive_mutex lock;
  return lock;
}

Files::Path Folder(const Files::Path& file) { return file.has_parent_path() ? file.parent_path() : Files::Path("."); }

// The text of a file worth keeping as a backup: readable, not empty (no record is empty) and
// accepted by the caller's check.
std::optional<std::string> Keepable(const Files::Path& file, const SaveStore::Check& readable) {
  if (!Files::Exists(file)) return std::nullopt;
  try {
    std::string text = Files::ReadAllText(file);
    if (text.empty() || (readable && !readable(text))) return std::nullopt;
    return text;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

void SaveStore::Replace(const std::string& target, const std::string& contents) {
  const Files::Path file(target);
  const Files::Path tmp(target + ".tmp");
  Files::WriteDurable(tmp, contents);
  Files::Move(tmp, file, true);
  Files::SyncFolder(Folder(file));
}

void SaveStore::Write(const std::string& path, const std::string& contents, const Check& readable) {
  std::lock_guard<std::recursive_mutex> hold(StoreLock());
  Files::Path target(path);
  if (target.has_parent_path()) Files::CreateDirectories(target.parent_path());
  // The current contents become the backup only when they could be read back; an empty or
  // unreadable file left by a crash never replaces a good backup.
  if (std::optional<std::string> current = Keepable(target, readable)) Replace(path + ".bak", *current);
  Replace(path, contents);
}

bool SaveStore::Exists(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(StoreLock());
  return Files::Exists(Files::Path(path)) || Files::Exists(Files::Path(path + ".bak"));
}

void SaveStore::ReadText(const std::string& path, const std::function<void(const std::string&)>& accept) {
  std::lock_guard<std::recursive_mutex> hold(StoreLock());
  std::exception_ptr first;
  const std::string candidates[] = {path, path + ".bak"};
  for (int i = 0; i < 2; ++i) {
    if (!Files::Exists(Files::Path(candidates[i]))) continue;
    try {
      const std::string text = Files::ReadAllText(Files::Path(candidates[i]));
      accept(text);
      if (i == 1) {
        try {
          Replace(path, text);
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
  std::lock_guard<std::recursive_mutex> hold(StoreLock());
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
