#pragma once
#include <cstdint>

namespace Kestrum2D {

// What a backdrop adds on top of its gradient.
enum SkyFeature : uint8_t {
  SkyStars = 1,
  SkyClouds = 2,
  SkySun = 4,
  SkyMoon = 8,
  SkyRays = 16,
  SkyAurora = 32,
  SkyEmbers = 64,
  SkyGrid = 128,
};

// A backdrop behind empty cells: colours at the bottom, the middle and the top of the world.
struct SkyTheme {
  uint8_t bottom[3];
  uint8_t middle[3];
  uint8_t top[3];
  uint8_t features;
};

class SkyThemes {
 public:
  static constexpr int Count = 10;
  // Themes 0..9 (Lab, Sunset, Night, Underwater, Space, Aurora, Candy, Volcano, Spooky, Day);
  // anything else gives the Lab.
  static const SkyTheme& Theme(int id);
  // Accent colour of campaign room view 1..7 (room index + 1); null for 0 and anything else.
  static const uint8_t* RoomAccent(int room);
};

}  // namespace Kestrum2D
