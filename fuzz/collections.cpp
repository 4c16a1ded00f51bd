// The collections file (starred and recent items, reduced motion), loaded as the drawer loads it
// and saved again.
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "ui/Collections.h"
#include "ui/ItemTokens.h"

using namespace Kestrum2D;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string file = FuzzInput::Text(data, size);
  Collections c;
  c.path = "collections.json";
  c.store.exists = [](const std::string&) { return true; };
  c.store.read = [&](const std::string&) { return file; };
  c.store.write = [&](const std::string&, const std::string& text) { file = text; };
  c.Load();
  for (int token : c.favourites)
    if (!ItemTokens::Valid(token)) __builtin_trap();
  if (static_cast<int>(c.recent.size()) > Collections::RecentLimit) __builtin_trap();
  c.Save();
  return 0;
}
