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
class SaveStore {
 public:
  static void Write(const std::string& path, const std::string& contents);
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
};

}  // namespace Kestrum2D
