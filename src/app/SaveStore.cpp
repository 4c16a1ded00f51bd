#include "app/SaveStore.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Kestrum2D {

namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw fs::filesystem_error("cannot open file", path, std::make_error_code(std::errc::io_error));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw fs::filesystem_error("cannot read file", path, std::make_error_code(std::errc::io_error));
  return text.str();
}

void WriteWhole(const fs::path& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw fs::filesystem_error("cannot create file", path, std::make_error_code(std::errc::io_error));
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  out.close();
  if (!out) throw fs::filesystem_error("cannot write file", path, std::make_error_code(std::errc::io_error));
}

bool IsAccessRefused(const std::error_code& code) {
  return code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
         code == std::errc::read_only_file_system;
}

}  // namespace

void SaveStore::Write(const std::string& path, const std::string& contents) {
  fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path());
  fs::path tmp(path + ".tmp");
  WriteWhole(tmp, contents);
  if (fs::exists(target)) {
    fs::copy_file(target, fs::path(path + ".bak"), fs::copy_options::overwrite_existing);
    fs::remove(target);
  }
  fs::rename(tmp, target);
}

bool SaveStore::Exists(const std::string& path) {
  std::error_code ignored;
  return fs::exists(fs::path(path), ignored) || fs::exists(fs::path(path + ".bak"), ignored);
}

void SaveStore::ReadText(const std::string& path, const std::function<void(const std::string&)>& accept) {
  std::exception_ptr first;
  const std::string candidates[] = {path, path + ".bak"};
  for (int i = 0; i < 2; ++i) {
    std::error_code ignored;
    if (!fs::exists(fs::path(candidates[i]), ignored)) continue;
    try {
      accept(ReadWhole(candidates[i]));
      if (i == 1) {
        try {
          fs::copy_file(candidates[1], fs::path(path), fs::copy_options::overwrite_existing);
        } catch (const fs::filesystem_error& e) {
          if (IsAccessRefused(e.code())) throw;
        }
      }
      return;
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  throw NoReadableStateError(first);
}

void SaveStore::Migrate(const std::string& oldRoot, const std::string& newRoot) {
  if (oldRoot == newRoot) return;
  fs::path from = fs::path(oldRoot) / "UserData";
  std::error_code ignored;
  if (!fs::is_directory(from, ignored)) return;
  fs::path to = fs::path(newRoot) / "UserData";
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    fs::path dest = to / entry.path().filename();
    if (fs::exists(dest)) continue;
    fs::copy_file(entry.path(), dest);
  }
}

}  // namespace Kestrum2D
