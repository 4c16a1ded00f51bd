/*
 * Keeps worlds, pictures and the index as separate files in one folder, with the world files
 * deciding which slots count as kept. Loading tidies the index against those files, or rebuilds it
 * from their write times when it is missing or unreadable. Saving writes the index last, so an
 * exception from the world or picture write leaves the index file as it was.
 */
#include "app/worlds/CreationStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/session/SavedRecords.h"
#include "engine/core/DateTime.h"
#include "engine/storage/Files.h"
#include "media/PictureFile.h"

namespace Kestrum2D {

using Engine::Files;

namespace {

std::string SlotFile(const std::string& folder, int slot, const char* ext) {
  char name[32];
  std::snprintf(name, sizeof name, "world-%02d.%s", slot, ext);
  return (Files::Path(folder) / name).string();
}

// When the world file (or its backup) was last written, in seconds since 1970.
double WrittenAt(const std::string& path) {
  // The backup is consulted when the main file is absent or its time cannot be read; 0 means that
  // neither gave a time.
  for (const std::string& file : {path, path + ".bak"}) {
    try {
      if (Files::Exists(Files::Path(file))) return Files::LastWriteTimeUtc(Files::Path(file));
    } catch (const std::exception&) {
    }
  }
  return 0;
}

}  // namespace

std::string CreationStore::IndexPath() const { return (Files::Path(folder_) / "index.json").string(); }

std::string CreationStore::WorldPath(int slot) const { return SlotFile(folder_, slot, "json"); }

std::string CreationStore::ThumbPath(int slot) const { return SlotFile(folder_, slot, "png"); }

bool CreationStore::HasWorld(int slot) const { return SaveStore::Exists(WorldPath(slot)); }

CreationIndex CreationStore::Load(std::string* problem) const {
  const auto present = [this](int slot) { return HasWorld(slot); };
  try {
    if (!SaveStore::Exists(IndexPath())) {
      CreationIndex rebuilt = Rebuild();
      // A missing index is reported only if worlds were found; an empty folder simply yields an
      // empty index.
      if (!rebuilt.order.empty() && problem != nullptr) *problem = "Missing creations index";
      return rebuilt;
    }
    CreationIndex index = SaveStore::Read<CreationIndex>(IndexPath(), SavedRecords::Creations, &CreationIndex::Parse);
    index.Tidy(present);
    return index;
  } catch (const std::exception& e) {
    // Failures in reading, parsing or tidying all end here, and the caller still gets an index
    // built from the files.
    if (problem != nullptr) *problem = SaveStore::Reason(e);
    return Rebuild();
  }
}

CreationIndex CreationStore::Rebuild() const {
  struct Kept {
    int slot;
    double at;
  };
  std::vector<Kept> kept;
  for (int slot = 0; slot < CreationIndex::Slots; ++slot)
    if (HasWorld(slot)) kept.push_back({slot, WrittenAt(WorldPath(slot))});
  // Newest first. Equal times stay in slot order, and worlds with an unknown time of 0 sort behind
  // dated ones, so they count as the oldest.
  std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.at > b.at; });
  CreationIndex index;
  index.days.resize(CreationIndex::Slots);
  for (const Kept& k : kept) {
    index.order.push_back(k.slot);
    // An unknown time leaves the day empty instead of showing a day in 1970.
    if (k.at > 0) {
      const auto ms = static_cast<std::int64_t>(std::floor(k.at * 1000));
      index.days[static_cast<size_t>(k.slot)] = Engine::DateTime::FromUnixMilliseconds(ms, true).Format("yyyy-MM-dd");
    }
  }
  // A free slot first; with every slot kept, the oldest.
  index.next = kept.empty() ? 0 : kept.back().slot;
  // The lowest free slot wins: with 0, 1 and 3 kept, next becomes 2.
  for (int slot = 0; slot < CreationIndex::Slots; ++slot)
    if (std::find(index.order.begin(), index.order.end(), slot) == index.order.end()) {
      index.next = slot;
      break;
    }
  return index;
}

int CreationStore::Keep(CreationIndex& index, const std::string& worldJson, const std::vector<std::uint8_t>& png,
                        const std::string& today) const {
  // The same clamp as in CreationIndex::Keep, so the files and the index entry refer to the same
  // slot.
  const int slot = std::clamp(index.next, 0, CreationIndex::Slots - 1);
  Files::CreateDirectories(Files::Path(folder_));
  SaveStore::Write(WorldPath(slot), worldJson, SavedRecords::World);
  WritePictureFile(ThumbPath(slot), png);
  // The index in memory changes only after both files are written. Keep then reads this slot from
  // next and moves next on.
  index.next = slot;
  index.Keep(today);
  SaveStore::Write(IndexPath(), index.ToJson(), SavedRecords::Creations);
  return slot;
}

}  // namespace Kestrum2D
