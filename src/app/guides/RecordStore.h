#pragma once

#include <optional>
#include <string>

#include "app/session/FramePacing.h"
#include "app/session/SaveStore.h"
#include "engine/storage/Files.h"
#include "progress/RecordFiles.h"

namespace Kestrum2D {

// A player record's file access through the app's atomic file store.
template <class Record>
RecordFiles<Record> StoreFiles() {
  RecordFiles<Record> files;
  files.write = [](const std::string& path, const std::string& text) {
    SaveStore::Write(path, text);
    BrowserPersistence::Flush(false);
  };
  files.read = [](const std::string& path, const typename RecordFiles<Record>::Parser& parse) {
    return SaveStore::Read<Record>(path, parse);
  };
  files.exists = [](const std::string& path) { return SaveStore::Exists(path); };
  files.readText = [](const std::string& path) -> std::optional<std::string> {
    try {
      if (!Engine::Files::Exists(Engine::Files::Path(path))) return std::nullopt;
      return Engine::Files::ReadAllText(Engine::Files::Path(path));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  return files;
}

}  // namespace Kestrum2D
