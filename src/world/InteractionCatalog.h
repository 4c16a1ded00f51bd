#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "world/ContactResult.h"
#include "world/MatterTrait.h"

namespace Kestrum2D {

class Species;

enum class LedgerKind : std::int32_t { CoreMaterial = 0, PeriodicSample = 1, Species = 2, AddedMaterial = 3 };

// A run of consecutive material codes or species indices that takes the next item ids.
struct LedgerSegment {
  LedgerKind Kind = LedgerKind::CoreMaterial;
  std::int32_t First = 0;
  std::int32_t Count = 0;  // or InteractionCatalog::Open for every remaining entry

  constexpr bool Material() const { return Kind != LedgerKind::Species; }
};

// The id layout a ledger gives: item of every code and species, and the entry of every item.
struct LedgerLayout {
  std::vector<std::int32_t> itemOfCode;
  std::vector<std::int32_t> itemOfSpecies;
  std::vector<std::int32_t> entryOfItem;
  std::vector<bool> speciesItem;
  std::int32_t Total = 0;
};

struct InteractionItem {
  std::int32_t Id = 0;
  std::string Name;
  MatterTrait Traits = MatterTrait::None;

  bool Life() const;  // the item is a species
};

// One dense id space over core materials, element samples, species and added materials,
// with names, traits and the generic pair chemistry between any two items.
class InteractionCatalog {
public:
  static constexpr std::int32_t MaterialCount = 33;
  static constexpr std::int32_t ChemicalCount = 118;
  static constexpr std::int32_t LifeOffset = 151;
  static constexpr std::int32_t ReleasedSpecies = 163;
  static constexpr std::int32_t AddedMaterialOffset = 314;
  static constexpr std::int32_t ExtraLifeOffset = 419;
  static constexpr std::int32_t WideMaterialOffset = 428;
  static constexpr std::int32_t WideMaterialFirst = 256;
  static constexpr std::int32_t Open = -1;

  // Atomic numbers that give element samples their traits.
  static constexpr std::array<int, 6> Alkali = {3, 11, 19, 37, 55, 87};
  static constexpr std::array<int, 5> Oxidizers = {8, 9, 17, 35, 53};
  static constexpr std::array<int, 12> Gases = {1, 2, 7, 8, 9, 10, 17, 18, 36, 54, 86, 118};
  static constexpr std::array<int, 2> Liquids = {35, 80};
  static std::span<const int> Conductors();  // 3, 4, 11, 12, 13, 19-31, 37-42, 44-50, 55-60, 62-83

  // The six segments in order.
  static std::span<const LedgerSegment> Ledger();
  // Lays out item ids for the given segments; raises std::logic_error on an inconsistent ledger.
  static LedgerLayout BuildLedger(std::span<const LedgerSegment> segments, int speciesCount, int codeCount);

  static std::int32_t Total();
  // Raises std::out_of_range("id") outside 0..Total-1.
  static const InteractionItem& Get(std::int32_t id);

  static std::int32_t ToItemId(std::int32_t code);      // 0 (Empty) outside the code table
  static std::int32_t LifeItem(std::int32_t species);   // -1 outside the species table
  static std::int32_t CodeOfItem(std::int32_t id);      // -1 for a species or an id out of range
  static std::int32_t SpeciesOfItem(std::int32_t id);   // -1 for a material or an id out of range

  static std::string_view LabMaterialName(std::int32_t code);  // core codes 0..32, else ""
  static MatterTrait MaterialTraits(std::int32_t code);
  static MatterTrait LifeTraits(std::int32_t species, const Species& record);

  static constexpr std::int32_t Added(std::int32_t code) { return code + 163; }
  static constexpr std::int32_t Wide(std::int32_t code) { return code + 172; }
  static constexpr std::int32_t PinnedMaterialItem(std::int32_t code) {
    return code < WideMaterialFirst ? Added(code) : Wide(code);
  }
  static constexpr bool Pair(std::int32_t a, std::int32_t b, std::int32_t x, std::int32_t y) {
    return (a == x && b == y) || (a == y && b == x);
  }
  // True when the two flag sets share a bit.
  static constexpr bool Has(MatterTrait value, MatterTrait wanted) { return (value & wanted) != MatterTrait::None; }

  // 65,536 entries by code: the material can react at all.
  static const std::array<bool, 65536>& MayReactTable();
  static bool MayReact(std::int32_t code) { return MayReactTable()[static_cast<std::uint16_t>(code)]; }
  // The rule the table is built from.
  static bool MayReactRule(std::int32_t code);

  // Result for two item ids; cached for non-species pairs.
  static ContactResult Between(std::int32_t a, std::int32_t b);
  static ContactResult BetweenRule(std::int32_t a, std::int32_t b);
  // The cached byte of an ordered pair: 0 not yet known, else result + 1.
  static std::uint8_t CachedBetween(std::int32_t a, std::int32_t b);

  static ContactResult LifeContact(std::int32_t a, std::int32_t b);
  static bool CanDissolve(const InteractionItem& item);
  static bool Pollinator(std::int32_t species);
};

}  // namespace Kestrum2D
