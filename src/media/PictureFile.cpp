/*
 * Writes the bytes beside the target, then moves them over it, cleaning up on failure.
 */
#include "media/PictureFile.h"

#include <exception>

#include "engine/storage/Files.h"

namespace Kestrum2D {

using Engine::Files;

void WritePictureFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const Files::Path tmp(path + ".tmp");
  try {
    Files::WriteAllBytes(tmp, bytes);
    Files::Move(tmp, Files::Path(path), true);
  } catch (...) {
    // A failing delete is swallowed so that the caller still gets the first error.
    try {
      Files::Delete(tmp);
    } catch (const std::exception&) {
    }
    throw;
  }
}

}  // namespace Kestrum2D
