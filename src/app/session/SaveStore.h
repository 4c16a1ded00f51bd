#pragma once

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

// Atomic file store: every saved record and world goes through Write; Read falls back to the
// previous contents (`<path>.bak`) when the current file is missing or refused, and puts the
// backup back in place.
//
// Every file is replaced by writing a temporary file, flushing it to disk and renaming it over
// the old one, so a process killed at any moment leaves the old or the new contents readable.
// A backup is only ever replaced by a file that can be read and holds text, and, when the
// caller gives `readable`, that `readable` accepts. Calls may come from any thread; they run one
// at a time.
class SaveStore {
 public:
  using Check = std::function<bool(const std::string&)>;
  static void Write(const std::string& path, const std::string& contents, const Check& readable = {});
  static bool Exists(const std::string& path);

  template <class T>
  static T Read(const std::string& path, const std::function<T(const std::string&)>& parse) {
    std::optional<T> value;
    ReadText(path, [&](const std::string& text) { value.emplace(parse(text)); });
    return std::move(*value);
  }


  // Copies the files directly in <oldRoot>/UserData to <newRoot>/UserData, keeping any file
  // already there.
  static void Migrate(const std::string& oldRoot, const std::string& newRoot);

 private:
  static void ReadText(const std::string& path, const std::function<void(const std::string&)>& accept);
  // Replaces `target` with `contents` through `<target>.tmp` and a rename.
  static void Replace(const std::string& target, const std::string& contents);
};

}  // namespace Kestrum2D
