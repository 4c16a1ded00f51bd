#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace Kestrum2D {

// One predator and every species it eats.
struct FoodWebRow {
  static constexpr int MaxPrey = 32;

  int predator = 0;
  int count = 0;
  std::array<std::int16_t, MaxPrey> prey{};

  constexpr std::span<const std::int16_t> Prey() const {
    return std::span<const std::int16_t>(prey.data(), static_cast<std::size_t>(count));
  }
};

// The predator-prey relation over species indices. Not symmetric; no species eats itself.
class FoodWeb {
public:
  // True exactly for the listed pairs; any other pair, an index out of range included, is false.
  static bool Eats(int predator, int prey);

  // The table as written, one row per predator in ascending order.
  static std::span<const FoodWebRow> Rows();
};

}  // namespace Kestrum2D
