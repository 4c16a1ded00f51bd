#pragma once
#include <string_view>

namespace Kestrum2D {

// One row of the static species table: what a placed body is.
class Species {
public:
  constexpr Species(std::string_view name, std::string_view asset, std::string_view category,
                    std::string_view behaviour, float height, float speed, int frames = 4)
      : Name(name), Asset(asset), Category(category), Behaviour(behaviour), height(height),
        speed(speed), Frames(frames) {}

  std::string_view Name;       // display name
  std::string_view Asset;      // model key; models are chosen by index, not by this
  std::string_view Category;   // one of SpeciesTable::Categories, compared by exact text
  std::string_view Behaviour;  // one-line notice shown when the species is selected
  float height;                // authored height in cells at body scale 1
  float speed;                 // authored speed in cells/s at body scale 1
  int Frames;

  // Authored values times the process-wide body scale, read at the moment of use.
  float Height() const;
  float Speed() const;
};

}  // namespace Kestrum2D
