/*
 * Carries out whole-file operations with POSIX calls and std::filesystem, and the Fail helpers
 * turn error codes into the storage exceptions. Reads go through ReadInto and writes through
 * WriteRaw; Copy is built on these two, and Move falls back to Copy and Delete. Finished changes
 * raise one counter shared by all threads, while Step reports named steps to the Checkpoint hook.
 * WriteDurable flushes a file's contents but not its folder entry, so a caller that needs the name
 * on disk too must call SyncFolder afterwards.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace Engine {
namespace fs = std::filesystem;

namespace {

// Takes the error by value, since building the message may change errno. ENOTDIR counts as missing
// because a part of the path that should be a folder is not one.
[[noreturn]] void Fail(int error, const std::string& what, const fs::path& path) {
  std::string message = what + " " + path.string() + ": " + std::strerror(error);
  if (error == EACCES || error == EPERM || error == EROFS) throw AccessDeniedError(message);
  if (error == ENOENT || error == ENOTDIR) throw FileNotFoundError(message);
  throw IoError(message);
}

[[noreturn]] void Fail(const std::error_code& ec, const std::string& what, const fs::path& path) {
  // A code of 0 would read as success, so it becomes EIO and ends as an IoError.
  Fail(ec.value() ? ec.value() : EIO, what, path);
}

void Step(const char* name) {
  if (Files::Checkpoint) Files::Checkpoint(name);
}

// The release in Changed pairs with the acquire in Changes: a thread that sees the new count also
// sees what the writer stored in memory before raising it.
std::atomic<uint64_t> changes{0};

// After a change is done.
void Changed() { changes.fetch_add(1, std::memory_order_release); }

// Closes the descriptor on every way out, a throw included. It must not be copied, as both copies
// would close the same descriptor.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

// Follows links. An error, such as a folder that may not be searched, reads as false instead of
// throwing.
bool Files::Exists(const Path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

bool Files::IsLink(const Path& file) {
  std::error_code ec;
  // symlink_status looks at the entry itself, so a link whose target is gone still counts.
  return fs::is_symlink(fs::symlink_status(file, ec));
}

bool Files::DirectoryExists(const Path& folder) {
  std::error_code ec;
  return fs::is_directory(folder, ec);
}

namespace {

// Reads a whole file into `out`; with `own`, a link is refused and so is a file longer than
// `maxBytes` (also one that grows past it while it is read).
template <class Bytes>
void ReadInto(const fs::path& file, Bytes& out, bool own, std::uintmax_t maxBytes) {
  Fd f;
  f.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | (own ? O_NOFOLLOW : 0));
  if (f.fd < 0) {
    if (own && errno == ELOOP) throw IoError("Refusing the link " + file.string());
    Fail(errno, "Cannot open", file);
  }
  struct stat st {};
  // Asks about the open descriptor rather than the path, so the checks concern the very file that
  // is read.
  if (::fstat(f.fd, &st) != 0) Fail(errno, "Cannot read", file);
  // Opening a folder for reading succeeds, so it has to be turned away here.
  if (S_ISDIR(st.st_mode)) Fail(EISDIR, "Cannot read", file);
  if (own && !S_ISREG(st.st_mode)) throw IoError("Cannot read " + file.string() + ": not a plain file");
  const auto tooLarge = [&] {
    throw IoError("Cannot read " + file.string() + ": larger than " + std::to_string(maxBytes) + " bytes");
  };
  if (own && static_cast<std::uintmax_t>(st.st_size) > maxBytes) tooLarge();
  // The size is only a hint for the reservation; the loop reads until the end, whatever the size
  // said.
  if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  while (true) {
    ssize_t n = ::read(f.fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, "Cannot read", file);
    }
    if (n == 0) break;
    out.insert(out.end(), buffer, buffer + n);
    // A file of exactly maxBytes passes; a growing one is caught at most one buffer past the
    // limit.
    if (own && out.size() > maxBytes) tooLarge();
  }
}

}  // namespace

std::vector<uint8_t> Files::ReadAllBytes(const Path& file) {
  std::vector<uint8_t> bytes;
  // The limit of 0 has no effect here, because it is looked at only when own is true.
  ReadInto(file, bytes, false, 0);
  return bytes;
}

std::string Files::ReadAllText(const Path& file) {
  std::string text;
  ReadInto(file, text, false, 0);
  return text;
}

std::string Files::ReadOwnText(const Path& file, std::uintmax_t maxBytes) {
  std::string text;
  ReadInto(file, text, true, maxBytes);
  return text;
}

uint64_t Files::Changes() { return changes.load(std::memory_order_acquire); }

// Overwrites in place, or with durable makes a new file and flushes it. A throw midway leaves the
// bytes written so far, and the change count is not raised.
static void WriteRaw(const fs::path& file, const uint8_t* data, size_t size, bool durable = false) {
  Fd f;
  if (durable) {
    // A new file: any entry of that name goes first (unlink removes a link, not its target).
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) Fail(errno, "Cannot replace", file);
    // O_EXCL makes the open fail if an entry of that name has appeared since the unlink.
    f.fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  } else {
    f.fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  }
  if (f.fd < 0 && errno == ELOOP) throw IoError("Refusing to write through the link " + file.string());
  if (f.fd < 0) Fail(errno, "Cannot write", file);
  Step("write data");
  size_t done = 0;
  // write may take less than asked: of 10 bytes the first call may take 4, and the next then
  // starts at data + 4 with 6 left.
  while (done < size) {
    ssize_t n = ::write(f.fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, "Cannot write", file);
    }
    done += static_cast<size_t>(n);
    if (done < size) Step("write more data");
  }
  Step("close");
  if (durable && ::fsync(f.fd) != 0) Fail(errno, "Cannot write", file);
  // Taken out of f first, so that its destructor does not close the number again when close fails;
  // another thread may own it by then.
  int fd = f.fd;
  f.fd = -1;
  if (::close(fd) != 0) Fail(errno, "Cannot write", file);
  Changed();
}

void Files::WriteDurable(const Path& file, const std::string& text) {
  WriteRaw(file, reinterpret_cast<const uint8_t*>(text.data()), text.size(), true);
}

void Files::SyncFolder(const Path& folder) {
  Fd f;
  // An empty path, such as the parent of a bare file name, means the current folder.
  f.fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (f.fd < 0) Fail(errno, "Cannot open folder", folder);
  Step("flush folder");
  // Some file systems cannot flush a folder; their renames are as durable as they get.
  if (::fsync(f.fd) != 0 && errno != EINVAL && errno != ENOTSUP) Fail(errno, "Cannot flush folder", folder);
}

void Files::WriteAllBytes(const Path& file, const std::vector<uint8_t>& bytes) {
  WriteRaw(file, bytes.data(), bytes.size());
}

void Files::WriteAllText(const Path& file, const std::string& text) {
  WriteRaw(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void Files::Copy(const Path& from, const Path& to, bool overwrite) {
  if (!overwrite && fs::exists(fs::symlink_status(to))) Fail(EEXIST, "Cannot copy onto", to);
  // The source is read completely before the target is opened and truncated, so copying a file
  // onto itself keeps its contents.
  auto bytes = ReadAllBytes(from);
  WriteAllBytes(to, bytes);
}

void Files::Move(const Path& from, const Path& to, bool overwrite) {
  struct stat st {};
  if (::lstat(from.c_str(), &st) != 0) Fail(errno, "Cannot move", from);
  if (!overwrite && ::lstat(to.c_str(), &st) == 0) Fail(EEXIST, "Cannot move onto", to);
  Step("rename");
  if (::rename(from.c_str(), to.c_str()) == 0) return Changed();
  // EXDEV means the two paths lie on different file systems, the one case where copying helps.
  if (errno != EXDEV) Fail(errno, "Cannot move " + from.string() + " to", to);
  // The source goes only after the copy has succeeded. The write and the delete each raise the
  // change count themselves.
  Copy(from, to, true);
  Delete(from);
}

void Files::Delete(const Path& file) {
  Step("delete");
  if (::unlink(file.c_str()) == 0) return Changed();
  if (errno == ENOENT) return;
  Fail(errno, "Cannot delete", file);
}

void Files::CreateDirectories(const Path& folder) {
  std::error_code ec;
  // Returns before Changed, so an existing folder does not count as a change.
  if (fs::is_directory(folder, ec)) return;
  fs::create_directories(folder, ec);
  if (ec) Fail(ec, "Cannot create folder", folder);
  if (!fs::is_directory(folder, ec)) Fail(ENOTDIR, "Cannot create folder", folder);
  Changed();
}

void Files::DeleteDirectory(const Path& folder, bool recursive) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(folder, ec))) return;
  // remove_all deletes links inside the folder without following them; remove fails on a folder
  // that is not empty.
  if (recursive) fs::remove_all(folder, ec);
  else fs::remove(folder, ec);
  if (ec) Fail(ec, "Cannot delete folder", folder);
  Changed();
}

static std::vector<std::string> List(const fs::path& folder, bool directories) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) Fail(ec, "Cannot list", folder);
  std::vector<std::string> names;
  // When increment fails it sets ec and makes it the end iterator, so the loop stops and the check
  // after it reports the error.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) Fail(ec, "Cannot list", folder);
    // An entry whose type cannot be read is left out instead of failing the whole list. Links
    // count as what they point to.
    std::error_code typeError;
    bool isDir = it->is_directory(typeError);
    bool isFile = it->is_regular_file(typeError);
    if (directories ? isDir : isFile) names.push_back(it->path().filename().string());
  }
  if (ec) Fail(ec, "Cannot list", folder);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Files::ListFiles(const Path& folder) { return List(folder, false); }
std::vector<std::string> Files::ListDirectories(const Path& folder) { return List(folder, true); }

uint64_t Files::FileSize(const Path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) Fail(errno, "Cannot read", file);
  return static_cast<uint64_t>(st.st_size);
}

double Files::LastWriteTimeUtc(const Path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) Fail(errno, "Cannot read", file);
  // 10 s and 500000000 ns give 10.5. For present-day times a double resolves only about a quarter
  // of a microsecond, so close times can come out equal.
  return double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) * 1e-9;
}

}  // namespace Engine
