#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/StorageError.h"

namespace Engine {

// Whole-file operations. Failures throw AccessDeniedError when the system refused access,
// FileNotFoundError when something is missing, and IoError for every other failure.
class Files {
 public:
  using Path = std::filesystem::path;

  static bool Exists(const Path& file);            // a regular file
  static bool IsLink(const Path& file);
  static bool DirectoryExists(const Path& folder);
  static std::vector<uint8_t> ReadAllBytes(const Path& file);
  static std::string ReadAllText(const Path& file);  // bytes as they are (UTF-8)
  // As ReadAllText for a file of the data folder: a link in its place is refused, never
  // followed, and so is a file larger than maxBytes, before any of it is read.
  static std::string ReadOwnText(const Path& file, std::uintmax_t maxBytes);
  // Replaces the file; creates it when missing (its folder must exist). A link in the file's
  // place is refused, never written through.
  static void WriteAllBytes(const Path& file, const std::vector<uint8_t>& bytes);
  static void WriteAllText(const Path& file, const std::string& text);
  // Writes a new file and puts it on disk (fsync) before it returns: whatever has the name
  // (a stale file, a planted link) is removed first and the file is created exclusively, so
  // nothing outside the folder is ever written.
  static void WriteDurable(const Path& file, const std::string& text);
  // Flushes a folder's entries (renames, new files) to disk.
  static void SyncFolder(const Path& folder);
  static void Copy(const Path& from, const Path& to, bool overwrite);
  // Renames; falls back to copy and delete across file systems. Without overwrite an existing
  // target is an IoError.
  static void Move(const Path& from, const Path& to, bool overwrite);
  // Deletes a file; a missing file is not an error.
  static void Delete(const Path& file);
  // Creates the folder and its parents; an existing folder is not an error.
  static void CreateDirectories(const Path& folder);
  // Deletes a folder, with everything in it when recursive; a missing folder is not an error.
  static void DeleteDirectory(const Path& folder, bool recursive);
  // Names of the regular files (or folders) directly inside a folder, sorted.
  static std::vector<std::string> ListFiles(const Path& folder);
  static std::vector<std::string> ListDirectories(const Path& folder);
  static uint64_t FileSize(const Path& file);
  // Last modification as seconds since 1970-01-01 UTC.
  static double LastWriteTimeUtc(const Path& file);

  // How many changes (writes, renames, deletes, new folders) have been made through this class
  // so far, on any thread: a store that mirrors the files elsewhere copies them when it grows.
  static uint64_t Changes();

  // Called before each step that changes a file (the data of a write, a rename, a delete, a
  // folder flush) with the step's name; tests stop the process there. Null in the game.
  static inline void (*Checkpoint)(const char* step) = nullptr;
};

}  // namespace Engine
