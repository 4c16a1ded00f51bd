// The preferences file, read at start-up.
#include <cstdint>
#include <fstream>

#include "FuzzInput.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = FuzzInput::Folder() / "prefs.json";
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // Preferences opens it. Truncation drops what the previous input left.
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Engine::Preferences prefs(file);
  prefs.GetString("name");
  prefs.GetInt("count");
  prefs.SetInt("count", 1);
  prefs.Save();
  return 0;
}
