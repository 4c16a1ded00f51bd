// The file store's read: a main file and a backup of any contents (the first input byte says
// which exist and where the input splits), read through a parse that refuses some of them, then
// a write over what was found.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "FuzzInput.h"
#include "app/session/SaveStore.h"

using namespace Kestrum2D;

namespace {

void Put(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

bool Accepted(const std::string& text) { return !text.empty() && text[0] != '!'; }
constexpr RecordKind Kind{4096, &Accepted};

std::string Parse(const std::string& text) {
  if (text.empty() || text[0] == '!') throw std::runtime_error("refused");
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  const std::string rest = FuzzInput::Text(data + 1, size - 1);
  const size_t split = rest.empty() ? 0 : (flags >> 2) % (rest.size() + 1);
  const std::string path = (FuzzInput::Folder() / "record.json").string();
  std::filesystem::remove(path);
  std::filesystem::remove(path + ".bak");
  std::filesystem::remove(path + ".tmp");
  if (flags & 1) Put(path, rest.substr(0, split));
  if (flags & 2) Put(path + ".bak", rest.substr(split));
  std::string found;
  try {
    found = SaveStore::Read<std::string>(path, Kind, Parse);
  } catch (const NoReadableStateError&) {
  }
  SaveStore::Write(path, "new", Kind);
  // What was readable before the write is the backup now.
  if (!found.empty() && SaveStore::Read<std::string>(path + ".bak", Kind, Parse) != found) std::abort();
  if (SaveStore::Read<std::string>(path, Kind, Parse) != "new") std::abort();
  return 0;
}
