/*
 * Interprets the single numbers by which the interface names an item, splitting them by range.
 * Name and the notices look a number up in the table its range belongs to and give an empty string
 * when nothing is there. Migrate brings old species numbers into the present range.
 */
#include "ui/ItemTokens.h"

#include "life/tables/SpeciesTable.h"
#include "ui/CoreMaterialText.h"
#include "world/AddedMaterials.h"
#include "world/ElementCatalog.h"

namespace Kestrum2D {

bool ItemTokens::Valid(int token) {
  return (token >= 0 && token <= AddedMaterials::Last) ||
         (token >= LifeOffset && token < LifeOffset + SpeciesTable::Count);
}

int ItemTokens::Migrate(int token, int version) {
  // 200 becomes 1000, which is species 0. Running it again changes nothing, as the result lies
  // above 299.
  return version < 2 && token >= 200 && token <= 299 ? token + 800 : token;
}

std::string ItemTokens::Name(int token) {
  if (token > 999) {
    int species = token - LifeOffset;
    return SpeciesTable::Valid(species) ? std::string(SpeciesTable::At(species).Name) : std::string();
  }
  if (token > 150) {
    const AddedMaterial* added = AddedMaterials::ByCode(token);
    return added != nullptr ? added->Name : std::string();
  }
  // Negative tokens reach this point as well, so the lower bound guards the index.
  if (token >= 0 && token < CoreMaterialText::Count) return std::string(CoreMaterialText::All()[token].name);
  const Chemical* element = ElementCatalog::ByCode(token);
  return element != nullptr ? element->Name : std::string();
}

std::string ItemTokens::MaterialNotice(int code) {
  // Tested before the table, whose row 29 would otherwise answer.
  if (code == 29) return "Switch tool \u00b7 tap a switch to toggle it, or empty space to place one";
  if (code >= 0 && code < CoreMaterialText::Count) return std::string(CoreMaterialText::All()[code].info);
  if (const Chemical* element = ElementCatalog::ByCode(code)) return element->Description();
  if (const AddedMaterial* added = AddedMaterials::ByCode(code)) return added->Description;
  return std::string();
}

std::string ItemTokens::SpeciesNotice(int species) {
  return SpeciesTable::Valid(species) ? std::string(SpeciesTable::At(species).Behaviour) : std::string();
}

}  // namespace Kestrum2D
