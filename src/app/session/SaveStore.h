#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace Kestrum2D {

// Raised by SaveStore::Read when neither the file nor its backup could be parsed. `Inner` is
// the first error met (none when neither file existed).
class NoReadableStateError : public std::runtime_error {
 public:
  explicit NoReadableStateError(std::exception_ptr inner)
      : std::runtime_error("No readable saved state"), inner_(std::move(inner)) {}
  const std::exception_ptr& Inner() const { return inner_; }

 private:
  std::exception_ptr inner_;
};

// What the store knows of one kind of record: the largest file it may be (a larger file is
// refused before it is read) and whether a text reads back as one. The kinds of the game are
// listed in SavedRecords.h.
struct RecordKind {
  std::uintmax_t maxBytes = 0;
  bool (*readable)(const std::string& text) = nullptr;
};

// Atomic file store: every saved record and world goes through Write; Read falls back to the
// previous contents (`<path>.bak`) when the current file is missing or refused, and puts the
// backup back in place.
//
// Every file is replaced by writing a temporary file, flushing it to disk and renaming it over
// the old one, so a process killed at any moment leaves the old or the new contents readable.
// A backup is only ever replaced by a file that its kind reads back. New files are created
// exclusively and links in the folder are never followed: a link where a record is expected
// counts as a damaged file. Calls may come from any thread; they run one at a time.
class SaveStore {
 public:
  // How a read went: whether the value came from the backup and, then, why the current file
  // was passed over (empty when it was missing).
  struct ReadReport {
    bool fromBackup = false;
    std::string currentError;
  };

  static void Write(const std::string& path, const std::string& contents, const RecordKind& kind);
  static bool Exists(const std::string& path);

  template <class T>
  static T Read(const std::string& path, const RecordKind& kind, const std::function<T(const std::string&)>& parse,
                ReadReport* report = nullptr) {
    std::optional<T> value;
    ReadText(path, kind, [&](const std::string& text) { value.emplace(parse(text)); }, report);
    return std::move(*value);
  }

  // The message of an error of Read: the first underlying error for "No readable saved state"
  // that has one, else the error's own.
  static std::string Reason(const std::exception& error);


  // Copies the files directly in <oldRoot>/UserData to <newRoot>/UserData, keeping any file
  // already there.
  static void Migrate(const std::string& oldRoot, const std::string& newRoot);

 private:
  static void ReadText(const std::string& path, const RecordKind& kind,
                       const std::function<void(const std::string&)>& accept, ReadReport* report);
  // Replaces `target` with `contents` through `<target>.tmp` and a rename.
  static void Replace(const std::string& target, const std::string& contents);
};

}  // namespace Kestrum2D
