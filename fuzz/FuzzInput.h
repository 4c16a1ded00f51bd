#pragma once
// Helpers shared by the fuzz targets.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace FuzzInput {

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// A folder of this process's own, in memory where the system has such a folder (file flushes
// cost nothing there), made once.
inline const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::error_code error;
    const auto base = std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                                      : std::filesystem::temp_directory_path();
    auto f = base / ("quillory-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

}  // namespace FuzzInput
