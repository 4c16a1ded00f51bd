/*
 * Builds the material catalogue once from the stored rows, then finds records by code through
 * direct indexing or by name through a linear scan.
 */
#include "world/AddedMaterials.h"

#include <string>

namespace Kestrum2D {

AddedMaterial::AddedMaterial(Element code, std::string name, std::string description, std::string_view hex,
                             MatterTrait traits)
    : Code(code), Name(std::move(name)), Description(std::move(description)), Traits(traits) {
  // The stored digits lack the "#" that is put back for the parser.
  if (!TryParseHtmlColor("#" + std::string(hex), Color)) Color = RgbaF{1, 0, 1, 1};
}

const std::vector<AddedMaterial>& AddedMaterials::All() {
  // The list is const and lives until the program ends, so pointers from ByCode and ByName stay
  // valid.
  static const std::vector<AddedMaterial> all = [] {
    std::vector<AddedMaterial> rows;
    rows.reserve(AddedMaterialRowCount);
    for (const AddedMaterialRow& row : AddedMaterialRows()) {
      rows.emplace_back(row.code, row.name, row.description, row.color, row.traits);
    }
    return rows;
  }();
  return all;
}

const AddedMaterial* AddedMaterials::ByCode(int code) {
  if (code < First || code > Last) return nullptr;
  // Relies on rows without gaps in code order: 151 is index 0 and 268 is index 117.
  return &All()[static_cast<size_t>(code - First)];
}

const AddedMaterial* AddedMaterials::ByName(std::string_view name) {
  for (const AddedMaterial& m : All()) {
    if (m.Name == name) return &m;
  }
  return nullptr;
}

}  // namespace Kestrum2D
