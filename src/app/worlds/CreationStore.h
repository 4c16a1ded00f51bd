#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/worlds/CreationIndex.h"

namespace Kestrum2D {

// The files of "My worlds" in one folder: index.json, and per slot NN (00..11) the world
// world-NN.json and its picture world-NN.png.
class CreationStore {
 public:
  explicit CreationStore(std::string folder) : folder_(std::move(folder)) {}

  const std::string& Dir() const { return folder_; }
  std::string IndexPath() const;
  std::string WorldPath(int slot) const;
  std::string ThumbPath(int slot) const;
  bool HasWorld(int slot) const;

  // The index as saved, tidied against the world files present. An index that cannot be read
  // (or none at all while worlds are kept) is rebuilt from the world files, newest first, so the
  // next snap fills a free slot instead of overwriting a kept world; `problem` then says why.
  // The files on disk are not touched.
  CreationIndex Load(std::string* problem = nullptr) const;
  CreationIndex Rebuild() const;

  // Writes the world, then its picture, then the index with the slot moved to the front.
  // Raises on a storage error; what was written before stays, the index is written last.
  int Keep(CreationIndex& index, const std::string& worldJson, const std::vector<std::uint8_t>& png,
           const std::string& today) const;

 private:
  std::string folder_;
};

}  // namespace Kestrum2D
