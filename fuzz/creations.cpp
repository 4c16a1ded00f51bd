// The creations index of My worlds, read and tidied as the gallery does, then written back.
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "FuzzInput.h"
#include "app/worlds/CreationIndex.h"

using namespace Kestrum2D;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CreationIndex index;
  try {
    index = CreationIndex::Parse(FuzzInput::Text(data, size));
  } catch (const std::exception&) {
    return 0;
  }
  index.Tidy([](int slot) { return slot % 3 != 1; });
  if (index.days.size() != CreationIndex::Slots || index.next < 0 || index.next >= CreationIndex::Slots) std::abort();
  for (int slot : index.order)
    if (slot < 0 || slot >= CreationIndex::Slots) std::abort();
  index.Keep("2026-01-01");
  CreationIndex::Parse(index.ToJson());
  return 0;
}
