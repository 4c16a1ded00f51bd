#pragma once
#include <cstdint>

namespace Kestrum2D {

// Trait flags of materials and species, the input of the generic contact rules.
enum class MatterTrait : uint32_t {
  None = 0,
  Solid = 1,
  Liquid = 2,
  Gas = 4,
  Water = 8,
  Cold = 16,
  Hot = 32,
  Fire = 64,
  Corrosive = 128,
  Organic = 256,
  Flammable = 512,
  Explosive = 1024,
  Oxidizer = 2048,
  ReactiveMetal = 4096,
  Glass = 8192,
  Electric = 16384,
  Living = 32768,
  Plant = 65536,
  Resistant = 131072,
};

constexpr MatterTrait operator|(MatterTrait a, MatterTrait b) {
  return static_cast<MatterTrait>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr MatterTrait operator&(MatterTrait a, MatterTrait b) {
  return static_cast<MatterTrait>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr MatterTrait& operator|=(MatterTrait& a, MatterTrait b) { return a = a | b; }

// True when every flag of `flags` is set in `traits`.
constexpr bool Has(MatterTrait traits, MatterTrait flags) { return (traits & flags) == flags; }
// True when any flag of `flags` is set in `traits`.
constexpr bool HasAny(MatterTrait traits, MatterTrait flags) { return (traits & flags) != MatterTrait::None; }

}  // namespace Kestrum2D
