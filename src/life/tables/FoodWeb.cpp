#include "life/tables/FoodWeb.h"

#include <bitset>
#include <stdexcept>

#include "life/tables/SpeciesTable.h"

namespace Kestrum2D {

namespace {

constexpr FoodWebRow Row(int predator, std::initializer_list<int> prey) {
  if (prey.size() > FoodWebRow::MaxPrey) throw std::logic_error("Too many prey in one row");
  FoodWebRow row;
  row.predator = predator;
  for (int p : prey) row.prey[static_cast<std::size_t>(row.count++)] = static_cast<std::int16_t>(p);
  return row;
}

// Predator, then every prey. Rows listed with plants eat those plants as prey.
constexpr FoodWebRow kRows[] = {
    Row(1, {0, 9, 10, 39, 55, 56}),  // Ginger cat
    Row(2, {0, 39}),  // Golden retriever
    Row(3, {5, 15, 16, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}),  // Red deer
    Row(6, {1, 2, 3, 7, 10, 18, 43, 45, 46, 49, 50, 51, 52, 57, 60, 104, 105, 106, 107}),  // T. rex
    Row(10, {16, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}),  // Field mouse
    Row(11, {1, 2, 3, 7, 10, 18, 43, 45, 46, 49, 50, 51, 52, 57, 60, 104, 105, 106, 107}),  // Lion
    Row(12, {5, 15, 16, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}),  // Elephant
    Row(13, {9, 19, 40, 41}),  // Robin
    Row(14, {5, 15, 16, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}),  // Triceratops
    Row(18, {5, 15, 16, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}),  // Rabbit
    Row(20, {9, 93}),  // Pond frog
    Row(21, {5, 15, 16, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}),  // Tortoise
    Row(23, {9, 10, 40}),  // Barn owl
    Row(37, {9, 40, 41}),  // Mallard duck
    Row(38, {9, 40}),  // Swan
    Row(39, {9, 40}),  // Koi carp
    Row(40, {5, 15, 16, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}),  // Garden snail
    Row(42, {9, 41, 93}),  // Dragonfly
    Row(44, {9, 40, 41, 93}),  // Hedgehog
    Row(45, {5, 15, 16, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}),  // Pony
    Row(46, {5, 15, 16, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}),  // Pygmy goat
    Row(47, {10, 18, 43, 52}),  // Red fox
    Row(49, {3, 10, 18, 46, 52}),  // Grey wolf
    Row(52, {9, 55, 56}),  // Hen
    Row(53, {9, 10, 18, 55, 56}),  // Golden eagle
    Row(54, {9, 56}),  // Pipistrelle bat
    Row(57, {0, 10, 37, 39, 52, 59, 60}),  // Crocodile
    Row(58, {0, 39, 59, 135, 138}),  // Reef shark
    Row(60, {9, 55}),  // Shore crab
    Row(68, {0, 39, 59}),  // Bottlenose dolphin
    Row(69, {0, 39, 59, 60}),  // Giant octopus
    Row(70, {9, 10, 20, 40, 55, 56}),  // Grass snake
    Row(73, {9, 40, 55, 56}),  // Peacock
    Row(74, {9, 40, 59, 60}),  // Flamingo
    Row(76, {1, 2, 3, 7, 10, 18, 37, 52}),  // Velociraptor
    Row(80, {3, 10, 18, 43, 45, 46, 51, 67, 82, 91}),  // Bengal tiger
    Row(81, {0, 39, 59, 86, 88}),  // Polar bear
    Row(86, {0, 39, 59}),  // Harbour seal
    Row(90, {9, 41, 55, 56, 93}),  // Toucan
    Row(91, {9, 41, 55, 56, 92, 93}),  // Ostrich
    Row(92, {4, 9, 19, 41, 56, 93}),  // Praying mantis
    Row(100, {3, 10, 18, 43, 45, 46, 67, 102, 103, 104, 105, 106, 107}),  // Clouded leopard
    Row(101, {0, 39, 59, 60, 112, 114}),  // River otter
    Row(108, {9, 55, 56}),  // Raccoon
    Row(109, {9, 10, 55, 56}),  // European badger
    Row(111, {0, 3, 18, 39, 59, 86, 105, 106}),  // Brown bear
    Row(112, {0, 39, 59, 114}),  // European lobster
    Row(113, {0, 39, 114}),  // Moon jellyfish
    Row(115, {0, 9, 39, 59, 93, 114}),  // Pteranodon
    Row(120, {3, 18, 43, 45, 46, 105}),  // Cheetah
    Row(122, {0, 39, 58, 59, 68, 69, 86, 135, 138}),  // Orca
    Row(126, {9, 93}),  // Venus flytrap
    Row(127, {3, 10, 18, 45, 105}),  // Snow leopard
    Row(132, {9, 55, 56, 93, 125}),  // Meerkat
    Row(133, {9, 40, 59, 112, 114}),  // Axolotl
    Row(135, {0, 39, 59, 114}),  // Electric eel
    Row(137, {10, 18, 39, 52, 55, 56}),  // Komodo dragon
    Row(142, {9, 40, 55, 56, 93, 145}),  // Canada goose
    Row(143, {0, 39, 59, 86, 112, 113, 114, 144}),  // Hammerhead shark
    Row(146, {1, 2, 3, 7, 10, 12, 18, 45, 46, 50, 51, 67, 82, 85, 91, 102, 103, 104, 105, 106, 107, 132, 137, 140, 141, 147}),  // Allosaurus
    Row(155, {55, 56, 145}),  // Giant anteater
    Row(156, {9, 10, 18, 55, 56, 93, 145}),  // Snowy owl
    Row(157, {0, 39, 59, 60, 112, 114, 144}),  // Atlantic walrus
};

using EatsMatrix = std::array<std::bitset<SpeciesTable::Count>, SpeciesTable::Count>;

const EatsMatrix& Matrix() {
  static const EatsMatrix matrix = [] {
    EatsMatrix m{};
    for (const FoodWebRow& row : kRows)
      for (std::int16_t prey : row.Prey()) m[static_cast<std::size_t>(row.predator)].set(static_cast<std::size_t>(prey));
    return m;
  }();
  return matrix;
}

}  // namespace

bool FoodWeb::Eats(int predator, int prey) {
  if (!SpeciesTable::Valid(predator) || !SpeciesTable::Valid(prey)) return false;
  return Matrix()[static_cast<std::size_t>(predator)].test(static_cast<std::size_t>(prey));
}

std::span<const FoodWebRow> FoodWeb::Rows() { return kRows; }

}  // namespace Kestrum2D
