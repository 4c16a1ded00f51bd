#pragma once

#include <string_view>

namespace Kestrum2D {

// The game's name wherever the interface shows it: the fallback wordmark, share texts and the
// picture folder.
inline constexpr std::string_view GameName = "Quillory";
inline constexpr std::string_view ShareTag = "#QuilloryLab";
inline constexpr std::string_view PictureFolder = "Pictures/Quillory";

}  // namespace Kestrum2D
