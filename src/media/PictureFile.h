#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Kestrum2D {

// Writes a picture whole: into "<path>.tmp", then moved over the file in one rename. A failed
// write leaves the file as it was and no temporary behind; it raises the storage error.
void WritePictureFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace Kestrum2D
