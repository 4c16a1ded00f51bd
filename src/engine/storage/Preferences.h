#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace Engine {

// Small named settings (strings and 32-bit integers) kept in memory and written to one JSON
// file by Save(). The file is read once, on construction; an unreadable file is set aside as
// "<file>.corrupt" with a warning and the store starts empty. Without a file the store lives in
// memory only.
class Preferences {
 public:
  Preferences() = default;
  explicit Preferences(std::filesystem::path file);

  bool HasKey(const std::string& key) const;
  // The stored value, or `fallback` when the key is missing or holds the other type.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int32_t value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the file when anything changed since the last save (through a temporary file, so a
  // failed save leaves the previous file whole). Throws IoError or AccessDeniedError.
  void Save();
  bool Dirty() const { return dirty_; }
  const std::filesystem::path& File() const { return file_; }

 private:
  using Value = std::variant<int32_t, std::string>;
  const Value* Find(const std::string& key) const;
  void Set(const std::string& key, Value value);

  std::filesystem::path file_;
  std::vector<std::pair<std::string, Value>> values_;  // in the order keys were first set
  bool dirty_ = false;
};

}  // namespace Engine
