#include "render/CoreMaterialLookTable.h"

namespace Kestrum2D {

using S = LookStyle;

// r, g, b, style, glow
const MaterialLook CoreMaterialLookTable[33] = {
    {0, 0, 0, S::Sky, 0},            // 0 Empty
    {240, 204, 112, S::Powder, 0},   // 1 Sand
    {52, 150, 240, S::Water, 0},     // 2 Water
    {132, 140, 156, S::Solid, 0},    // 3 Stone
    {164, 104, 56, S::Solid, 0},     // 4 Wood
    {255, 150, 44, S::Fire, 255},    // 5 Fire
    {255, 104, 26, S::Lava, 230},    // 6 Lava
    {122, 84, 40, S::Liquid, 0},     // 7 Oil
    {222, 126, 72, S::Metal, 0},     // 8 Copper
    {232, 240, 248, S::Gas, 0},      // 9 Steam
    {176, 226, 150, S::Gas, 0},      // 10 Gas
    {124, 206, 236, S::Liquid, 0},   // 11 Liquid
    {176, 164, 198, S::Powder, 0},   // 12 Minerals
    {168, 166, 170, S::Powder, 0},   // 13 Ash
    {186, 232, 255, S::Crystal, 0},  // 14 Ice
    {246, 250, 255, S::Powder, 0},   // 15 Snow
    {128, 84, 52, S::Powder, 0},     // 16 Soil
    {212, 178, 96, S::Powder, 0},    // 17 Seed
    {74, 196, 78, S::Plant, 0},      // 18 Plant
    {214, 96, 206, S::Liquid, 60},   // 19 Acid
    {78, 78, 92, S::Powder, 0},      // 20 Gunpowder
    {112, 112, 124, S::Gas, 0},      // 21 Smoke
    {255, 244, 150, S::Glow, 255},   // 22 Spark
    {244, 244, 238, S::Powder, 0},   // 23 Salt
    {196, 234, 244, S::Crystal, 0},  // 24 Glass
    {178, 64, 54, S::Solid, 0},      // 25 Fuse
    {50, 50, 58, S::Powder, 0},      // 26 Coal
    {62, 74, 110, S::Device, 0},     // 27 Battery
    {255, 236, 170, S::Solid, 0},    // 28 Lamp
    {120, 130, 152, S::Metal, 0},    // 29 Switch
    {226, 56, 56, S::Device, 0},     // 30 Explosive
    {244, 86, 170, S::Device, 0},    // 31 Firework
    {255, 126, 40, S::Glow, 200},    // 32 Ember
};

}  // namespace Kestrum2D
