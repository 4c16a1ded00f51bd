#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/Color.h"

namespace Kestrum2D {

// What the drawer's item row shows: the tab, its category and the search text.
struct DrawerQuery {
  int tab = 0;            // 0 Materials, 1 Elements, 2 Life, 3 Devices
  int collection = 2;     // Materials category
  int chemicalGroup = 0;  // Elements category
  int category = 0;       // Life category
  std::string query;
  const std::set<int>* favourites = nullptr;
  const std::vector<int>* recent = nullptr;
  // Whether a species is a wheeled vehicle (the Life tab's "Vehicles").
  std::function<bool(int)> isVehicle;
};

// The drawer's catalogue: tabs, categories, the static collections and the filtered item row.
struct StudioItems {
  static constexpr int TabCount = 4;
  static const std::array<std::string_view, 4> TabNames;
  static const std::array<std::string_view, 4> TabGlyphs;
  static const std::array<std::string_view, 9> CollectionNames;
  static const std::array<std::string_view, 5> GroupNames;
  static const std::array<std::string_view, 13> LifeCategories;
  static const std::array<int, 13> LifeCategoryPictures;
  static const std::array<int, 10> Devices;

  static Engine::Color DrawerAccent(int group);
  // The names of the current tab's categories (empty for Devices) and the chosen one.
  static std::vector<std::string_view> CategoryNames(int tab);
  static int ChosenCategory(const DrawerQuery& q);

  // The row: element indices (number - 1) in the Elements tab, species indices in the Life tab,
  // tokens otherwise.
  static std::vector<int> Items(const DrawerQuery& q);
  static std::vector<int> CollectionItems(const DrawerQuery& q);
  // The token of a row entry of the tab.
  static int Token(int tab, int entry);
  // The body preview of a device code drawn as a model (battery, unlit lamp, open switch), or -1.
  static int DevicePreview(int code);

  // Search text folded for matching: blanks trimmed, ASCII and Latin letters lower-cased the
  // same in every locale; other characters are kept byte for byte.
  static std::string Fold(std::string_view text);
  static bool Matches(std::string_view text, const std::string& folded);
};

}  // namespace Kestrum2D
