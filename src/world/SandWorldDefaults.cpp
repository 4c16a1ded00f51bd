/*
 * Supplies the starting temperature and life of a material by its code. Short lists name the
 * exceptions, and Build expands each into a full array with the common value everywhere else, so a
 * lookup is a range check and one index.
 */
#include <array>

#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

struct DefaultRow {
  Element code;
  // Held as int for both lists; Build casts it to the element type of the table, so it must fit
  // there: -269 fits int16_t, but a negative life would wrap in uint16_t.
  int value;
};

// Temperature a material gets from Set; every other code gets 20 °C.
constexpr DefaultRow kDefaultTemperature[] = {
    {Element::Fire, 650},
    {Element::Lava, 1200},
    {Element::Steam, 110},
    {Element::Ice, -20},
    {Element::Snow, -12},
    {Element::Spark, 450},
    {Element::NitrogenSlush, -210},
    {Element::MeltedWax, 85},
    {Element::DryIce, -79},
    {Element::MoltenMetal, 900},
    {Element::LiquidNitrogen, -196},
    {Element::LiquidOxygen, -183},
    {Element::MoltenGlass, 1080},
    {Element::MoltenSulfur, 130},
    {Element::FireRetardantGel, -8},
    {Element::MoltenSalt, 760},
    {Element::Plasma, 1500},
    {Element::LiquidHelium, -269},
    {Element::LiquidHydrogen, -253},
    {Element::Cryogel, -25},
    {Element::LiquidGallium, 40},
};

// Life a material gets from Set when no age is given; every other code gets 0.
constexpr DefaultRow kDefaultLife[] = {
    {Element::Fire, 100},
    {Element::Steam, 100},
    {Element::Plant, 55},
    {Element::Acid, 80},
    {Element::Smoke, 180},
    {Element::Spark, 12},
    {Element::Ember, 60},
    {Element::Algae, 55},
    {Element::NitrousOxide, 220},
    {Element::Foam, 130},
    {Element::Bubble, 85},
    {Element::Methane, 220},
    {Element::Hydrogen, 220},
    {Element::Oxygen, 220},
    {Element::Chlorine, 220},
    {Element::CarbonDioxide, 220},
    {Element::Propane, 220},
    {Element::Bleach, 80},
    {Element::Ammonia, 220},
    {Element::PetrolVapour, 220},
    {Element::Plasma, 65},
    {Element::LiquidHelium, 150},
    {Element::SulfurDioxide, 220},
    {Element::LyeSolution, 60},
    {Element::Acetylene, 220},
};

constexpr int kTableSize = 1000;  // every material code, reserved ones included

template <typename T, std::size_t Rows>
std::array<T, kTableSize> Build(const DefaultRow (&rows)[Rows], int otherwise) {
  // Uninitialised until the fill on the next line, which therefore has to come before the rows are
  // written.
  std::array<T, kTableSize> table;
  table.fill(static_cast<T>(otherwise));
  // A code listed twice takes its last row. The index is not checked, so listed codes must lie in
  // 0 to 999.
  for (const DefaultRow& row : rows) table[Code(row.code)] = static_cast<T>(row.value);
  return table;
}

}  // namespace

std::int16_t SandWorld::DefaultTemperature(int code) {
  // Built once, on the first call, and only read afterwards; C++ makes that initialisation
  // thread-safe.
  static const auto table = Build<std::int16_t>(kDefaultTemperature, 20);
  return code >= 0 && code < kTableSize ? table[code] : 20;
}

std::uint16_t SandWorld::DefaultLife(int code) {
  static const auto table = Build<std::uint16_t>(kDefaultLife, 0);
  // Codes below 0 or from 1000 up get the same 0 as unlisted ones, without touching the array.
  return code >= 0 && code < kTableSize ? table[code] : 0;
}

}  // namespace Kestrum2D
