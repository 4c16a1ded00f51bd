/*
 * Gives each test a folder of its own, which goes away with the object.
 */
#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("quillory-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A process that died may have left a folder with the same id and number.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // The overload with an error code keeps the destructor from throwing.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};
