#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Image.h"

namespace Kestrum2D {

// How the world picture dresses a material.
enum class LookStyle : uint8_t {
  Sky,      // nothing there: the backdrop shows
  Solid,    // still block with a light bevel
  Powder,   // loose grains, speckled per pixel
  Liquid,   // smooth, shimmering, bright surface line
  Water,    // clear blue with moving light
  Gas,      // see-through haze that thins with age
  Fire,     // flickering flame
  Lava,     // glowing melt with moving veins
  Glow,     // small bright sparks and embers
  Plant,    // leafy greens
  Metal,    // diagonal sheen
  Crystal,  // see-through with a glint
  Device,   // striped devices (battery, explosives, fireworks)
};

struct MaterialLook {
  uint8_t r = 0, g = 0, b = 0;
  LookStyle style = LookStyle::Solid;
  uint8_t glow = 0;  // how brightly it lights its surroundings, 0..255
};

// Colours and styles of every material code as the world shaders draw them.
class MaterialLooks {
 public:
  static constexpr int TableSize = 512;
  using Table = std::array<MaterialLook, TableSize>;

  // The shader's own look of a core material 0..32.
  static const MaterialLook& Core(int code);
  // The full table: core looks, then codes 33..268 in the palette's colours with a style from
  // their class. Entries past the last code look like stone.
  static Table Build(const Engine::Rgba8* palette, int paletteWidth);
};

}  // namespace Kestrum2D
