/*
 * Supplies what the item drawer lists: its tabs, their categories and the entries that pass the
 * chosen category and the search text. Items folds the query, gathers the candidates of the tab
 * and keeps the matches, using CollectionItems for the Materials tab. Its entries mean different
 * things in different tabs, so Token has to turn an entry into an item token before it is used
 * outside its tab. No state is kept between calls; the caller brings it in a DrawerQuery.
 */
#include "ui/StudioItems.h"

#include <algorithm>

#include "life/tables/SpeciesTable.h"
#include "ui/ItemTokens.h"
#include "ui/UiPalette.h"
#include "world/AddedMaterials.h"
#include "world/ElementCatalog.h"
#include "world/InteractionCatalog.h"
#include "world/MatterTrait.h"

namespace Kestrum2D {

const std::array<std::string_view, 4> StudioItems::TabNames = {"Materials", "Elements", "Life", "Devices"};
const std::array<std::string_view, 4> StudioItems::TabGlyphs = {"Matter", "Atom", "Paw", "Power"};
// The position is the collection number that CollectionItems switches on, so the order here and
// the cases there must change together.
const std::array<std::string_view, 9> StudioItems::CollectionNames = {
    "Favourites", "Recent", "Essentials", "Water & ice", "Fire & fuel", "Earth & garden", "All life", "All materials",
    "New arrivals"};
const std::array<std::string_view, 5> StudioItems::GroupNames = {"All elements", "Gases", "Liquids", "Solids",
                                                                 "Reactive"};
// Items picks the first and the last two entries by position. The ones between are compared with a
// species' Category, so their spelling must match the species table.
const std::array<std::string_view, 13> StudioItems::LifeCategories = {
    "All life", "Humans", "Animals", "Pets", "Fish", "Insects", "Plants", "Dinosaurs", "Spiders", "Birds",
    "Objects", "Vehicles", "New arrivals"};
const std::array<int, 13> StudioItems::LifeCategoryPictures = {12, 7, 12, 1, 0, 4, 17, 6, 8, 13, 22, 61, 100};
const std::array<int, 10> StudioItems::Devices = {8, 27, 29, 28, 22, 25, 20, 30, 31, 32};

namespace {

// Material codes and species tokens share this list: 0 is Erase and 1001 is species 1.
const std::vector<int> Starter = {1, 2, 0, 4, 5, 14, 15, 16, 17, 18, 19, 1001, 1004, 1010, 1015, 1016, 1017, 1018,
                                  1019, 1125};
const std::vector<int> WaterCollection = {
    2,   9,   14,  15,  23,  19,  163, 174, 188, 199, 210, 211, 212,  213,  215,  220,  230,  231,  234,  235,  236,  246,  247,
    249, 250, 251, 252, 255, 257, 260, 261, 262, 265, 1000, 1020, 1029, 1035, 1038, 1039, 1068, 1069, 1122, 1123, 1129, 1167};
const std::vector<int> HeatCollection = {
    4,   5,   6,   7,   13,  20,  21,  26,  30,  31,  32,  160, 165, 177, 178, 179, 182, 186, 187, 194, 195, 196,
    198, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 221, 222, 223, 224, 225, 228, 229,
    231, 233, 234, 237, 238, 239, 240, 241, 242, 243, 244, 248, 258, 259, 260, 263, 266, 1079, 1128, 1168};
const std::vector<int> EarthCollection = {
    1,   3,   12,  16,  17,  18,  24,  151, 152, 153, 154, 167, 168, 169, 170, 171, 189, 190, 192, 193, 202,
    203, 204, 214, 215, 216, 217, 218, 219, 220, 225, 226, 227, 228, 230, 232, 233, 238, 243, 244, 245, 246,
    249, 250, 253, 254, 256, 262, 264, 266, 267, 268, 1005, 1015, 1016, 1017, 1024, 1026, 1027, 1028, 1125, 1126, 1169};

// A fixed set, so that trimming doesn't depend on the locale as isspace would.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

Engine::Color StudioItems::DrawerAccent(int group) {
  switch (group) {
    case 0: return UiPalette::toyAqua;
    case 1: return UiPalette::toyGrape;
    case 2: return UiPalette::toyMint;
    default: return UiPalette::toySun;
  }
}

std::vector<std::string_view> StudioItems::CategoryNames(int tab) {
  if (tab == 0) return {CollectionNames.begin(), CollectionNames.end()};
  if (tab == 1) return {GroupNames.begin(), GroupNames.end()};
  if (tab == 2) return {LifeCategories.begin(), LifeCategories.end()};
  return {};
}

int StudioItems::ChosenCategory(const DrawerQuery& q) {
  return q.tab == 0 ? q.collection : q.tab == 1 ? q.chemicalGroup : q.category;
}

std::string StudioItems::Fold(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && Blank(text[b])) ++b;
  while (e > b && Blank(text[e - 1])) --e;
  std::string out(text.substr(b, e - b));
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // U+00C0..U+00DE (but not the multiplication sign U+00D7): Latin capitals.
      unsigned char n = static_cast<unsigned char>(out[i + 1]);
      // UTF-8 puts these small letters 0x20 above their capitals in the second byte: C3 89 becomes
      // C3 A9. The text keeps its length.
      if (n >= 0x80 && n <= 0x9E && n != 0x97) out[i + 1] = static_cast<char>(n + 0x20);
      // Steps over the second byte, so it isn't read as a character of its own.
      ++i;
    }
  }
  return out;
}

// folded must already have gone through Fold, since just the text is folded here; an empty one
// matches anything.
bool StudioItems::Matches(std::string_view text, const std::string& folded) {
  return folded.empty() || Fold(text).find(folded) != std::string::npos;
}

// Favourites come in ascending order because they are held in a set, and recent items keep the
// caller's order. A null pointer for either gives an empty row.
std::vector<int> StudioItems::CollectionItems(const DrawerQuery& q) {
  switch (q.collection) {
    case 0: {
      std::vector<int> v;
      if (q.favourites) v.assign(q.favourites->begin(), q.favourites->end());
      return v;
    }
    case 1: return q.recent ? *q.recent : std::vector<int>{};
    case 2: return Starter;
    case 3: return WaterCollection;
    case 4: return HeatCollection;
    case 5: return EarthCollection;
    case 6: {
      std::vector<int> v;
      for (int s = 0; s < SpeciesTable::Count; ++s) v.push_back(ItemTokens::LifeOffset + s);
      return v;
    }
    case 7: {
      std::vector<int> v;
      for (int c = 1; c <= 32; ++c) v.push_back(c);
      // Erase, code 0, goes after the other core materials instead of first.
      v.push_back(0);
      for (int c = AddedMaterials::First; c <= AddedMaterials::Last; ++c) v.push_back(c);
      return v;
    }
    // Takes New arrivals and also a number outside the list.
    default: {
      std::vector<int> v;
      for (int c = AddedMaterials::First; c <= AddedMaterials::Last; ++c) v.push_back(c);
      return v;
    }
  }
}

std::vector<int> StudioItems::Items(const DrawerQuery& q) {
  const std::string folded = Fold(q.query);
  std::vector<int> out;
  if (q.tab == 0) {
    for (int token : CollectionItems(q))
      if (Matches(ItemTokens::Name(token), folded)) out.push_back(token);
  } else if (q.tab == 1) {
    for (const Chemical& c : ElementCatalog::All()) {
      bool group = q.chemicalGroup == 0 || (q.chemicalGroup == 1 && c.State == "Gas") ||
                   (q.chemicalGroup == 2 && c.State == "Liquid") || (q.chemicalGroup == 3 && c.State == "Solid") ||
                   (q.chemicalGroup == 4 && Has(InteractionCatalog::MaterialTraits(c.Code()), MatterTrait::ReactiveMetal));
      // The search runs over one string such as "Oxygen O 8", so a query of 8 also finds 18. The
      // entry is the number less one, which Token relies on.
      if (group && Matches(c.Name + " " + c.Symbol + " " + std::to_string(c.Number), folded)) out.push_back(c.Number - 1);
    }
  } else if (q.tab == 2) {
    // 12 with the present list, so 11 is Vehicles and 12 is New arrivals. A category outside 0 to
    // 12 keeps no species.
    const int last = static_cast<int>(LifeCategories.size()) - 1;
    for (int s = 0; s < SpeciesTable::Count; ++s) {
      const Species& row = SpeciesTable::At(s);
      // Without an isVehicle callback the Vehicles category stays empty.
      bool kept = q.category == 0 || (q.category == last && s > 99) ||
                  (q.category == last - 1 && q.isVehicle && q.isVehicle(s)) ||
                  (q.category > 0 && q.category < last - 1 && q.category < last && LifeCategories[q.category] == row.Category);
      if (kept && Matches(std::string(row.Name) + " " + std::string(row.Category), folded)) out.push_back(s);
    }
  } else {
    for (int code : Devices)
      if (Matches(ItemTokens::Name(code), folded)) out.push_back(code);
  }
  return out;
}

int StudioItems::DevicePreview(int code) {
  // Previews past the species are the device models: battery, lamp off and on, switch open and closed.
  switch (code) {
    case 27: return SpeciesTable::Count;
    case 28: return SpeciesTable::Count + 1;
    // Skips + 2, the lit lamp, to reach the open switch.
    case 29: return SpeciesTable::Count + 3;
    default: return -1;
  }
}

// Element entry 0 becomes 33, the first code after the core materials, and life entry 15 becomes
// 1015. Entries of the other tabs are tokens already.
int StudioItems::Token(int tab, int entry) {
  if (tab == 1) return entry + 1 + 32;
  if (tab == 2) return ItemTokens::LifeOffset + entry;
  return entry;
}

}  // namespace Kestrum2D
