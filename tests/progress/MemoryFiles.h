#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "progress/RecordFiles.h"

namespace Kestrum2D {

// Files in memory with the store's backup rules: a write moves the file to ".bak", a read
// falls back to the backup and puts it back when it parses.
struct MemoryFiles {
  std::map<std::string, std::string> files;
  bool failWrites = false;
  int writes = 0;

  template <class Record>
  RecordFiles<Record> Hooks() {
    RecordFiles<Record> f;
    f.write = [this](const std::string& p, const std::string& text) {
      if (failWrites) throw std::runtime_error("disk full");
      ++writes;
      if (files.count(p)) files[p + ".bak"] = files[p];
      files[p] = text;
    };
    f.read = [this](const std::string& p, const typename RecordFiles<Record>::Parser& parse) {
      if (files.count(p)) {
        try {
          return parse(files[p]);
        } catch (const std::exception&) {
        }
      }
      if (files.count(p + ".bak")) {
        try {
          Record r = parse(files[p + ".bak"]);
          files[p] = files[p + ".bak"];
          return r;
        } catch (const std::exception&) {
        }
      }
      throw std::runtime_error("No readable saved state");
    };
    f.exists = [this](const std::string& p) { return files.count(p) != 0 || files.count(p + ".bak") != 0; };
    f.readText = [this](const std::string& p) -> std::optional<std::string> {
      auto it = files.find(p);
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
    return f;
  }
};

}  // namespace Kestrum2D
