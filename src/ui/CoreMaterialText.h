#pragma once

#include <array>
#include <string_view>

namespace Kestrum2D {

// Names and one-line descriptions of the 33 core materials, by code.
struct CoreMaterialText {
  std::string_view name;
  std::string_view info;

  static constexpr int Count = 33;
  static const std::array<CoreMaterialText, Count>& All();
};

}  // namespace Kestrum2D
