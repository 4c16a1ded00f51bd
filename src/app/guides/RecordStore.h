#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/session/FramePacing.h"
#include "app/session/SaveStore.h"
#include "engine/storage/Files.h"
#include "progress/RecordFiles.h"

namespace Kestrum2D {

// A player record's file access through the app's atomic file store.
// `kind` is one of SavedRecords' kinds (they live for the whole run).
template <class Record, class Files = RecordFiles<Record>>
Files StoreFiles(const RecordKind& kind) {
  Files files;
  files.write = [&kind](const std::string& path, const std::string& text) {
    SaveStore::Write(path, text, kind);
    BrowserPersistence::Flush(false);
  };
  files.read = [&kind](const std::string& path, const std::function<Record(const std::string&)>& parse) {
    return SaveStore::Read<Record>(path, kind, parse);
  };
  files.exists = [](const std::string& path) { return SaveStore::Exists(path); };
  files.readText = [&kind](const std::string& path) -> std::optional<std::string> {
    try {
      if (!Engine::Files::Exists(Engine::Files::Path(path))) return std::nullopt;
      return Engine::Files::ReadOwnText(Engine::Files::Path(path), kind.maxBytes);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  return files;
}

}  // namespace Kestrum2D
