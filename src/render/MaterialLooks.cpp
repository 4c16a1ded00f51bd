/*
 * Builds the table that gives a material code its colour, style and glow, so shading can look a
 * cell up by index. Core codes are copied from a fixed table. Later codes take their colour from
 * the palette and their style from the flags of their kind, which a switch may then override for
 * added materials. Nothing is kept between calls, so a changed palette needs a new table.
 */
#include "render/MaterialLooks.h"

#include "render/CoreMaterialLookTable.h"
#include "world/Element.h"
#include "world/MaterialCodes.h"
#include "world/SandTables.h"

namespace Kestrum2D {

namespace {

// Solid doubles as "no style of its own": Build then keeps the style it took from the flags.
LookStyle StyleOfAdded(int code) {
  switch (static_cast<Element>(code)) {
    case Element::MoltenMetal:
    case Element::MoltenGlass:
    case Element::MoltenSalt:
    case Element::MoltenSulfur:
      return LookStyle::Lava;
    case Element::Plasma:
      return LookStyle::Glow;
    case Element::Foam:
    case Element::Bubble:
    case Element::Aerogel:
    case Element::Quartz:
    case Element::GlassShards:
      return LookStyle::Crystal;
    case Element::SaltWater:
      return LookStyle::Water;
    case Element::Algae:
      return LookStyle::Plant;
    case Element::IronFilings:
    case Element::AluminiumPowder:
    case Element::Magnetite:
      return LookStyle::Metal;
    case Element::TNT:
    case Element::Dynamite:
      return LookStyle::Device;
    default:
      break;
  }
  return LookStyle::Solid;
}

// A nonzero glow also turns off the heat and frost tint in the view's CellTint.
uint8_t GlowOfAdded(int code) {
  switch (static_cast<Element>(code)) {
    case Element::Plasma:
      return 255;
    case Element::MoltenMetal:
    case Element::MoltenGlass:
      return 190;
    case Element::MoltenSalt:
    case Element::MoltenSulfur:
      return 120;
    default:
      return 0;
  }
}

}  // namespace

const MaterialLook& MaterialLooks::Core(int code) {
  return CoreMaterialLookTable[code >= 0 && code <= 32 ? code : 3];
}

MaterialLooks::Table MaterialLooks::Build(const Engine::Rgba8* palette, int paletteWidth) {
  Table t;
  for (int code = 0; code < TableSize; ++code) {
    if (code <= 32) {
      t[static_cast<size_t>(code)] = CoreMaterialLookTable[code];
      continue;
    }
    if (code >= MaterialCodes::Count) {
      t[static_cast<size_t>(code)] = CoreMaterialLookTable[3];
      continue;
    }
    MaterialLook look;
    // Without a palette entry the colour stays black: at width 100, code 150 gets 0, 0, 0.
    if (palette && code < paletteWidth) {
      look.r = palette[code].r;
      look.g = palette[code].g;
      look.b = palette[code].b;
    }
    // Samples take the class of their kind; added materials have their own.
    const int kind = static_cast<int>(SandTables::KindOf(static_cast<uint16_t>(code)));
    const uint8_t flags = SandTables::FlagsOf(static_cast<uint16_t>(kind));
    // The order settles kinds with several bits: gas beats liquid, liquid beats powder.
    if (flags & SandTables::AddedGasBit || kind == static_cast<int>(Element::Gas)) look.style = LookStyle::Gas;
    else if (flags & SandTables::LiquidBit) look.style = LookStyle::Liquid;
    else if (flags & SandTables::PowderBit) look.style = LookStyle::Powder;
    else look.style = LookStyle::Solid;
    // Codes from 33 up to PeriodicLast skip this and keep glow 0.
    if (code > MaterialCodes::PeriodicLast) {
      LookStyle special = StyleOfAdded(code);
      if (special != LookStyle::Solid) look.style = special;
      look.glow = GlowOfAdded(code);
    }
    t[static_cast<size_t>(code)] = look;
  }
  return t;
}

}  // namespace Kestrum2D
