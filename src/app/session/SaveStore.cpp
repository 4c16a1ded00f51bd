#include "app/session/SaveStore.h"

#include <cstdint>
#include <filesystem>
#include <map>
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

// Size and modification time of a file as this process last wrote or parsed it: a file that
// still matches needs no second check before it becomes the backup.
struct Stamp {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type time{};
  bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> StampOf(const Files::Path& file) {
  std::error_code error;
  Stamp stamp{std::filesystem::file_size(file, error), {}};
  if (error) return std::nullopt;
  stamp.time = std::filesystem::last_write_time(file, error);
  if (error) return std::nullopt;
  return stamp;
}

std::map<std::string, Stamp>& Checked() {
  static std::map<std::string, Stamp> checked;
  return checked;
}

void Remember(const Files::Path& file) {
  if (std::optional<Stamp> stamp = StampOf(file)) Checked()[file.string()] = *stamp;
  else Checked().erase(file.string());
}

// The text of a file worth keeping as a backup: a plain file within its kind's size, not empty
// (no record is empty) and read back by its kind, unless it is still as this process wrote or
// read it.
std::optional<std::string> Keepable(const Files::Path& file, const RecordKind& kind) {
  if (Files::IsLink(file) || !Files::Exists(file)) return std::nullopt;
  try {
    const std::optional<Stamp> before = StampOf(file);
    std::string text = Files::ReadOwnText(file, kind.maxBytes);
    if (text.empty()) return std::nullopt;
    auto known = Checked().find(file.string());
    const bool checked = before && known != Checked().end() && known->second == *before;
    if (!checked && !kind.readable(text)) return std::nullopt;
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
  Remember(file);
}

void SaveStore::Write(const std::string& path, const std::string& contents, const RecordKind& kind) {
  std::lock_guard<std::recursive_mutex> hold(StoreLock());
  Files::Path target(path);
  if (target.has_parent_path()) Files::CreateDirectories(target.parent_path());
  // The current contents become the backup only when they could be read back; an empty or
  // unreadable file left by a crash never replaces a good backup.
  if (std::optional<std::string> current = Keepable(target, kind)) Replace(path + ".bak", *current);
  Replace(path, contents);
}

bool SaveStore::Exists(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(StoreLock());
  return Files::Exists(Files::Path(path)) || Files::Exists(Files::Path(path + ".bak"));
}

std::string SaveStore::Reason(const std::exception& error) {
  if (const auto* none = dynamic_cast<const NoReadableStateError*>(&error); none != nullptr && none->Inner()) {
    try {
      std::rethrow_exception(none->Inner());
    } catch (const std::exception& inner) {
      return inner.what();
    } catch (...) {
    }
  }
  return error.what();
}

void SaveStore::ReadText(const std::string& path, const RecordKind& kind,
                         const std::function<void(const std::string&)>& accept, ReadReport* report) {
  std::lock_guard<std::recursive_mutex> hold(StoreLock());
  std::exception_ptr first;
  const std::string candidates[] = {path, path + ".bak"};
  for (int i = 0; i < 2; ++i) {
    const Files::Path file(candidates[i]);
    if (!Files::IsLink(file) && !Files::Exists(file)) continue;
    try {
      const std::optional<Stamp> stamp = StampOf(file);
      const std::string text = Files::ReadOwnText(file, kind.maxBytes);
      accept(text);
      if (report != nullptr) {
        report->fromBackup = i == 1;
        report->currentError.clear();
        if (i == 1 && first) report->currentError = Reason(NoReadableStateError(first));
      }
      if (i == 0 && stamp) Checked()[path] = *stamp;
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
