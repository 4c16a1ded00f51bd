#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "world/AddedMaterialTable.h"
#include "world/Element.h"
#include "world/MatterTrait.h"
#include "world/RgbaF.h"

namespace Kestrum2D {

// One added material (codes 151 and up).
struct AddedMaterial {
  Element Code = Element::Empty;
  std::string Name;         // display name, unique
  std::string Description;  // shown when the material is selected
  RgbaF Color;              // display colour
  MatterTrait Traits = MatterTrait::None;

  // `hex` is six hexadecimal digits without "#"; text that does not parse gives magenta.
  AddedMaterial(Element code, std::string name, std::string description, std::string_view hex, MatterTrait traits);
};

// The catalogue of added materials, built once on first use.
class AddedMaterials {
 public:
  AddedMaterials() = delete;

  static constexpr int First = 151;         // first added code
  static constexpr int LastByteCode = 255;  // last added code that fits in one byte
  static constexpr int Last = 150 + AddedMaterialRowCount;

  // Trait shorthands.
  static constexpr MatterTrait S = MatterTrait::Solid;
  static constexpr MatterTrait L = MatterTrait::Liquid;
  static constexpr MatterTrait G = MatterTrait::Gas;
  static constexpr MatterTrait F = MatterTrait::Flammable;
  static constexpr MatterTrait O = MatterTrait::Organic;

  // The records in code order (index = code - First).
  static const std::vector<AddedMaterial>& All();
  // The record of an added code First..Last, else null.
  static const AddedMaterial* ByCode(int code);
  // The record whose display name is `name` ("Iron Filings"), else null.
  static const AddedMaterial* ByName(std::string_view name);
};

}  // namespace Kestrum2D
