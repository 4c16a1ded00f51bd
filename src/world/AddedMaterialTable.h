#pragma once
#include <span>

#include "world/Element.h"
#include "world/MatterTrait.h"

namespace Kestrum2D {

// One added material as stored: code, display name, colour as six hexadecimal digits without
// "#", traits for the contact rules and the description shown when it is selected.
struct AddedMaterialRow {
  Element code;
  const char* name;
  const char* color;
  MatterTrait traits;
  const char* description;
};

// Number of stored rows; the added codes run from 151 to 150 + this.
inline constexpr int AddedMaterialRowCount = 118;

// The rows in code order.
std::span<const AddedMaterialRow> AddedMaterialRows();

}  // namespace Kestrum2D
