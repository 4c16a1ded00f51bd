#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Json.h"

namespace Kestrum2D {

// How a player record reaches its file: the app's atomic store and plain reads for the checks.
template <class Record>
struct RecordFiles {
  using Parser = std::function<Record(const std::string&)>;
  // Writes through the store (temporary file, previous file to ".bak").
  std::function<void(const std::string& path, const std::string& text)> write;
  // Reads the file, else its backup, through the parser; the backup is put back when good.
  std::function<Record(const std::string& path, const Parser& parse)> read;
  // The file or its backup exists.
  std::function<bool(const std::string& path)> exists;
  // The whole text of one file, nothing when it is missing or unreadable.
  std::function<std::optional<std::string>(const std::string& path)> readText;
};

// True when the text reads as a record whose version is above the record's current one; false
// when it reads as null or does not read at all.
template <class Record>
bool ReadsAsNewerVersion(const std::string& json) {
  try {
    Engine::JsonValue j = Engine::Json::Parse(json);
    if (j.is_null()) return false;
    Record record;
    Engine::Json::FromJson(j, record);
    return record.version > Record::CurrentVersion;
  } catch (const std::exception&) {
    return false;
  }
}

// Reads a record kept as `path` and its backup: nothing when neither exists. Raises
// std::runtime_error(newer) when either reads as a newer version, and whatever the read or the
// parser raise. During review capture the file (else the backup) is parsed as it is and nothing
// is copied back.
template <class Record>
std::optional<Record> LoadRecord(const RecordFiles<Record>& files, const std::string& path, bool capturing,
                                 const typename RecordFiles<Record>::Parser& parse,
                                 const std::function<bool(const std::string&)>& newer, const char* newerMessage) {
  if (!files.exists(path)) return std::nullopt;
  for (const std::string& candidate : {path, path + ".bak"}) {
    std::optional<std::string> text = files.readText(candidate);
    if (text && newer(*text)) throw std::runtime_error(newerMessage);
  }
  if (!capturing) return files.read(path, parse);
  std::optional<std::string> text = files.readText(path);
  if (!text) text = files.readText(path + ".bak");
  if (!text) throw std::runtime_error("No readable saved state");
  return parse(*text);
}

// Writes a record's text; false with the warning retry + the error when the write failed.
template <class Record>
bool WriteRecord(const RecordFiles<Record>& files, const std::string& path, const std::string& text,
                 const char* retry) {
  try {
    files.write(path, text);
    return true;
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string(retry) + e.what());
    return false;
  }
}

}  // namespace Kestrum2D
