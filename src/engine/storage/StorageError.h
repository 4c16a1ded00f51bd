#pragma once
#include <stdexcept>
#include <string>

namespace Engine {

// A file operation failed for a reason of the device or the file system (missing file, full
// disk, broken medium). Messages name the operation and the path.
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file or folder does not exist.
class FileNotFoundError : public IoError {
 public:
  using IoError::IoError;
};

// The system refused access (permissions, read-only medium). Not an IoError: the caller can tell
// a refusal from a failure.
class AccessDeniedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Engine
