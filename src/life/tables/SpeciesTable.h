#pragma once
#include <array>
#include <span>
#include <string_view>

#include "life/tables/Species.h"

namespace Kestrum2D {

// The 172 species in their binding index order. A body's item token is 1000 + index and
// saved bodies store the index, so rows are never reordered, removed or inserted.
class SpeciesTable {
public:
  static constexpr int Count = 172;

  // The ten category texts, in the order of their first row.
  static constexpr std::array<std::string_view, 10> Categories = {
      "Fish", "Pets", "Animals", "Insects", "Plants", "Dinosaurs", "Humans", "Spiders", "Birds", "Objects"};

  // Body scale: 1 in campaign runs and playgrounds, 2 in the free sandbox.
  static inline float BodyScale = 1.0f;

  static std::span<const Species> Rows();
  // The row of an index in 0..Count-1; an index outside is a fault of the caller.
  static const Species& At(int index);
  static bool Valid(int index) { return index >= 0 && index < Count; }
};

}  // namespace Kestrum2D
